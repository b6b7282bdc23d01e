// excedentes-imss: the IMSS excess folder without its page, for the social
// security audits. The two dates are the page's pickers with the same defaults;
// the same action checks them and writes the excess report, or the report
// saying that there is none, to a PDF. Needs --usuario with the permission of
// the "Excedentes Imss" button (M1) and --empresas.
//
//   excedentes-imss [--de AAAA-MM-DD] [--a AAAA-MM-DD] --pdf FILE

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/Paths.h"
#include "folders/excedentes/ExcedentesIMSS.h"
#include "output/report/ReportPresenter.h"

#include <QDir>

namespace {

int verbExcedentes(const QStringList &args)
{
    const ParametrosExcedentesIMSS inicial;
    Cli::ArgReader reader(args);
    const QString de = reader.option(QStringLiteral("--de"), inicial.de.toString(Qt::ISODate));
    const QString a = reader.option(QStringLiteral("--a"), inicial.a.toString(Qt::ISODate));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (pdf.isEmpty())
        return Cli::usage(QStringLiteral("Indique --pdf ARCHIVO."));
    const auto d1 = Cli::fecha(QStringLiteral("--de"), de);
    const auto d2 = Cli::fecha(QStringLiteral("--a"), a);
    if (!d1 || !d2)
        return 2;
    ParametrosExcedentesIMSS p;
    p.de = *d1;
    p.a = *d2;

    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("M"), QStringLiteral("M1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    Cli::PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    const ExcedentesIMSS::Resultado r = ExcedentesIMSS::imprime(p);
    const bool printed =
        r == ExcedentesIMSS::Resultado::Excedentes || r == ExcedentesIMSS::Resultado::SinExcedentes;
    if (!printed || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosExcedentesIMSS()
{
    Cli::registraVerbo(
        {"excedentes-imss",
         "excedentes-imss [--de AAAA-MM-DD] [--a AAAA-MM-DD] --pdf ARCHIVO\n"
         "                           los excedentes de cuotas del IMSS de las empresas elegidas,\n"
         "                           como la carpeta \"Excedentes del IMSS\" (--usuario con el\n"
         "                           permiso M1, Excedentes Imss, y --empresas)",
         verbExcedentes});
}

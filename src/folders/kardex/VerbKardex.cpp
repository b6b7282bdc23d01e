// kardex: one employee's record card to a PDF, as the page's print button
// prints it. The person is named by social security number or by code and
// company; the months open on January to December of the latest operating
// year, as the page's lists do; --detalle answers the page's question. Needs
// --usuario with the permission of the "Kárdex" button (L1) and --empresas:
// the card shows the person's employments in the chosen companies.
//
//   kardex (--afiliacion NSS | --codigo C --empresa E) [--mes-inicial 1-12]
//          [--ayo-inicial AAAA] [--mes-final 1-12] [--ayo-final AAAA]
//          [--detalle si|no] --pdf FILE

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/kardex/Kardex.h"
#include "output/report/ReportPresenter.h"

#include <QDir>

namespace {

using Cli::PdfFilePresenter;

int verbKardex(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString afiliacion = reader.option(QStringLiteral("--afiliacion"));
    const QString codigo = reader.option(QStringLiteral("--codigo"));
    const QString empresa = reader.option(QStringLiteral("--empresa"));
    const QString mesInicial = reader.option(QStringLiteral("--mes-inicial"), QStringLiteral("1"));
    const QString ayoInicial = reader.option(QStringLiteral("--ayo-inicial"));
    const QString mesFinal = reader.option(QStringLiteral("--mes-final"), QStringLiteral("12"));
    const QString ayoFinal = reader.option(QStringLiteral("--ayo-final"));
    const QString detalle = reader.option(QStringLiteral("--detalle"), QStringLiteral("si"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (afiliacion.isEmpty() == (codigo.isEmpty() && empresa.isEmpty()))
        return Cli::usage(QStringLiteral(
            "Indique el trabajador con --afiliacion NSS o con --codigo C --empresa E (uno de los "
            "dos)."));
    if (afiliacion.isEmpty() && (codigo.isEmpty() || empresa.isEmpty()))
        return Cli::usage(QStringLiteral("--codigo y --empresa van juntos."));
    if (pdf.isEmpty())
        return Cli::usage(QStringLiteral("Indique --pdf ARCHIVO."));

    ParametrosKardex p;
    std::optional<int> nCodigo;
    std::optional<int> nEmpresa;
    if (afiliacion.isEmpty()) {
        nCodigo = Cli::numero(QStringLiteral("--codigo"), codigo);
        nEmpresa = Cli::numero(QStringLiteral("--empresa"), empresa);
        if (!nCodigo || !nEmpresa)
            return 2;
    }
    const auto mi = Cli::numero(QStringLiteral("--mes-inicial"), mesInicial, 1, 12);
    const auto mf = Cli::numero(QStringLiteral("--mes-final"), mesFinal, 1, 12);
    if (!mi || !mf)
        return 2;
    p.mesInicial = *mi;
    p.mesFinal = *mf;
    if (!ayoInicial.isEmpty()) {
        const auto y = Cli::numero(QStringLiteral("--ayo-inicial"), ayoInicial, 1900, 9999);
        if (!y)
            return 2;
        p.ayoInicial = *y;
    }
    if (!ayoFinal.isEmpty()) {
        const auto y = Cli::numero(QStringLiteral("--ayo-final"), ayoFinal, 1900, 9999);
        if (!y)
            return 2;
        p.ayoFinal = *y;
    }
    const auto d = Cli::eleccion(QStringLiteral("--detalle"), detalle,
                                 {QStringLiteral("si"), QStringLiteral("no")});
    if (!d)
        return 2;
    p.detalle = *d == 0;

    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("L"), QStringLiteral("L1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    p.afiliacion = afiliacion.trimmed();
    if (p.afiliacion.isEmpty()) {
        p.afiliacion = Kardex::afiliacionDeCodigo(*nCodigo, *nEmpresa);
        if (p.afiliacion.isEmpty()) {
            MsgStop(Kardex::mensajeCodigoNoEncontrado(*nCodigo, *nEmpresa),
                    Kardex::tituloAtencion());
            return 1;
        }
    }

    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!Kardex::imprime(p) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosKardex()
{
    Cli::registraVerbo(
        {"kardex",
         "kardex (--afiliacion NSS | --codigo C --empresa E)\n"
         "                           [--mes-inicial 1-12] [--ayo-inicial AAAA] [--mes-final "
         "1-12]\n"
         "                           [--ayo-final AAAA] [--detalle si|no] --pdf ARCHIVO\n"
         "                           el kardex de un trabajador, como la carpeta \"Kardex\"; sin\n"
         "                           años, el último año de operación (--usuario con el permiso\n"
         "                           L1, Kardex, y --empresas)",
         verbKardex});
}

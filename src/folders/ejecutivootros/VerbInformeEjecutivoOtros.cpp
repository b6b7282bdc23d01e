// resumen-rh: the executive summary of users, HR and training without its
// page. By default it prints the whole summary of the operating month, as the
// page's print button does; --seccion prints one section's year, as its "Ver
// año" link. Needs --usuario with the permission of the "Informe Ejecutivo
// Otros" button (B1) and --empresas.
//
//   resumen-rh [--year AAAA] [--mes 1-12]
//              [--seccion todo|usuarios|rh|capa|top-nomina|top-usuarios|top-rh|top-capa]
//              --pdf FILE

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/ejecutivootros/InformeEjecutivoOtros.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"

#include <QDir>

namespace {

using Cli::PdfFilePresenter;

int verbResumenRh(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString year = reader.option(QStringLiteral("--year"));
    const QString mes = reader.option(QStringLiteral("--mes"));
    const QString seccion = reader.option(QStringLiteral("--seccion"), QStringLiteral("todo"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (pdf.isEmpty())
        return Cli::usage(QStringLiteral("Indique --pdf ARCHIVO."));

    using P = ParametrosInformeEjecutivoOtros;
    P p;
    if (!year.isEmpty()) {
        const auto y = Cli::numero(QStringLiteral("--year"), year, 1900, 9999);
        if (!y)
            return 2;
        p.year = *y;
    }
    if (!mes.isEmpty()) {
        const auto m = Cli::numero(QStringLiteral("--mes"), mes, 1, 12);
        if (!m)
            return 2;
        p.mes = *m;
    }
    // In the order of ParametrosInformeEjecutivoOtros::Seccion.
    const QStringList secciones{QStringLiteral("todo"),       QStringLiteral("usuarios"),
                                QStringLiteral("rh"),         QStringLiteral("capa"),
                                QStringLiteral("top-nomina"), QStringLiteral("top-usuarios"),
                                QStringLiteral("top-rh"),     QStringLiteral("top-capa")};
    const auto at = Cli::eleccion(QStringLiteral("--seccion"), seccion, secciones);
    if (!at)
        return 2;
    p.seccion = static_cast<P::Seccion>(*at);

    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("B"), QStringLiteral("B1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!InformeEjecutivoOtros::imprime(p) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosInformeEjecutivoOtros()
{
    Cli::registraVerbo(
        {"resumen-rh",
         "resumen-rh [--year AAAA] [--mes 1-12] [--seccion todo|usuarios|rh|capa|top-nomina|\n"
         "                           top-usuarios|top-rh|top-capa] --pdf ARCHIVO\n"
         "                           el informe ejecutivo de usuarios, recursos humanos y\n"
         "                           capacitación de las empresas elegidas, como la carpeta\n"
         "                           \"Informe Ejecutivo Otros\"; sin --year ni --mes, el mes de\n"
         "                           operación (--usuario con el permiso B1, Informe Ejecutivo\n"
         "                           Otros, y --empresas)",
         verbResumenRh});
}

// resumen-nomina: the executive payroll summary without its page. By default
// it prints the whole summary of the operating month, as the page's print
// button does; --seccion prints one section's year, as its "Ver año" link.
// Needs --usuario with the permission of the "Informe Ejecutivo Nómina"
// button (A1) and --empresas: the figures are those of the chosen companies.
//
//   resumen-nomina [--year AAAA] [--mes 1-12]
//                  [--seccion todo|mopers|integracion|pagos|trabajadores|variables] --pdf FILE

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/ejecutivo/InformeEjecutivoNomina.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"

#include <QDir>

namespace {

using Cli::PdfFilePresenter;

int verbResumenNomina(const QStringList &args)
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

    using P = ParametrosInformeEjecutivoNomina;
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
    const QStringList secciones{QStringLiteral("todo"),         QStringLiteral("mopers"),
                                QStringLiteral("integracion"),  QStringLiteral("pagos"),
                                QStringLiteral("trabajadores"), QStringLiteral("variables")};
    const auto at = Cli::eleccion(QStringLiteral("--seccion"), seccion, secciones);
    if (!at)
        return 2;
    p.seccion = static_cast<P::Seccion>(*at);

    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("A"), QStringLiteral("A1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!InformeEjecutivoNomina::imprime(p) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosInformeEjecutivoNomina()
{
    Cli::registraVerbo(
        {"resumen-nomina",
         "resumen-nomina [--year AAAA] [--mes 1-12]\n"
         "                           [--seccion "
         "todo|mopers|integracion|pagos|trabajadores|variables]\n"
         "                           --pdf ARCHIVO\n"
         "                           el informe ejecutivo de nómina de las empresas elegidas, "
         "como\n"
         "                           la carpeta \"Informe Ejecutivo Nómina\"; sin --year ni "
         "--mes,\n"
         "                           el mes de operación (--usuario con el permiso A1, Informe\n"
         "                           Ejecutivo Nomina, y --empresas)",
         verbResumenNomina});
}

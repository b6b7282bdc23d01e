// cfdi-movimientos: the CFDI movements window without its window. The lists
// cascade as in the window: a type, year, period or payroll not given is the
// first of its list for those given before it. Writes the report to the PDF
// asked for and prints its path. Needs --usuario with the permission of the
// "Utilerías Quelvaro" button (G1), whose employees page opens the window, and
// --empresas.
//
//   cfdi-movimientos [--reporte todos|impresos|no-impresos|descargados|no-descargados|
//                    enviados|no-enviados] [--tipo N] [--ejercicio AAAA] [--periodo N]
//                    [--nomina CLAVE] [--agrupado departamentos|puestos|supervisores]
//                    --pdf ARCHIVO

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/Paths.h"
#include "folders/cfdi/MovimientosCfdi.h"
#include "output/report/ReportPresenter.h"

#include <QDir>

namespace {

// Returns through Cli::usage for argument errors, 2 for a bad value, the session's failure code, 1
// when no report was shown or no file was written, and 0 after printing the PDF's path.
int verbMovimientosCfdi(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString reporte = reader.option(QStringLiteral("--reporte"), QStringLiteral("todos"));
    const QString tipo = reader.option(QStringLiteral("--tipo"));
    const QString ejercicio = reader.option(QStringLiteral("--ejercicio"));
    const QString periodo = reader.option(QStringLiteral("--periodo"));
    const QString nomina = reader.option(QStringLiteral("--nomina"));
    const QString agrupado =
        reader.option(QStringLiteral("--agrupado"), QStringLiteral("departamentos"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    // The PDF is the only output, so --pdf is required.
    if (pdf.isEmpty())
        return Cli::usage(QStringLiteral("Indique --pdf ARCHIVO."));

    using P = ParametrosMovimientosCfdi;
    const auto r = Cli::eleccion(QStringLiteral("--reporte"), reporte,
                                 {QStringLiteral("todos"), QStringLiteral("impresos"),
                                  QStringLiteral("no-impresos"), QStringLiteral("descargados"),
                                  QStringLiteral("no-descargados"), QStringLiteral("enviados"),
                                  QStringLiteral("no-enviados")});
    const auto g = Cli::eleccion(QStringLiteral("--agrupado"), agrupado,
                                 {QStringLiteral("departamentos"), QStringLiteral("puestos"),
                                  QStringLiteral("supervisores")});
    if (!r || !g)
        return 2;
    // Only given options are checked, within the ranges shown: tipo 1 to 99, ejercicio 1900 to
    // 9999, periodo 1 to 99. An option left out stays unset and is later taken from its list.
    std::optional<int> t, e, pe;
    if (!tipo.isEmpty() && !(t = Cli::numero(QStringLiteral("--tipo"), tipo, 1, 99)))
        return 2;
    if (!ejercicio.isEmpty() &&
        !(e = Cli::numero(QStringLiteral("--ejercicio"), ejercicio, 1900, 9999)))
        return 2;
    if (!periodo.isEmpty() && !(pe = Cli::numero(QStringLiteral("--periodo"), periodo, 1, 99)))
        return 2;

    // The session starts only after every argument has passed its checks. The list procedures
    // below need it.
    if (!CliSesion::inicia(true, CliSesion::administracion(
                                     QStringLiteral("el reporte de movimientos de recibos CFDI"))))
        return CliSesion::codigoFallo();

    namespace M = MovimientosCfdi;
    P p;
    // eleccion's index is zero-based while both enums start at 1: "no-impresos" is index 2, which
    // becomes NoImpresos (3).
    p.reporte = static_cast<P::Reporte>(*r + 1);
    p.grupo = static_cast<P::Grupo>(*g + 1);
    // A given type is padded like the list items, so --tipo 4 gives "04". Otherwise it is the
    // first type in the list, or "00" when there are none.
    p.tipoNomina =
        t ? QStringLiteral("%1").arg(*t, 2, 10, QLatin1Char('0')) : M::tiposNom().first();
    // Each value that is not given is the first of its list, keyed by the values above it, whether
    // those were given or taken from their own lists.
    p.ejercicio = e ? QString::number(*e) : M::ejercicios(p.tipoNomina).first();
    p.periodo = pe ? QStringLiteral("%1").arg(*pe, 2, 10, QLatin1Char('0'))
                   : M::periodos(p.tipoNomina, p.ejercicio).first();
    // The payroll key is uppercased ("ord" becomes "ORD") and is not checked against its list.
    p.nomina = !nomina.isEmpty() ? nomina.toUpper()
                                 : M::nominas(p.tipoNomina, p.ejercicio, p.periodo).first();

    // A relative name is resolved against the working folder.
    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    Cli::PdfFilePresenter presenter(target);
    // While scoped lives, the report goes to the PDF presenter.
    ScopedReportPresenter scoped(&presenter);
    // Success needs both a shown report and a written file.
    if (!M::Reportes(p) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosMovimientosCfdi()
{
    Cli::registraVerbo(
        {"cfdi-movimientos",
         "cfdi-movimientos [--reporte todos|impresos|no-impresos|descargados|\n"
         "                           no-descargados|enviados|no-enviados] [--tipo N]\n"
         "                           [--ejercicio AAAA] [--periodo N] [--nomina CLAVE]\n"
         "                           [--agrupado departamentos|puestos|supervisores] --pdf "
         "ARCHIVO\n"
         "                           los recibos CFDI impresos, descargados o enviados (o no) de\n"
         "                           un periodo, como la ventana \"Reporte de movmientos de\n"
         "                           Recibos CFDI\"; lo que no se indica es lo primero de su "
         "lista\n"
         "                           (--usuario con el permiso G1 y --empresas)",
         verbMovimientosCfdi});
}

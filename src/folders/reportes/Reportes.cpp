/*
 * Turns the payroll reports folder's settings into one printed or exported report. A fixed table
 * gives each report number from 1 to 12 the state of the page's controls and the lists to fill.
 * Helpers derive the query arguments from a ParametrosReportes: period or month, payroll kind
 * codes, and the 15x11 range and type. imprime checks the settings, runs the report's query and
 * sends the rows either to a spreadsheet (reports 6, 9 and 11) or to a .fr3 template whose header
 * variables come from detalle. The list helpers pad and read back the items the page's combo boxes
 * show, so a number can be recovered from an item's leading digits.
 */
#include "folders/reportes/Reportes.h"
#include "output/report/EncabezadoReporte.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "output/xls/ExportTable.h"
#include "output/xls/XlsxWorkbook.h"
#include "output/xls/mdlGeneraExcel.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace Reportes {
namespace {

using E = Estado;
using L = Lista;
using P = ParametrosReportes;

// The enable/fill table, one row per report.
const std::array<Controles, kReportes> &tabla()
{
    // Row n-1 holds report n, in the order of nombresReportes, because controles() indexes by that
    // offset; a row placed out of order gives another report's controls.
    static const std::array<Controles, kReportes> filas = {{
        // 1 Ausentismos e Incapacidades
        {E::Habilitado,
         TipoReporteFijo::Ninguno,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         E::Deshabilitado,
         {L::Ayos, L::TiposNomina, L::Periodos},
         E::Deshabilitado,
         false,
         false,
         false,
         false,
         false},
        // 2 Póliza
        {E::Habilitado,
         TipoReporteFijo::Ninguno,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         {L::Ayos, L::TiposNomina, L::Periodos, L::Meses},
         E::Habilitado,
         false,
         false,
         false,
         false,
         false},
        // 3 Impuesto Sobre Nómina
        {E::Deshabilitado,
         TipoReporteFijo::General,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         {L::Ayos, L::TiposNomina, L::Periodos, L::Meses},
         E::Deshabilitado,
         false,
         false,
         false,
         false,
         false},
        // 4 Reporte de Empleados Activos
        {E::Habilitado,
         TipoReporteFijo::Ninguno,
         E::Oculto,
         E::Oculto,
         E::Oculto,
         E::Oculto,
         {},
         E::Igual,
         true,
         false,
         false,
         false,
         false},
        // 5 Resumen Gravable, Exento e Impuestos
        {E::Deshabilitado,
         TipoReporteFijo::PorDepartamentos,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         {L::Ayos, L::TiposNomina, L::Periodos, L::Meses},
         E::Deshabilitado,
         false,
         false,
         false,
         false,
         false},
        // 6 Resumen Percep,.Deduc, Prov por C.C (Excel)
        {E::Habilitado,
         TipoReporteFijo::PorDepartamentos,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         {L::Ayos, L::TiposNomina, L::Periodos, L::Meses},
         E::Habilitado,
         false,
         false,
         false,
         false,
         false},
        // 7 Tiempo Extra por Empleado
        {E::Igual,
         TipoReporteFijo::Ninguno,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         {L::Ayos, L::TiposNomina, L::Periodos, L::Meses},
         E::Deshabilitado,
         false,
         false,
         false,
         false,
         false},
        // 8 Tiempo Extra Anual
        {E::Igual,
         TipoReporteFijo::Ninguno,
         E::Habilitado,
         E::Deshabilitado,
         E::Deshabilitado,
         E::Deshabilitado,
         {L::Ayos},
         E::Deshabilitado,
         false,
         false,
         false,
         false,
         false},
        // 9 Comparativo de Nominas
        {E::Habilitado,
         TipoReporteFijo::Ninguno,
         E::Habilitado,
         E::Habilitado,
         E::Deshabilitado,
         E::Deshabilitado,
         {L::Ayos, L::TiposNomina},
         E::Deshabilitado,
         false,
         false,
         false,
         false,
         false},
        // 10 Ultima Modificación de Sueldo
        {E::Habilitado,
         TipoReporteFijo::Ninguno,
         E::Habilitado,
         E::Habilitado,
         E::Deshabilitado,
         E::Deshabilitado,
         {L::Ayos, L::TiposNomina},
         E::Deshabilitado,
         false,
         false,
         false,
         false,
         false},
        // 11 Nomina 15x11
        {E::Habilitado,
         TipoReporteFijo::Ninguno,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         {L::Ayos, L::TiposNomina, L::Meses, L::Periodos},
         E::Habilitado,
         false,
         true,
         true,
         true,
         true},
        // 12 Detallado de Conceptos
        {E::Habilitado,
         TipoReporteFijo::Ninguno,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         E::Habilitado,
         {L::Ayos, L::TiposNomina, L::Meses, L::Periodos},
         E::Habilitado,
         false,
         false,
         false,
         false,
         true},
    }};
    return filas;
}

// The codes follow the order of the nominas boxes, ORD first, and nominas() reads index i of both
// arrays together, so the two must stay aligned.
const std::array<const char *, P::kNominas> kCodigos = {"ORD", "FIN", "VAC", "VAL",
                                                        "PTU", "AGI", "OTR"};

using Modulos::nomina;

using Modulos::data;

bool porMes(const P &p)
{
    return p.porMes == P::Mes::PorMes;
}

bool todosPeriodos(const P &p)
{
    return p.periodos == P::Periodos::Todos;
}

// Yields the enum's own values, 1 for General and 2 for PorDepartamentos, which are passed to the
// queries as the report type.
int tipoReporte(const P &p)
{
    return static_cast<int>(p.tipoReporte);
}

bool departamentos(const P &p)
{
    return p.tipoReporte == P::TipoReporte::PorDepartamentos;
}

QString n(int value)
{
    return QString::number(value);
}

QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// " NOMINA: T", then the month by month or the period otherwise, then the year.
QString detalleMesOPeriodo(const QString &inicio, const P &p)
{
    // In period mode, with inicio " NOMINA: ", type 2, period 5 and year 2024, this gives "
    // NOMINA: 2 PERIODO: 5 EJERCICIO: 2024"; in month mode the month text follows the type number
    // with no space between them.
    return inicio + n(p.tipoNomina) +
           (porMes(p) ? QStringLiteral("MES: ") + mesCero(p)
                      : QStringLiteral(" PERIODO: ") + n(periodoCero(p))) +
           QStringLiteral(" EJERCICIO: ") + n(p.ayo);
}

QString mesReporte5(const P &p)
{
    return p.porMes == P::Mes::SoloPeriodo ? QString() : p.mes;
}

// Each report calls its own query with its own argument order. Report 6 passes the raw period
// unless all periods are chosen, even in month mode, unlike periodoCero. Report 9 maps departments
// to 1 and general to 2, the reverse of tipoReporte. A number outside 1 to 12 yields a null query.
Gateway::Query consulta(const P &p)
{
    const QStringList kinds = nominas(p);
    const int r = tipoReporte(p);
    switch (p.reporte) {
    case 1:
        return nomina().obtenReportesAusentismos(p.tipoNomina, periodoCero(p), p.ayo, r);
    case 2:
        return nomina().obtenReportesPoliza(p.tipoNomina, periodoCero(p), p.ayo, mesCero(p), kinds,
                                            r);
    case 3:
        return nomina().obtenReportesImpuestoEstatal(p.tipoNomina, periodoCero(p), p.ayo,
                                                     mesCero(p));
    case 4:
        return nomina().obtenReportesEmpleados(p.del, p.al, r);
    case 5:
        return nomina().obtenReportesGravableExentoISR(p.tipoNomina, periodoCero(p), p.ayo,
                                                       mesReporte5(p));
    case 6:
        return nomina().obtenReportesSabanaCentros(
            p.tipoNomina, todosPeriodos(p) ? 0 : p.periodo, p.ayo, mesCero(p),
            porMes(p) ? QStringLiteral("MES") : QStringLiteral("PER"), kinds);
    case 7:
        return nomina().obtenReportesTiempoExtraEmpleado(p.tipoNomina, periodoCero(p), p.ayo,
                                                         mesCero(p), r);
    case 8:
        return nomina().obtenReportesTiempoExtraAnual(0, 0, p.ayo, r);
    case 9:
        return nomina().obtenReportesComparativo(p.tipoNomina, departamentos(p) ? 1 : 2);
    case 10:
        return nomina().obtenReportesUltimoMS(p.tipoNomina, p.ayo);
    case 11:
        return nomina().QuelvaroObtenNomina15x11(p.tipoNomina, primerPeriodo15x11(p),
                                                 segundoPeriodo15x11(p), p.ayo, tipo15x11(p), kinds,
                                                 mesCero(p), static_cast<int>(p.activo));
    case 12:
        return data().quelvaroDetalladoConceptos(p.tipoNomina, p.ayo, periodoCero(p), kinds,
                                                 mesCero(p), r);
    default:
        return nullptr;
    }
}

// A null query and a query with no rows are treated alike: the no-data message is shown and true
// is returned, so callers can short-circuit with !sinFilas(...) before writing anything.
bool sinFilas(const TSQLQuery *query)
{
    if (query && query->RecCount() > 0)
        return false;
    MsgStop(mensajeSinDatos(), tituloAtencion());
    return true;
}

// An unset company header name becomes an empty string instead of failing.
QString encabezadoNombre()
{
    return appData().oEncabezadoNombre.value_or(QString()).trimmed();
}

} // namespace

// Each name starts with its two-digit report number, which is what numeroLista reads back from the
// selected item.
QStringList nombresReportes()
{
    return {
        QStringLiteral("01 Ausentismos e Incapacidades"),
        QStringLiteral("02 Póliza"),
        QStringLiteral("03 Impuesto Sobre Nómina"),
        QStringLiteral("04 Reporte de Empleados Activos"),
        QStringLiteral("05 Resumen Gravable, Exento e Impuestos"),
        QStringLiteral("06 Resumen Percep,.Deduc, Prov por C.C (Excel)"),
        QStringLiteral("07 Tiempo Extra por Empleado"),
        QStringLiteral("08 Tiempo Extra Anual"),
        QStringLiteral("09 Comparativo de Nominas(Per Actual vs Per Ant)"),
        QStringLiteral("10 Ultima Modificación de Sueldo"),
        QStringLiteral("11 Nomina 15x11"),
        QStringLiteral("12 Detallado de Conceptos"),
    };
}

bool reporteValido(int n)
{
    return n >= 1 && n <= kReportes;
}

// Report 1 maps to row 0; the assertion is the only guard, so callers check reporteValido first.
const Controles &controles(int n)
{
    Q_ASSERT(reporteValido(n));
    return tabla().at(static_cast<size_t>(n - 1));
}

// Reads only the first two characters: "01 Ausentismos e Incapacidades" gives 1, "11 Nomina 15x11"
// gives 11, and "00 No hay informacion" gives 0.
int numeroLista(const QString &item)
{
    return item.left(2).trimmed().toInt();
}

// Counts the leading digits after trimming: "  15 QUINCENA" gives 15; text with no leading digit
// leaves an empty prefix, which converts to 0.
int numeroInicial(const QString &item)
{
    const QString texto = item.trimmed();
    int fin = 0;
    while (fin < texto.size() && texto.at(fin).isDigit())
        ++fin;
    return texto.left(fin).toInt();
}

QString itemLista(const QString &primeraColumna)
{
    // Pads to 48 characters; a longer text is kept whole, because leftJustified does not truncate
    // by default.
    return primeraColumna.leftJustified(48, QLatin1Char(' '));
}

QString itemSinDatos()
{
    return QStringLiteral("00 No hay informacion");
}

namespace {

// Takes the first column of each row. Padded lists never come back empty, since the "00"
// placeholder stands in and reads as 0. Unpadded lists are trimmed and may be empty.
QStringList primeras(const RowSet &rows, bool rellenar)
{
    QStringList items;
    for (const Row &row : rows) {
        const QString texto = row.value(0).toString();
        items.append(rellenar ? itemLista(texto) : texto.trimmed());
    }
    if (rellenar && items.isEmpty())
        items.append(itemSinDatos());
    return items;
}

} // namespace

// The years and, below, the months are neither padded nor given a placeholder, so an empty result
// gives an empty list.
QStringList itemsAyos()
{
    return primeras(nomina().obtenReportesAyos(0), false);
}

QStringList itemsTiposNomina(int ayo, int n)
{
    return primeras(nomina().obtenReportesTiposnom(ayo, n), true);
}

QStringList itemsPeriodos(int tipoNomina, int ayo, int n)
{
    return primeras(nomina().obtenReportesPeriodos(tipoNomina, ayo, n), true);
}

QStringList itemsMeses(int ayo)
{
    return primeras(nomina().obtenReportesMeses(ayo, 0), false);
}

// Any checked kind box clears todas. With none checked, todas keeps the value it had, so todas
// false with no boxes checked stays that way.
ParametrosReportes CheckBoxes(ParametrosReportes p)
{
    for (const bool marcada : p.nominas)
        if (marcada)
            p.todas = false;
    return p;
}

// With todas on and no boxes checked, all seven codes are returned. With ORD and PTU checked,
// todas is cleared and only "ORD","PTU" remain. With todas off and nothing checked, the list is
// empty, which revisa rejects for the reports that need kinds.
QStringList nominas(const ParametrosReportes &p)
{
    const ParametrosReportes q = CheckBoxes(p);
    QStringList kinds;
    for (int i = 0; i < P::kNominas; ++i)
        if (q.todas || q.nominas.at(static_cast<size_t>(i)))
            kinds.append(QLatin1String(kCodigos.at(static_cast<size_t>(i))));
    return kinds;
}

// A period is sent only for a single period in period mode, for example Uno with period 5 gives 5.
// Month mode or all periods gives 0.
int periodoCero(const ParametrosReportes &p)
{
    return porMes(p) || todosPeriodos(p) ? 0 : p.periodo;
}

QString mesCero(const ParametrosReportes &p)
{
    return porMes(p) ? p.mes : QString();
}

int primerPeriodo15x11(const ParametrosReportes &p)
{
    return porMes(p) || todosPeriodos(p) ? 0 : p.periodo;
}

// Follows the same rule as the first period, using periodo2, so in month mode or with all periods
// both ends are 0 and the range check in revisa passes.
int segundoPeriodo15x11(const ParametrosReportes &p)
{
    return porMes(p) || todosPeriodos(p) ? 0 : p.periodo2;
}

QString tipo15x11(const ParametrosReportes &p)
{
    // Detail by period overrides the department/general choice.
    if (p.detallePorPeriodo)
        return QStringLiteral("P");
    return departamentos(p) ? QStringLiteral("C") : QStringLiteral("E");
}

// Report 11 with type 1 and periods 3 to 6 in 2024 gives " NOMINA: 1 PERIODO: 3 AL PERIODO:6
// EJERCICIO: 2024"; the second period appears only when it is above the first. Report 3 leaves out
// a zero period, and report 6 falls to the default and gets an empty text.
QString detalle(const ParametrosReportes &p)
{
    const QString ejercicio = QStringLiteral("EJERCICIO: ") + n(p.ayo);
    switch (p.reporte) {
    case 1:
        return QStringLiteral(" NOMINA: ") + n(p.tipoNomina) + QStringLiteral(" PERIODO: ") +
               n(periodoCero(p)) + QStringLiteral(" ") + ejercicio;
    case 2:
        return detalleMesOPeriodo(QStringLiteral(" POLIZA: "), p);
    case 3:
        return QStringLiteral(" NOMINA: ") + n(p.tipoNomina) +
               (periodoCero(p) > 0 ? QStringLiteral(" PERIODO: ") + n(periodoCero(p)) : QString()) +
               (porMes(p) ? QStringLiteral("Mes: ") + mesCero(p) : QString()) +
               QStringLiteral(" ") + ejercicio;
    case 4:
        return QStringLiteral("Del: ") + ymd(p.del) + QStringLiteral(" Al: ") + ymd(p.al);
    case 5:
    case 7:
        return detalleMesOPeriodo(QStringLiteral(" NOMINA: "), p);
    case 8:
    case 9:
        return ejercicio;
    case 10:
    case 12:
        return ejercicio + QStringLiteral(" NOMINA: ") + n(p.tipoNomina);
    case 11: {
        const int primero = primerPeriodo15x11(p);
        const int segundo = segundoPeriodo15x11(p);
        QString texto = QStringLiteral(" NOMINA: ") + n(p.tipoNomina);
        if (porMes(p)) {
            texto += QStringLiteral("MES: ") + mesCero(p);
        } else {
            texto += QStringLiteral(" PERIODO: ") + n(primero);
            if (segundo > primero)
                texto += QStringLiteral(" AL PERIODO:") + n(segundo);
        }
        return texto + QStringLiteral(" ") + ejercicio;
    }
    default:
        return QString();
    }
}

// Reports 6, 9 and 11 have no template because imprime writes them as spreadsheets; they and any
// other number get an empty name.
QString plantilla(const ParametrosReportes &p)
{
    const bool cc = departamentos(p);
    switch (p.reporte) {
    case 1:
        return QStringLiteral("quelvaroAusentismos.fr3");
    case 2:
        return QStringLiteral("quelvaroPoliza.fr3");
    case 3:
        return QStringLiteral("quelvaroImpuestoEstatal.fr3");
    case 4:
        return cc ? QStringLiteral("quelvaroEmpleadosCC.fr3")
                  : QStringLiteral("quelvaroEmpleados.fr3");
    case 5:
        return QStringLiteral("quelvaroGravableExentoISR.fr3");
    case 7:
        return QStringLiteral("quelvaroTiempoExtraEmpleado.fr3");
    case 8:
        return QStringLiteral("quelvaroTiempoExtraAnual.fr3");
    case 10:
        return cc ? QStringLiteral("quelvaroUltimoMSCC.fr3")
                  : QStringLiteral("quelvaroUltimoMS.fr3");
    case 12:
        return cc ? QStringLiteral("quelvaroDetalladoConceptosCC.fr3")
                  : QStringLiteral("quelvaroDetalladoConceptos.fr3");
    default:
        return QString();
    }
}

QString archivoSabana()
{
    return QStringLiteral("TotPerDed.xlsx");
}

QString archivoComparativo()
{
    return QStringLiteral("quelvaroComparativo.xls");
}

QString archivo15x11()
{
    return QStringLiteral("PatronNomina15x11.xls");
}

QString tituloComparativo()
{
    return QStringLiteral("COMPARATIVO NOMINAL ACTUAL-ANTERIOR");
}

QString tituloSabana()
{
    return QStringLiteral("TOTAL DE PERCEPCIONES-DEDUCCIONES POR CC");
}

QString titulo15x11()
{
    return QStringLiteral("REPORTE DE NOMINA 15X11");
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinNominas()
{
    return QStringLiteral("Debe seleccionar las nominas a imprimir.");
}

QString mensajeRango()
{
    return QStringLiteral("El rango de periodos es incorrecto.");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString mensajeCargando()
{
    return QStringLiteral("Cargando información, por favor espere...");
}

// These are exactly the reports whose query in consulta takes the list of payroll kinds.
bool requiereNominas(int n)
{
    return n == 2 || n == 6 || n == 11 || n == 12;
}

// The range is checked before the kinds, so only the first problem is reported. For example,
// periods 7 to 4 on report 11 give mensajeRango. An empty return means the settings may be
// printed.
QString revisa(const ParametrosReportes &p)
{
    if (p.reporte == 11 && segundoPeriodo15x11(p) < primerPeriodo15x11(p))
        return mensajeRango();
    if (requiereNominas(p.reporte) && nominas(p).isEmpty())
        return mensajeSinNominas();
    return QString();
}

// Appends the trimmed detail line and the report type number to the common header variables the
// templates read.
ReportVariables variables(const ParametrosReportes &p)
{
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RegPat,
                                        EncabezadoReporte::Blancos::Recortados) +
           ReportVariables{
               {QStringLiteral("ZUNT"), QStringLiteral("DETALL.Reporte"),
                EncabezadoReporte::texto(detalle(p).trimmed())},
               {QStringLiteral("ZUNT"), QStringLiteral("TipoReporte"), n(tipoReporte(p))},
           };
}

namespace {

// Report 6: the workbook under its own name in the working folder (asking
// before an existing one is replaced) or under the caller's name. The writer
// goes through a temporary file, so a workbook that cannot be written leaves
// the earlier one as it was.
bool escribeSabana(const TSQLQuery &query, const QString &cArchivo,
                   const XlsxWorkbook::Advance &avance)
{
    QString archivo = cArchivo;
    // Only the default name in the working folder asks before replacing an existing file; a name
    // passed by the caller is written without asking.
    if (archivo.isEmpty()) {
        archivo = QDir(Paths::workDir()).filePath(archivoSabana());
        if (QFileInfo::exists(archivo) && !MsgYesNo(preguntaReemplazo(), tituloAtencion())) {
            MsgStop(mensajeCancelado(), tituloAtencion());
            return false;
        }
    }
    const Result<void> escrito = XlsxWorkbook::write(archivo, encabezadoNombre(), tituloSabana(),
                                                     ExportTable::fromQuery(query), avance);
    // On failure the message includes the file name and the writer's reason, and false tells
    // imprime that nothing was produced.
    if (!escrito) {
        MsgStop(mensajeSinLibro(archivo, escrito.error().detail), tituloAtencion());
        return false;
    }
    return true;
}

} // namespace

QString preguntaReemplazo()
{
    return QStringLiteral("Ya existe el reporte, desea reemplazarlo?");
}

QString mensajeCancelado()
{
    return QStringLiteral("Proceso Cancelado");
}

QString mensajeLibroEscrito(const QString &archivo)
{
    return QStringLiteral("Se genero correctamente el archivo: ") + archivo;
}

QString mensajeSinLibro(const QString &archivo, const QString &motivo)
{
    return QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, motivo);
}

// Steps run in a fixed order: validate the number, check the settings with revisa, run the query,
// then produce the output. Each failure has already shown its message when false is returned.
bool imprime(const ParametrosReportes &p, const QString &cArchivo,
             const XlsxWorkbook::Advance &avance)
{
    if (!reporteValido(p.reporte))
        return false;
    const QString mensaje = revisa(p);
    if (!mensaje.isEmpty()) {
        MsgStop(mensaje, tituloAtencion());
        return false;
    }
    const Gateway::Query query = consulta(p);
    bool hecho = false;
    switch (p.reporte) {
    case 6:
        // The row check comes first, so no workbook is created or replaced for an empty result.
        hecho = !sinFilas(query.get()) && escribeSabana(*query, cArchivo, avance);
        break;
    case 9:
        hecho = !sinFilas(query.get()) &&
                excelDeSesion().GenFileXls(
                    cArchivo.isEmpty() ? QDir(Paths::workDir()).filePath(archivoComparativo())
                                       : cArchivo,
                    tituloComparativo(), detalle(p), *query);
        break;
    case 11:
        hecho = !sinFilas(query.get()) &&
                excelDeSesion().GenFileXls15x11(
                    cArchivo.isEmpty() ? QDir(Paths::workDir()).filePath(archivo15x11()) : cArchivo,
                    titulo15x11(), encabezadoNombre(), *query, detalle(p));
        break;
    default:
        // Template reports are stopped here only on a null query; a query with no rows still goes
        // on to the report.
        if (!query) {
            MsgStop(mensajeSinDatos(), tituloAtencion());
            break;
        }
        hecho = GeneraFastReports(plantilla(p), std::nullopt, ReportSource(query.get()), false,
                                  variables(p));
        break;
    }
    // The query is closed once, after whichever branch ran, including the ones that stopped on a
    // message.
    if (query)
        query->Close();
    return hecho;
}

} // namespace Reportes

/*
 * Holds the worked-hours logic that the page and the command line share: which controls are
 * enabled, which template is printed, the procedure's arguments, the parameter check, fetching the
 * rows and printing. imprimeReporte runs revisa, then lista, then GeneraFastReports with plantilla
 * and variables, and stops with a message at the first check that fails or when no rows come back.
 * lista asks mdlNomina for the rows, merges the total rows that share a line key through
 * sumaPorLinea, and then stably sorts them by the grouping columns. The year, payroll-type and
 * period lists come from the receipts folder's functions.
 */
#include "folders/horas/HorasLaboradas.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "folders/recibos/Recibos.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/report/EncabezadoReporte.h"
#include "output/report/ReportValue.h"

#include <QHash>

#include <algorithm>

namespace HorasLaboradas {
namespace {

using Modulos::nomina;

// Only the integer and double variant types count. A float or a numeric text is not numeric here,
// so compara orders it against other values as text.
bool numerico(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Numbers by value, everything else as trimmed text; null first.
int compara(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal, and a null sorts before any value of any type.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // Both sides must be numeric. A number against a text falls through to text order: 9 against
    // "10" compares "9" with "10", so 9 sorts after.
    if (numerico(a) && numerico(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // Testing < both ways gives 0 for equal values. For example, 2 against 10 gives -1 here,
        // where as text it would give 1.
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return QString::compare(a.toString().trimmed(), b.toString().trimmed());
}

// The figures a total line adds up.
const QStringList &columnasSuma()
{
    // A name in this list that the query does not return is simply skipped by sumaPorLinea.
    static const QStringList columnas{
        QStringLiteral("empleados"),           QStringLiteral("dias_trabajados"),
        QStringLiteral("horas_ordinarias"),    QStringLiteral("horas_extra_dobles"),
        QStringLiteral("horas_extra_triples"), QStringLiteral("horas_totales"),
        QStringLiteral("importe_ordinario"),   QStringLiteral("importe_extra"),
        QStringLiteral("importe_total")};
    return columnas;
}

// Doubles are left out so that only two whole numbers take the exact long long sum in suma.
bool entero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// a + b in exact decimals, of the kind the provider gave (whole numbers,
// doubles or text); null adds nothing.
QVariant suma(const QVariant &a, const QVariant &b)
{
    // One null side returns the other unchanged, so a line that starts null takes the next row's
    // figure: null + 8 gives 8.
    if (a.isNull() || b.isNull())
        return a.isNull() ? b : a;
    // Two whole numbers add as 64-bit integers, so 3 + 4 gives the long long 7.
    if (entero(a) && entero(b))
        return QVariant(a.toLongLong() + b.toLongLong());
    const Report::Number n =
        Report::Value::fromVariant(a).toNumber().plus(Report::Value::fromVariant(b).toNumber());
    // Only the first operand's type decides the result: a text on the left gives back text when
    // the sum is exact, and every other case gives a double.
    if (a.typeId() == QMetaType::QString && n.isExact())
        return QVariant(n.toString());
    return QVariant(n.toDouble());
}

// A value as a key: numbers by value, texts without surrounding blanks.
QString textoClave(const QVariant &v)
{
    // Null gets a fixed marker of its own instead of going through toString.
    if (v.isNull())
        return QStringLiteral("\x01");
    if (numerico(v))
        return Report::Value::fromVariant(v).toNumber().toString();
    return v.toString().trimmed();
}

// The totals come from the server split by what the line does not show (the
// timetable, the kind of labour): one line per key (the company, the group,
// the cost centre, department and position), its figures added up; a column
// the merged rows disagree on is left empty.
RowSet sumaPorLinea(const QStringList &columnas, const RowSet &filas, const QList<int> &claves)
{
    // These are the positions of the summed columns in this result; names the result lacks are
    // left out.
    QList<int> sumas;
    for (const QString &c : columnasSuma()) {
        if (const int i = int(columnas.indexOf(c)); i >= 0)
            sumas.append(i);
    }
    RowSet lineas;
    QHash<QString, qsizetype> dondeEsta;
    for (const Row &fila : filas) {
        QStringList partes;
        for (const int i : std::as_const(claves))
            partes.append(textoClave(fila.value(i)));
        // The unit-separator character joins the parts so that neighbouring values cannot run
        // together into another row's key.
        const QString clave = partes.join(QChar(0x1f));
        const auto it = dondeEsta.constFind(clave);
        // The first row with a key becomes its line unchanged, and later rows with that key fold
        // into it. Lines keep the order in which their keys first appear.
        if (it == dondeEsta.constEnd()) {
            dondeEsta.insert(clave, lineas.size());
            lineas.append(fila);
            continue;
        }
        Row &linea = lineas[*it];
        // The loop runs over the line's own width, and value(i) of a shorter row gives null.
        // Summed columns add up and key columns stay. Any other column is cleared once two rows
        // differ: horario "A" then "B" leaves it null, while horas_totales 8 and 6 become 14.
        for (int i = 0; i < linea.size(); ++i) {
            if (sumas.contains(i))
                linea[i] = suma(linea.at(i), fila.value(i));
            else if (!claves.contains(i) && compara(linea.at(i), fila.value(i)) != 0)
                linea[i] = QVariant();
        }
    }
    return lineas;
}

} // namespace

bool desglozadoHabilitado(P::ReportePor reportePor, bool actual)
{
    // Puesto leaves the box as it stands, so the result depends on the radio chosen before it.
    switch (reportePor) {
    case P::ReportePor::Horario:
    case P::ReportePor::HorarioYCentro:
        return false;
    case P::ReportePor::Centro:
        return true;
    case P::ReportePor::Puesto:
        break;
    }
    return actual;
}

bool ordenHabilitado(P::Imprimir imprimir)
{
    return imprimir == P::Imprimir::Detalle;
}

QString plantilla(P::Imprimir imprimir, P::ReportePor reportePor)
{
    // Rows: Detalle, Total General, Total Por Departamento; columns: the
    // "Reporte por" radios. The last two of the third row are spelt
    // "CentroCostoslx", as the files have always been named.
    static const char *const nombres[3][4] = {
        {"horasLaboradasDetallexHorario.fr3", "horasLaboradasDetallexHorarioyCC.fr3",
         "horasLaboradasDetallexCC.fr3", "horasLaboradasDetallexPuesto.fr3"},
        {"horasLaboradasTotalGeneral.fr3", "horasLaboradasTotalGeneralxHorarioyCC.fr3",
         "horasLaboradasTotalGeneralxCC.fr3", "horasLaboradasTotalGeneralxPuesto.fr3"},
        {"horasLaboradasCentroCostosxHorario.fr3", "horasLaboradasCentroCostosxHorarioyCC.fr3",
         "horasLaboradasCentroCostoslxCC.fr3", "horasLaboradasCentroCostoslxPuesto.fr3"},
    };
    // Imprimir starts at 1, hence the minus one; ReportePor starts at 0. For example, TotalGeneral
    // with Centro picks nombres[1][2], "horasLaboradasTotalGeneralxCC.fr3".
    return QLatin1String(nombres[int(imprimir) - 1][int(reportePor)]);
}

QStringList plantillas()
{
    QStringList all;
    // The names come in row order: each of the three print kinds with the four groupings.
    for (const P::Imprimir i :
         {P::Imprimir::Detalle, P::Imprimir::TotalGeneral, P::Imprimir::TotalDepartamento}) {
        for (const P::ReportePor r : {P::ReportePor::Horario, P::ReportePor::HorarioYCentro,
                                      P::ReportePor::Centro, P::ReportePor::Puesto})
            all.append(plantilla(i, r));
    }
    return all;
}

QStringList ayos()
{
    return Recibos::ayos();
}

QStringList tiposNomina(const QString &ayo)
{
    return Recibos::tiposNomina(ayo);
}

QStringList periodos(const QString &ayo, const QString &tipoNomina)
{
    QStringList items = Recibos::periodos(ayo, tipoNomina);
    // The page's period lists are sorted lists: text order, "10" before "2".
    std::sort(items.begin(), items.end());
    return items;
}

ParametrosHorasLaboradas filtroInicial()
{
    P p;
    // value(0) gives an empty string when a list is empty, and revisa then reports the missing
    // field.
    p.ayo = ayos().value(0);
    p.tipoNomina = tiposNomina(p.ayo).value(0);
    p.periodoDe = periodos(p.ayo, p.tipoNomina).value(0);
    // Both ends of the range take the first period, so the page opens on a single period.
    p.periodoA = p.periodoDe;
    return p;
}

Argumentos argumentos(const P &p)
{
    Argumentos a;
    // The code is the first two characters of the item, so "04 Quincenal" sends "04".
    a.tipoNomina = p.tipoNomina.left(2);
    a.periodo1 = p.periodoDe;
    a.periodo2 = p.periodoA;
    a.ayo = p.ayo;
    // The enum's underlying number goes out as text, so TotalDepartamento sends "3" and
    // SupervisorCodigo sends "6".
    a.orden1 = QString::number(int(p.imprimir));
    a.orden2 = QString::number(int(p.orden));
    a.detalle = p.imprimir == P::Imprimir::Detalle ? QStringLiteral("S") : QStringLiteral("N");
    // The breakdown into direct and indirect labour is not printed yet.
    a.manoObra = QStringLiteral("N");
    return a;
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinAyo()
{
    return QStringLiteral("Debe indicar un año a consultar.");
}

QString mensajeSinTipo()
{
    return QStringLiteral("Debe indicar un tipo de nómina.");
}

QString mensajeSinPeriodo()
{
    return QStringLiteral("Debe indicar un periodo de inicio.");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString revisa(const P &p)
{
    // Only the year is trimmed before its check, so a year of blanks fails, while the type and
    // start period fail only when they are truly empty.
    if (p.ayo.trimmed().isEmpty())
        return mensajeSinAyo();
    if (p.tipoNomina.isEmpty())
        return mensajeSinTipo();
    if (p.periodoDe.isEmpty())
        return mensajeSinPeriodo();
    return QString();
}

QStringList columnasGrupo(P::Imprimir imprimir, P::ReportePor reportePor)
{
    // The company always leads. For example, TotalDepartamento with HorarioYCentro gives empresa,
    // horario, centro, departamento.
    QStringList columnas{QStringLiteral("empresa")};
    switch (reportePor) {
    case P::ReportePor::Horario:
        columnas << QStringLiteral("horario");
        break;
    case P::ReportePor::HorarioYCentro:
        columnas << QStringLiteral("horario") << QStringLiteral("centro");
        break;
    case P::ReportePor::Centro:
        columnas << QStringLiteral("centro");
        break;
    case P::ReportePor::Puesto:
        columnas << QStringLiteral("puesto");
        break;
    }
    if (imprimir == P::Imprimir::TotalDepartamento)
        columnas << QStringLiteral("departamento");
    return columnas;
}

Lista lista(const P &p)
{
    const Argumentos a = argumentos(p);
    mdlNomina::Query query =
        nomina().obtenHorasLaboradas(a.tipoNomina, a.periodo1, a.periodo2, a.ayo, a.orden1,
                                     a.orden2, a.detalle, a.manoObra, a.centros, a.salto);
    Lista l;
    // On failure no columns or rows are read. fallo carries query.failed() so that imprimeReporte
    // can tell a failed query from an empty result.
    if (!query) {
        l.fallo = query.failed();
        return l;
    }
    // The names and rows are taken before Close, and nothing below uses the query again.
    l.columnas = query->FieldNames();
    l.filas = query->allRows();
    query->Close();
    // A total prints a line per cost centre, department and position of each
    // group, in that order; the detail keeps the chosen order inside a group.
    QStringList orden = columnasGrupo(p.imprimir, p.reportePor);
    const bool totales = p.imprimir != P::Imprimir::Detalle;
    if (totales)
        orden << QStringLiteral("centro") << QStringLiteral("departamento")
              << QStringLiteral("puesto");
    // Column names become indices; a name the result lacks is skipped and repeats are dropped. For
    // example, Centro with TotalGeneral lists empresa, centro, centro, departamento, puesto and
    // keeps four keys.
    QList<int> claves;
    for (const QString &columna : std::as_const(orden)) {
        const int i = int(l.columnas.indexOf(columna));
        if (i >= 0 && !claves.contains(i))
            claves.append(i);
    }
    // Merging runs before sorting, so it sees the rows in the server's order, and the first row of
    // each key sets the line's values that are not summed.
    if (totales)
        l.filas = sumaPorLinea(l.columnas, l.filas, claves);
    // stable_sort keeps rows with equal keys in their earlier order, which for Detalle is the
    // order the procedure returned for the chosen Orden.
    std::stable_sort(l.filas.begin(), l.filas.end(), [&](const Row &x, const Row &y) {
        for (const int i : claves) {
            const int c = compara(x.value(i), y.value(i));
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    return l;
}

QString nombreOrden(P::Orden orden)
{
    switch (orden) {
    case P::Orden::Codigo:
        return QStringLiteral("Código");
    case P::Orden::Nombre:
        return QStringLiteral("Nombre");
    case P::Orden::Puesto:
        return QStringLiteral("Puesto");
    case P::Orden::DepartamentoCodigo:
        return QStringLiteral("Departamento y  Código");
    case P::Orden::SupervisorNombre:
        return QStringLiteral("Depto. Supervisor y nombre");
    case P::Orden::SupervisorCodigo:
        return QStringLiteral("Depto. Supervisor y código");
    }
    // This is reached only for a value outside the six enumerators, and the header then shows an
    // empty order.
    return QString();
}

ReportVariables variables(const P &p)
{
    using EncabezadoReporte::texto;
    const QString categoria = QStringLiteral("REPORTE");
    // The session header's variables come first, followed by five REPORTE variables taken from the
    // filter, each passed through texto.
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RP,
                                        EncabezadoReporte::Blancos::ComoEstan) +
           ReportVariables{
               {categoria, QStringLiteral("Ayo"), texto(p.ayo)},
               {categoria, QStringLiteral("TipoNomina"), texto(p.tipoNomina)},
               {categoria, QStringLiteral("PeriodoDe"), texto(p.periodoDe)},
               {categoria, QStringLiteral("PeriodoA"), texto(p.periodoA)},
               {categoria, QStringLiteral("Orden"), texto(nombreOrden(p.orden))},
           };
}

bool imprimeReporte(const P &p)
{
    const QString mensaje = revisa(p);
    if (!mensaje.isEmpty()) {
        // A failed check is shown as information, and no query is sent.
        MsgInfo(mensaje);
        return false;
    }
    const Lista l = lista(p);
    if (l.fallo)
        return false; // the failure has been shown; it is not "no data"
    if (l.filas.isEmpty()) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    // The template follows imprimir and reportePor, and the report reads the merged and sorted
    // rows of the Lista.
    return GeneraFastReports(plantilla(p), std::nullopt, ReportSource(l.columnas, l.filas), false,
                             variables(p));
}

} // namespace HorasLaboradas

/*
 * Builds the IMSS movement history, both as rows for the screen and as a printed report. The
 * page's parameters `P` are first turned into the numbers of `Argumentos`, and the payroll
 * module's `obtenHistoricoMovs` is queried with them through `consulta`; `listado` and `imprime`
 * differ only in the result kind they ask for. The report adds header variables, a line of active
 * filters and, when absences are detailed, the per-employee totals of absence and disability days.
 * The same flag also picks the report template.
 */
#include "folders/movimientosimss/HistoricoMovimientosIMSS.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/SessionFormat.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/report/EncabezadoReporte.h"
#include "output/report/ReportValue.h"

#include <QHash>
#include <QPair>

namespace HistoricoMovimientosIMSS {
namespace {

using Modulos::nomina;

// Every query goes through here, so the screen and the report always get the same filters;
// `resultado` (`kPantalla` or `kReporte`) only chooses the form of the result.
Gateway::RowSetOrQuery consulta(const P &p, int resultado)
{
    const Argumentos a = argumentos(p);
    return nomina().obtenHistoricoMovs(p.de, p.a, a.movimiento, a.soloCambiosSueldo, resultado,
                                       a.tipoNomina, a.empleados);
}

// The days of one column, each employee's once.
QString diasPorEmpleado(const QStringList &columnas, const RowSet &filas, const QString &columna)
{
    // If any of the three columns is missing, the result is an empty string, and
    // `variablesAusentismos` then leaves that total out.
    const int dias = columnas.indexOf(columna);
    const int empresa = columnas.indexOf(QStringLiteral("empresa"));
    const int codigo = columnas.indexOf(QStringLiteral("codigo"));
    if (dias < 0 || empresa < 0 || codigo < 0)
        return QString();
    QHash<QPair<QString, QString>, Report::Number> porEmpleado;
    // An employee is keyed by trimmed company and code and keeps their largest value. For example,
    // rows of (1,7) with 3 and 5 and of (1,8) with 2 give 5 + 2 = 7. Null values are skipped.
    for (const Row &fila : filas) {
        const Report::Value v = Report::Value::fromVariant(fila.value(dias));
        if (v.isNull())
            continue;
        const QPair<QString, QString> clave(fila.value(empresa).toString().trimmed(),
                                            fila.value(codigo).toString().trimmed());
        const Report::Number n = v.toNumber();
        const auto it = porEmpleado.find(clave);
        if (it == porEmpleado.end())
            porEmpleado.insert(clave, n);
        else if (n.compare(*it) > 0)
            *it = n;
    }
    Report::Number total;
    for (const Report::Number &n : std::as_const(porEmpleado))
        total = total.plus(n);
    return total.toString();
}

} // namespace

QStringList itemsMovimientos()
{
    // The inner blanks line the codes up in the list's font.
    return {QStringLiteral("TODOS"), QStringLiteral("A    - Altas"), QStringLiteral("B    - Bajas"),
            QStringLiteral("MS - Modificaciones de Salario"), QStringLiteral("RI  - Reingresos")};
}

QStringList itemsEmpleados()
{
    return {QStringLiteral("TODOS"), QStringLiteral("SINDICALIZADOS"), QStringLiteral("CONFIANZA")};
}

QStringList itemsTiposNomina()
{
    return SessionFormat::listItems(nomina().Obten_QuelvaroTiposNomina());
}

int numeroTipoNomina(const QString &item)
{
    return SessionFormat::itemCode(item);
}

bool cajaSueldoVisible(P::Movimiento movimiento)
{
    return movimiento == P::Movimiento::ModificacionesSalario;
}

Argumentos argumentos(const P &p)
{
    Argumentos a;
    // The enum values are passed through unchanged; `filtros` relies on 1 meaning no filter for
    // both movement and employee kind.
    a.movimiento = static_cast<int>(p.movimiento);
    // The salary-only flag counts only for salary modifications, the one case where the page shows
    // its box; otherwise 0 is sent even if the flag was left set.
    a.soloCambiosSueldo = p.soloCambiosSueldo && cajaSueldoVisible(p.movimiento) ? 1 : 0;
    a.tipoNomina = p.tipoNomina;
    a.empleados = static_cast<int>(p.empleados);
    return a;
}

Gateway::Rows listado(const P &p)
{
    Gateway::RowSetOrQuery r = consulta(p, kPantalla);
    // The failure is copied onto the rows so the caller can tell a refused query from an empty
    // result.
    Gateway::Rows rows(std::move(r.rows));
    if (r.failed())
        rows.setFailure(r.error());
    return rows;
}

QStringList encabezadosListado()
{
    return {QStringLiteral("Fecha "),          QStringLiteral("Código"),
            QStringLiteral("Nombre"),          QStringLiteral("Mov."),
            QStringLiteral("Sueldo"),          QStringLiteral("SDI"),
            QStringLiteral("Sueldo Anterior"), QStringLiteral("Motivo de Baja")};
}

QString textoFecha(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString detalle(const P &p)
{
    // Trimming drops the leading blank of " Del: ".
    return (QStringLiteral(" Del: ") + textoFecha(p.de) + QStringLiteral(" AL: ") + textoFecha(p.a))
        .trimmed();
}

QString plantillaReporte()
{
    return QStringLiteral("HistoricoMovsF.fr3");
}

QString plantillaConAusentismos()
{
    return QStringLiteral("HistoricoMovsFD.fr3");
}

QString plantilla(const P &p)
{
    return p.detalleAusentismos ? plantillaConAusentismos() : plantillaReporte();
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString filtros(const P &p)
{
    static const QStringList movimientos{
        QString(), QStringLiteral("Altas"), QStringLiteral("Bajas"),
        QStringLiteral("Modificaciones de salario"), QStringLiteral("Reingresos")};
    static const QStringList empleados{QString(), QStringLiteral("Sindicalizados"),
                                       QStringLiteral("Confianza")};
    const Argumentos a = argumentos(p);
    QStringList partes;
    // Movement 1 and employee kind 1 point at the empty first entries of the lists above and are
    // left out, as is payroll type 0. For example, type 3 gives "Tipo de nómina: 03 " plus its
    // name, trimmed if the name is empty. Parts are joined by three blanks, so no filters yields
    // an empty string.
    if (a.movimiento != 1) {
        partes.append(
            QStringLiteral("Movimiento: ") + movimientos.value(a.movimiento - 1) +
            (a.soloCambiosSueldo ? QStringLiteral(" (solo cambios de sueldo)") : QString()));
    }
    if (a.tipoNomina != 0) {
        partes.append(QStringLiteral("Tipo de nómina: %1 %2")
                          .arg(a.tipoNomina, 2, 10, QLatin1Char('0'))
                          .arg(SessionFormat::payrollTypeName(a.tipoNomina))
                          .trimmed());
    }
    if (a.empleados != 1)
        partes.append(QStringLiteral("Empleados: ") + empleados.value(a.empleados - 1));
    return partes.join(QStringLiteral("   "));
}

ReportVariables variables(const P &p)
{
    const QString zunt = QStringLiteral("ZUNT");
    // The header uses the employer registration with trimmed blanks; the ZUNT entries carry the
    // period text and both dates, and REPORTE carries the filter line.
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RegPat,
                                        EncabezadoReporte::Blancos::Recortados) +
           ReportVariables{
               {zunt, QStringLiteral("DETALL.Reporte"), EncabezadoReporte::texto(detalle(p))},
               {zunt, QStringLiteral("Inicio"), EncabezadoReporte::texto(textoFecha(p.de))},
               {zunt, QStringLiteral("Cierre"), EncabezadoReporte::texto(textoFecha(p.a))},
               {QStringLiteral("REPORTE"), QStringLiteral("Filtros"),
                EncabezadoReporte::texto(filtros(p))},
           };
}

DiasAusentismo diasAusentismo(const QStringList &columnas, const RowSet &filas)
{
    return {diasPorEmpleado(columnas, filas, QStringLiteral("faltas")),
            diasPorEmpleado(columnas, filas, QStringLiteral("incapacidades"))};
}

ReportVariables variablesAusentismos(const DiasAusentismo &dias)
{
    ReportVariables vars;
    // Only non-empty totals become variables, so a result without the faltas or incapacidades
    // column adds nothing for it.
    if (!dias.faltas.isEmpty())
        vars.append({QStringLiteral("REPORTE"), QStringLiteral("Faltas"), dias.faltas});
    if (!dias.incapacidades.isEmpty())
        vars.append(
            {QStringLiteral("REPORTE"), QStringLiteral("Incapacidades"), dias.incapacidades});
    return vars;
}

bool imprime(const P &p)
{
    const Gateway::RowSetOrQuery r = consulta(p, kReporte);
    // A query the database refused has shown why; it is not "no movements".
    if (r.failed())
        return false;
    // A missing query and an empty one are both reported as "no information" and stop before any
    // report is built.
    if (!r.query || r.query->RecCount() == 0) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    ReportVariables vars = variables(p);
    if (p.detalleAusentismos)
        vars += variablesAusentismos(diasAusentismo(r.query->FieldNames(), r.query->allRows()));
    const bool shown =
        GeneraFastReports(plantilla(p), std::nullopt, ReportSource(r.query.get()), false, vars);
    // The query is closed after the report whether or not it was shown; the caller gets the
    // report's own result.
    r.query->Close();
    return shown;
}

} // namespace HistoricoMovimientosIMSS

/*
 * Computes the labour liability from the folder's parameters and prints it through one of two
 * templates, or writes it to an Excel file. Every public action first checks the calculation date
 * against each chosen company's operating month and stops with a message if any company fails. It
 * then turns the parameters into the procedure's string arguments and runs obtenPasivoLaboral with
 * an order. The query is closed once the report or file has been produced from it.
 */
#include "folders/pasivo/Pasivo.h"
#include "output/report/EncabezadoReporte.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/xls/mdlGeneraExcel.h"

namespace Pasivo {
namespace {

// The compact form the procedures take: 1 June 2023 becomes "20230601".
QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// Yes/no flags as the procedure takes them, "S" or "N".
QString siNo(bool value)
{
    return value ? QStringLiteral("S") : QStringLiteral("N");
}

using Modulos::nomina;

// Checks the date the parameters give; false after showing the message.
bool fechaValida(const ParametrosPasivo &p)
{
    // An empty message means every company passed the date check.
    const QString mensaje = RevisaFechasPasivo(fechaCalculo(p));
    if (mensaje.isEmpty())
        return true;
    MsgStop(mensaje, tituloAtencion());
    return false;
}

// Passes the arguments in the procedure's order. orden chooses the sort, kOrdenCodigo or
// kOrdenCentros.
mdlNomina::Query consulta(const ParametrosPasivo &p, int orden)
{
    const ArgumentosPasivo a = argumentos(p, orden);
    return nomina().obtenPasivoLaboral(a.fecha, a.tipoEmpleado, a.pagarPrimaAntiguedad,
                                       a.pagarVeinteDias, a.pagarIndemizacion, a.dias,
                                       a.tipoSalario, a.orden, a.tiempo);
}

} // namespace

QString plantillaReporte()
{
    return QStringLiteral("pasivoLaboral.fr3");
}

QString plantillaCentros()
{
    return QStringLiteral("pasivoLaboralxCC.fr3");
}

QString archivoExcel()
{
    return QStringLiteral("pasivoLaboral.xls");
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeFechaPrevia()
{
    return QStringLiteral("La fecha seleccionada debe ser mayor o igual al ejercicio y mes de "
                          "operación vigentes.");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

// With Hoy the date is today at each call and otraFecha is ignored.
QDate fechaCalculo(const ParametrosPasivo &p)
{
    return p.fecha == ParametrosPasivo::Fecha::Hoy ? Platform::today() : p.otraFecha;
}

// Example: Otra with 2023-06-01 before today, Confianza, Laboral and mes304 give fecha "20230601",
// tipoEmpleado "1", tipoSalario "4", dias "30.4" and tiempo "A".
ArgumentosPasivo argumentos(const ParametrosPasivo &p, int orden)
{
    ArgumentosPasivo a;
    const QDate fecha = fechaCalculo(p);
    a.fecha = ymd(fecha);
    // The codes do not follow the enum order: Sindicalizados sends "2" and Confianza sends "1".
    switch (p.empleados) {
    case ParametrosPasivo::Empleados::Todos:
        a.tipoEmpleado = QStringLiteral("0");
        break;
    case ParametrosPasivo::Empleados::Sindicalizados:
        a.tipoEmpleado = QStringLiteral("2");
        break;
    case ParametrosPasivo::Empleados::Confianza:
        a.tipoEmpleado = QStringLiteral("1");
        break;
    }
    a.pagarPrimaAntiguedad = siNo(p.primaAntiguedad);
    a.pagarVeinteDias = siNo(p.veinteDias);
    a.pagarIndemizacion = siNo(p.indemnizacion);
    a.dias = p.mes304 ? QStringLiteral("30.4") : QStringLiteral("30");
    switch (p.salario) {
    case ParametrosPasivo::Salario::Sueldo:
        a.tipoSalario = QStringLiteral("1");
        break;
    case ParametrosPasivo::Salario::Integrado:
        a.tipoSalario = QStringLiteral("2");
        break;
    case ParametrosPasivo::Salario::Laboral:
        // The procedure knows no "3".
        a.tipoSalario = QStringLiteral("4");
        break;
    }
    a.orden = orden;
    // A past date is computed on the salaries then in effect.
    a.tiempo = p.fecha == ParametrosPasivo::Fecha::Otra && fecha < Platform::today()
                   ? QStringLiteral("A")
                   : QStringLiteral("F");
    return a;
}

// Rows carry the company in column 0, the operating month in 1, the fiscal year in 3 and an S/N
// verdict in 5. The company is right-aligned in nine characters. Example: three companies, one
// with "N", give the message followed by all three lines.
QString RevisaFechasPasivo(const QDate &fecha)
{
    const RowSet rows = nomina().obtenComparaParaPasivo(ymd(fecha));
    QString lista;
    int fallan = 0;
    for (const Row &row : rows) {
        lista += QStringLiteral("Empresa: ") +
                 QStringLiteral("%1").arg(row.value(0).toString().trimmed(), 9) +
                 QStringLiteral(" Mes operación: ") + row.value(1).toString().trimmed() +
                 QStringLiteral(" Ejercicio: ") + row.value(3).toString().trimmed() +
                 QLatin1Char('\r');
        if (row.value(5).toString().trimmed() == QLatin1String("N"))
            ++fallan;
    }
    // No rows at all also counts as passing, so the date is accepted.
    if (fallan == 0)
        return QString();
    // Every chosen company is listed, those that pass too, so the user sees
    // which operating month each one is in.
    return mensajeFechaPrevia() + QStringLiteral("\r\r") + lista;
}

ReportVariables variablesEncabezado()
{
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RP,
                                        EncabezadoReporte::Blancos::Recortados);
}

// The options are printed in words so the report states how it was computed.
ReportVariables variablesOpciones(const ParametrosPasivo &p)
{
    QString empleados;
    switch (p.empleados) {
    case ParametrosPasivo::Empleados::Todos:
        empleados = QStringLiteral("Todos");
        break;
    case ParametrosPasivo::Empleados::Sindicalizados:
        empleados = QStringLiteral("Sindicalizados");
        break;
    case ParametrosPasivo::Empleados::Confianza:
        empleados = QStringLiteral("Confianza");
        break;
    }
    const auto siNoTexto = [](bool value) {
        return value ? QStringLiteral("Sí") : QStringLiteral("No");
    };
    const QString categoria = QStringLiteral("REPORTE");
    return {
        {categoria, QStringLiteral("Empleados"), EncabezadoReporte::texto(empleados)},
        {categoria, QStringLiteral("Mes"),
         EncabezadoReporte::texto(p.mes304 ? QStringLiteral("30.4") : QStringLiteral("30"))},
        {categoria, QStringLiteral("PrimaAntiguedad"),
         EncabezadoReporte::texto(siNoTexto(p.primaAntiguedad))},
        {categoria, QStringLiteral("VeinteDias"),
         EncabezadoReporte::texto(siNoTexto(p.veinteDias))},
        {categoria, QStringLiteral("Indemnizacion"),
         EncabezadoReporte::texto(siNoTexto(p.indemnizacion))},
    };
}

bool ReportePasivo(const ParametrosPasivo &p, const QString &cPlantilla, int nOrden)
{
    const mdlNomina::Query query = consulta(p, nOrden);
    // A null query shows the no-data message and prints nothing.
    if (!query) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    const bool shown = GeneraFastReports(cPlantilla, std::nullopt, ReportSource(query.get()), false,
                                         variablesEncabezado() + variablesOpciones(p));
    // The query is closed only after GeneraFastReports returns, because the report reads from it
    // while open.
    query->Close();
    return shown;
}

// Both a null query and one with zero rows stop with the no-data message before any file is
// written.
bool GeneraXLS(const TSQLQuery *query, const QString &cArchivo)
{
    if (!query || query->RecCount() == 0) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    return excelDeSesion().GenFileXls(cArchivo, QStringLiteral("Pasivo Laboral"), QString(),
                                      *query);
}

bool imprimeReporte(const ParametrosPasivo &p)
{
    // The && stops at a failed date check, which has already shown its message, so no query runs.
    return fechaValida(p) && ReportePasivo(p, plantillaReporte(), kOrdenCodigo);
}

bool imprimePorCentros(const ParametrosPasivo &p)
{
    return fechaValida(p) && ReportePasivo(p, plantillaCentros(), kOrdenCentros);
}

bool imprimeExcel(const ParametrosPasivo &p, const QString &cArchivo)
{
    if (!fechaValida(p))
        return false;
    const mdlNomina::Query query = consulta(p, kOrdenCodigo);
    const bool written = GeneraXLS(query.get(), cArchivo);
    // The query is closed only if one was returned. The Excel file always uses the order by code.
    if (query)
        query->Close();
    return written;
}

} // namespace Pasivo

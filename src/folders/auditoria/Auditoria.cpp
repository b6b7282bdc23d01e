/*
 * Puts the salary audit folder's actions into effect. It checks the parameters, turns them into
 * the audit procedure's one-letter codes and two-character payroll type, and runs the procedure
 * through nomina(). The rows then go to the screen list, the report presenter or the spreadsheet
 * exporter. Each action calls validos first, so a refusal shows its message and sends no query.
 * The report and the spreadsheet each query afresh and close the query they opened.
 */
#include "folders/auditoria/Auditoria.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "folders/reportes/Reportes.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/report/EncabezadoReporte.h"
#include "output/xls/mdlGeneraExcel.h"

namespace Auditoria {
namespace {

using Modulos::nomina;

// Checks the parameters; false after showing the refusal.
bool validos(const ParametrosAuditoria &p)
{
    const QString mensaje = revisa(p);
    if (mensaje.isEmpty())
        return true;
    MsgStop(mensaje, tituloAtencion());
    return false;
}

// The final flag is false when cargaAuditoriaSueldos loads the screen list and true when
// imprimeReporte prints.
mdlNomina::RowsOrQuery consulta(const ParametrosAuditoria &p, bool reporte)
{
    const ArgumentosAuditoria a = argumentos(p);
    return nomina().obtenAuditoriaDeSueldos(a.sueldo, a.de, a.a, a.activo, a.sindicato, a.ayo,
                                            a.tipoNomina, reporte);
}

// Report dates always use the fixed dd/MM/yyyy form, not the session's date format.
QString fecha(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString plantillaReporte()
{
    return QStringLiteral("listadoAuditoriaDeSueldos.fr3");
}

QString archivoExcel()
{
    return QStringLiteral("AuditoriaSueldos.xls");
}

QString tituloExcel()
{
    return QStringLiteral("Auditoria de Sueldos");
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString mensajeConsultaTerminada()
{
    return QStringLiteral("Consulta Terminada.");
}

QString mensajeSinAyo()
{
    return QStringLiteral("Debe indicar un año a consultar.");
}

QString mensajeSinTipoNomina()
{
    return QStringLiteral("Debe indicar un tipo de nómina.");
}

QStringList encabezados()
{
    return {QStringLiteral("Empresa"),         QStringLiteral("Nombre Empresa"),
            QStringLiteral("Numero Empleado"), QStringLiteral("Nombre"),
            QStringLiteral("Movimiento"),      QStringLiteral("$ Anterior"),
            QStringLiteral("Fecha"),           QStringLiteral("$ Actual")};
}

QStringList itemsAyos()
{
    return Reportes::itemsAyos();
}

// Year text that is not a number becomes year 0.
QStringList itemsTiposNomina(const QString &ayo)
{
    // The list of the reports that take no report number of their own.
    return Reportes::itemsTiposNomina(ayo.trimmed().toInt(), 0);
}

// Any variation other than SDI is sent as "S". Both dates go through unchanged, even when the
// range is reversed.
ArgumentosAuditoria argumentos(const ParametrosAuditoria &p)
{
    using P = ParametrosAuditoria;
    ArgumentosAuditoria a;
    a.sueldo = p.variacion == P::Variacion::SDI ? QStringLiteral("I") : QStringLiteral("S");
    a.de = p.de;
    a.a = p.a;
    switch (p.trabajador) {
    case P::Trabajador::Activo:
        a.activo = QStringLiteral("S");
        break;
    case P::Trabajador::Baja:
        a.activo = QStringLiteral("N");
        break;
    case P::Trabajador::Todos:
        a.activo = QStringLiteral("T");
        break;
    }
    switch (p.tipo) {
    case P::Tipo::Sindicalizado:
        a.sindicato = QStringLiteral("S");
        break;
    case P::Tipo::Confianza:
        a.sindicato = QStringLiteral("C");
        break;
    case P::Tipo::Todos:
        a.sindicato = QStringLiteral("T");
        break;
    }
    a.ayo = p.ayo;
    // Only the leading code of the chosen item is sent: an item such as "01 …" is sent as "01".
    a.tipoNomina = p.tipoNomina.left(2);
    return a;
}

// The year is checked before the payroll type, so when both are blank only the year message comes
// back. Text made only of blanks counts as blank.
QString revisa(const ParametrosAuditoria &p)
{
    if (p.ayo.trimmed().isEmpty())
        return mensajeSinAyo();
    if (p.tipoNomina.trimmed().isEmpty())
        return mensajeSinTipoNomina();
    return QString();
}

Consulta cargaAuditoriaSueldos(const ParametrosAuditoria &p)
{
    // Starts with realizada false and no rows, which is what a refused request returns.
    Consulta c;
    if (!validos(p))
        return c;
    mdlNomina::RowsOrQuery r = consulta(p, false);
    c.filas = std::move(r.rows);
    // Success depends only on whether the query failed, so a query that returns no rows still
    // counts as realizada.
    c.realizada = !r.failed();
    return c;
}

ReportVariables variables(const ParametrosAuditoria &p)
{
    using P = ParametrosAuditoria;
    const QString variacion = p.variacion == P::Variacion::SDI
                                  ? QStringLiteral("SDI (Salario Diario Integrado)")
                                  : QStringLiteral("Sueldo");
    const QString trabajador = p.trabajador == P::Trabajador::Activo ? QStringLiteral("Activo")
                               : p.trabajador == P::Trabajador::Baja ? QStringLiteral("Baja")
                                                                     : QStringLiteral("Todos");
    const QString tipo = p.tipo == P::Tipo::Sindicalizado ? QStringLiteral("Sindicalizado")
                         : p.tipo == P::Tipo::Confianza   ? QStringLiteral("Confianza")
                                                          : QStringLiteral("Todos");
    const QString categoria = QStringLiteral("REPORTE");
    // The session header variables come first, then the five REPORTE filter entries. TipoNomina
    // shows the whole trimmed item text, not the two-character code that argumentos sends.
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RP,
                                        EncabezadoReporte::Blancos::Recortados) +
           ReportVariables{
               {categoria, QStringLiteral("Variacion"), EncabezadoReporte::texto(variacion)},
               {categoria, QStringLiteral("Fechas"),
                EncabezadoReporte::texto(
                    QStringLiteral("Del %1 al %2").arg(fecha(p.de), fecha(p.a)))},
               {categoria, QStringLiteral("Trabajador"), EncabezadoReporte::texto(trabajador)},
               {categoria, QStringLiteral("TipoTrabajador"), EncabezadoReporte::texto(tipo)},
               {categoria, QStringLiteral("TipoNomina"),
                EncabezadoReporte::texto(p.tipoNomina.trimmed())},
           };
}

bool imprimeReporte(const ParametrosAuditoria &p)
{
    if (!validos(p))
        return false;
    mdlNomina::RowsOrQuery r = consulta(p, true);
    // No query and no failure means there were no rows, so the no-data message is shown. On a
    // failure this function shows nothing itself and just returns false.
    if (!r.query) {
        if (!r.failed())
            MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    // Rewinds the query so the report reads from its first row.
    r.query->GoTop();
    const bool shown = GeneraFastReports(plantillaReporte(), std::nullopt,
                                         ReportSource(r.query.get()), false, variables(p));
    // The query is closed whether or not the report was shown.
    r.query->Close();
    return shown;
}

bool GeneraXLS(const TSQLQuery *query, const QString &cArchivo)
{
    // A missing query and an empty one are treated alike: the message is shown and no file is
    // written.
    if (!query || query->RecCount() == 0) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    return excelDeSesion().GenFileXls(cArchivo, tituloExcel(), QString(), *query);
}

bool imprimeExcel(const ParametrosAuditoria &p, const QString &cArchivo)
{
    if (!validos(p))
        return false;
    const ArgumentosAuditoria a = argumentos(p);
    const mdlNomina::Query query = nomina().obtenAuditoriaDeSueldosXLS(
        a.sueldo, a.de, a.a, a.activo, a.sindicato, a.ayo, a.tipoNomina, true);
    // A failed query returns false here without a message of its own.
    if (query.failed())
        return false;
    const bool written = GeneraXLS(query.get(), cArchivo);
    // The query can be empty without having failed, so it is checked before Close.
    if (query)
        query->Close();
    return written;
}

} // namespace Auditoria

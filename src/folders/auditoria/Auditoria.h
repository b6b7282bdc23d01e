#pragma once

#include "core/RowSet.h"
#include "folders/auditoria/ParametrosAuditoria.h"
#include "output/report/GeneraFastReports.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TSQLQuery;

// The salary audit folder without its page: the year and payroll-type lists,
// the arguments of the audit procedure derived from the parameters, the list
// for the screen, the printed audit and its spreadsheet. The page and
// quelvaro-cli call the same functions; messages go through the message sink,
// reports through the report presenter, spreadsheets through the session's
// exporter.
namespace Auditoria {

QString plantillaReporte(); // "listadoAuditoriaDeSueldos.fr3"
QString archivoExcel();     // "AuditoriaSueldos.xls", in the working folder
QString tituloExcel();      // "Auditoria de Sueldos"

// Messages: the refusals and "no rows" in the stop box titled tituloAtencion(),
// the end of a query in an information box.
QString tituloAtencion();           // "Atención!!!"
QString mensajeSinDatos();          // no rows for the report or the spreadsheet
QString mensajeConsultaTerminada(); // "Consulta Terminada."
QString mensajeSinAyo();            // "Debe indicar un año a consultar."
QString mensajeSinTipoNomina();     // "Debe indicar un tipo de nómina."

// The screen list's columns, by position in the audit's rows.
enum Columna {
    ColEmpresa,
    ColNombreEmpresa,
    ColCodigo,
    ColNombre,
    ColMovimiento,
    ColAnterior,
    ColFecha,
    ColActual,
    NumColumnas
};
// Their headings: "Empresa" … "$ Actual". The date column is headed "Fecha":
// it shows the session's date format, whichever it is at the moment.
QStringList encabezados();

// The lists as the page fills them: the years (trimmed, the latest first) and
// the payroll types of a year (the first column filled to 48 characters, or
// the single "00 No hay informacion").
QStringList itemsAyos();
QStringList itemsTiposNomina(const QString &ayo);

// The arguments of mdlNomina::obtenAuditoriaDeSueldos, in its order (the
// report flag aside).
struct ArgumentosAuditoria
{
    QString sueldo; // "S" salary, "I" integrated daily salary
    QDate de;
    QDate a;            // as chosen: a range that ends before it starts is sent so
    QString activo;     // "S" active, "N" left, "T" all
    QString sindicato;  // "S" unionised, "C" trusted staff, "T" all
    QString ayo;        // the year item's text
    QString tipoNomina; // the payroll-type item's first two characters ("01", "00")

    bool operator==(const ArgumentosAuditoria &) const = default;
};
ArgumentosAuditoria argumentos(const ParametrosAuditoria &p);

// Empty when the audit can be asked for; otherwise the message that refuses
// it (an empty year list, or no payroll type), and nothing is sent.
QString revisa(const ParametrosAuditoria &p);

// The audit rows for the screen. realizada is false when the parameters were
// refused (message shown) or the query failed (the connection showed why):
// the list is emptied all the same.
struct Consulta
{
    RowSet filas;
    bool realizada = false;
};
// "Consultar Datos" puts the rows on screen, then shows "Consulta Terminada."
// when realizada (no rows included), never after a refusal or a failure.
Consulta cargaAuditoriaSueldos(const ParametrosAuditoria &p);

// The template's variables: the session header (ZUNT "Nombre.Empresa",
// "RFC.Empresa", "RP.Empresa") and the filters in words (REPORTE "Variacion",
// "Fechas", "Trabajador", "TipoTrabajador", "TipoNomina").
ReportVariables variables(const ParametrosAuditoria &p);

// "Imprimir Reporte": queries the audit afresh and previews it; the no-data
// message without rows. True when the report was shown.
bool imprimeReporte(const ParametrosAuditoria &p);

// Writes every row and column of the query to a one-sheet .xls titled
// tituloExcel() and opens it; the no-data message (and no file) without rows.
bool GeneraXLS(const TSQLQuery *query, const QString &cArchivo);
// "Generar en XLS".
bool imprimeExcel(const ParametrosAuditoria &p, const QString &cArchivo = archivoExcel());

} // namespace Auditoria

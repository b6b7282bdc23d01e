#pragma once

#include "core/RowSet.h"
#include "folders/incidencias/ParametrosIncidencias.h"
#include "output/report/GeneraFastReports.h"

#include <QString>
#include <QStringList>

// The incident history folder without its page: the year and concept lists,
// the two arguments derived from the parameters, the list for the screen and
// the printed list. The page and quelvaro-cli call the same functions;
// messages go through the message sink, reports through the report presenter.
namespace Incidencias {

QString plantillaReporte(); // "listadoIncidencias.fr3"

// Messages: the refusals and "no rows" in the stop box titled tituloAtencion(),
// the end of a query in an information box.
QString tituloAtencion();           // "Atención!!!"
QString mensajeSinDatos();          // no rows for the report
QString mensajeConsultaTerminada(); // "Consulta Terminada."
QString mensajeSinAyo();            // "Debe indicar un año a consultar."
QString mensajeSinConcepto();       // "Debe indicar un concepto a consultar."

// The screen list's columns, by position in the incident rows.
enum Columna {
    ColEmpresa,
    ColNombreEmpresa,
    ColCodigo,
    ColNombre,
    ColMes,
    ColPeriodo,
    ColAyo,
    ColFechaInicio,
    ColConcepto,
    ColDescripcion,
    ColJustificacion,
    NumColumnas
};
// Their headings: "Empresa" … "Justificar".
QStringList encabezados();

// A list item: the number right-aligned in five characters (" 2024", "  108").
QString item(const QVariant &numero);
// The lists as the page fills them, in the database's order.
QStringList itemsConceptos();
QStringList itemsAyos();

// The year and concept arguments: "0" when the box "Todos los años" / "Todas
// las Incidencias" is ticked (the list is then ignored), otherwise the list
// item's text as it is, blanks included.
struct ArgumentosIncidencias
{
    QString years;
    QString concepto;

    bool operator==(const ArgumentosIncidencias &) const = default;
};
ArgumentosIncidencias argumentos(const ParametrosIncidencias &p);

// Empty when the list can be asked for; otherwise the message that refuses it
// (an empty year or concept list whose box is not ticked), and nothing is sent.
QString revisa(const ParametrosIncidencias &p);

// The incident rows for the screen. realizada is false when the parameters
// were refused (message shown) or the query failed (the connection showed
// why): the list is emptied all the same. "Consultar Datos" shows "Consulta
// Terminada." only when realizada.
struct Consulta
{
    RowSet filas;
    bool realizada = false;
};
Consulta CargaIncidencias(const ParametrosIncidencias &p);

// The template's variables, all ZUNT: the session header ("Nombre.Empresa",
// "RFC.Empresa", "RP.Empresa"), "Years" and "Concepto" ('Todos' for "0",
// otherwise the argument, blanks included).
ReportVariables variables(const ParametrosIncidencias &p);

// "Imprimir Reporte": queries the incidents afresh and previews them; the
// no-data message without rows. True when the report was shown.
bool imprimeReporte(const ParametrosIncidencias &p);

} // namespace Incidencias

#pragma once

#include "folders/reportes/ParametrosReportes.h"
#include "output/report/GeneraFastReports.h"
#include "output/xls/XlsxWorkbook.h"

#include <QList>
#include <QString>
#include <QStringList>

// The payroll reports folder without its page: the twelve reports, which
// controls each one shows, enables and fills (one table the page and the
// command line share), the values read from the lists, the texts that
// describe the chosen filters, each report's gateway call and its output.
// Messages go through the message sink, reports through the report
// presenter, spreadsheets through the session's exporter.
namespace Reportes {

constexpr int kReportes = 12;

// The list's items, "01 Ausentismos e Incapacidades" … "12 Detallado de Conceptos".
QStringList nombresReportes();

// --- which controls each report uses ------------------------------------------------------

enum class Estado {
    Habilitado,    // shown and enabled
    Deshabilitado, // shown, disabled
    Oculto,        // hidden and disabled
    Igual,         // left as the previous report left it
};

// "Tipo de Reporte" also changes its choice for some reports.
enum class TipoReporteFijo { Ninguno, General, PorDepartamentos };

enum class Lista { Ayos, TiposNomina, Periodos, Meses };

struct Controles
{
    Estado tipoReporte;
    TipoReporteFijo fija;
    Estado ayo;
    Estado tipoNomina;
    Estado periodo;
    Estado mes;
    QList<Lista> listas; // filled in this order
    Estado nominas;
    bool fechas;         // "Fechas:" shown
    bool detallePeriodo; // "Detalle por periodo" shown
    bool segundoPeriodo; // the second period list shown
    bool activo;         // "Activo:" and its list shown
    bool ambosPeriodos;  // both period lists enabled

    bool operator==(const Controles &) const = default;
};

// The row of report n (1 to 12); n outside that range has no row.
const Controles &controles(int n);
bool reporteValido(int n);

// --- values of the lists ------------------------------------------------------------------

// The number in an item's first two characters ("03 Quincenal" 3, "00 No hay informacion" 0).
int numeroLista(const QString &item);
// The number at the start of an item (report 11's periods: "115 …" 115).
int numeroInicial(const QString &item);
// An item of the payroll-type and period lists: the first column filled to 48 characters.
QString itemLista(const QString &primeraColumna);
// The single item of an empty payroll-type or period list.
QString itemSinDatos(); // "00 No hay informacion"

// The lists' items as the gateway fills them for report n: years and months
// trimmed; payroll types and periods filled to 48 characters, or the single
// itemSinDatos() when there are none.
QStringList itemsAyos();
QStringList itemsTiposNomina(int ayo, int n);
QStringList itemsPeriodos(int tipoNomina, int ayo, int n);
QStringList itemsMeses(int ayo);

// --- arguments ------------------------------------------------------------------------------

// The payroll kinds the gateway receives ("ORD", "AGI"), after "Todas" gives
// way to any other checked box; empty when nothing is checked.
QStringList nominas(const ParametrosReportes &p);
// The parameters as printing leaves the boxes: "Todas" unchecked when another is.
ParametrosReportes CheckBoxes(ParametrosReportes p);

// P0: 0 by month or with all periods, otherwise the chosen period.
int periodoCero(const ParametrosReportes &p);
// M0: the month by month, otherwise empty.
QString mesCero(const ParametrosReportes &p);
// Report 11's first and second period.
int primerPeriodo15x11(const ParametrosReportes &p);
int segundoPeriodo15x11(const ParametrosReportes &p);
// Report 11's kind: "P" detail by period, "C" by department, "E" general.
QString tipo15x11(const ParametrosReportes &p);

// The line describing the chosen filters for report n (empty for report 6).
QString detalle(const ParametrosReportes &p);

// --- outputs ----------------------------------------------------------------------------------

// The template of a previewed report (empty for the spreadsheets 6, 9 and 11).
QString plantilla(const ParametrosReportes &p);
QString archivoSabana();      // "TotPerDed.xlsx"
QString archivoComparativo(); // "quelvaroComparativo.xls"
QString archivo15x11();       // "PatronNomina15x11.xls"
QString tituloComparativo();  // "COMPARATIVO NOMINAL ACTUAL-ANTERIOR"
QString tituloSabana();       // "TOTAL DE PERCEPCIONES-DEDUCCIONES POR CC"
QString titulo15x11();        // "REPORTE DE NOMINA 15X11"

// Messages, in the stop box titled tituloAtencion().
QString tituloAtencion();    // "Atención!!!"
QString mensajeSinNominas(); // "Debe seleccionar las nominas a imprimir."
QString mensajeRango();      // "El rango de periodos es incorrecto."
QString mensajeSinDatos();   // no rows
QString mensajeCargando();   // the busy notice

// Whether the report needs at least one payroll kind (2, 6, 11 and 12).
bool requiereNominas(int n);
// Empty when the report can be asked for; otherwise the message that refuses it.
QString revisa(const ParametrosReportes &p);

// The template's variables: the session header (REG_PAT), DETALL.Reporte and TipoReporte.
ReportVariables variables(const ParametrosReportes &p);

// Report 6's messages: the question before an existing workbook in the
// working folder is replaced, the answer "no", the workbook written (the
// page says it), and a workbook that could not be written (the earlier file
// stays as it was).
QString preguntaReemplazo(); // "Ya existe el reporte, desea reemplazarlo?"
QString mensajeCancelado();  // "Proceso Cancelado"
QString mensajeLibroEscrito(const QString &archivo);
QString mensajeSinLibro(const QString &archivo, const QString &motivo);

// "Imprimir Reporte": checks, asks the gateway and produces the chosen
// report; every refusal and "no rows" shows its message. True when produced.
// A spreadsheet goes to cArchivo, or (empty) to its own name in the working
// folder; report 6 then asks before replacing an existing workbook, and
// tells avance as it writes the rows (the page's progress window).
bool imprime(const ParametrosReportes &p, const QString &cArchivo = QString(),
             const XlsxWorkbook::Advance &avance = {});

} // namespace Reportes

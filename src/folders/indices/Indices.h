#pragma once

#include "core/RowSet.h"
#include "folders/indices/ParametrosIndices.h"
#include "output/report/GeneraFastReports.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The statistical-indices folder and its indicator dialogs without their
// windows: the years, the year's table of 23 indicators per month, its print,
// the chart of one column in the kind stored for the company, the five
// breakdowns of a month (occupation, age, cost centre, salary level, leaving
// reason) with their prints, and the stored chart kind. The page, the dialogs
// and quelvaro-cli call the same functions; messages go through the message
// sink, reports through the report presenter.
namespace Indices {

// --- texts --------------------------------------------------------------------------------

QString tituloAtencion();        // "Atención!!!"
QString mensajeSinDatos();       // no rows for a report
QString mensajeSinTipoGrafica(); // no chart kind stored, under tituloTipoGrafica()
QString tituloTipoGrafica();     // "Tipo de grafica incorrecto"
QString mensajeColumnaMes();     // the month column cannot be charted
QString mensajeTipoGuardado();   // "Tipo de gráfica guardado."
QString mensajeSinAyo();         // no year to show: nothing is asked of the database
QString mensajeSinMes();         // the year has no month to break down

// The templates, as the folder names them; the bridge finds them in FReports/.
QString plantillaRelacion(); // the year's table, and the cost centres of a month
QString plantillaGrafica();  // the chart of one column

// The headings of the browse's 23 columns, in order (tag = position).
QStringList encabezados();

// --- the year -----------------------------------------------------------------------------

// The operating years of the chosen companies, newest first ("2024", "2023", …).
QStringList ayos();
// The year's rows for the browse (23 columns and the chart's three); none for an empty year.
RowSet indicadores(const QString &year);

// The kind of chart stored for the session's company (1 pie, 2 lines, 3 bars,
// 4 points) as stored; null when none was stored.
QVariant tipoGrafica();

// The header of the folder's prints: the company name trimmed, then as
// stored, the RFC and the employer registration (ZUNT). Every print of the
// folder and its dialogs also says what it is of ("Titulo.Reporte" of ZUNT: the
// year, or the dialog's title line), so that a printed page names its month.
ReportVariables variablesRelacion();

// "Imprimir Relación": the year's table. True when it was shown.
bool imprimeRelacion(const ParametrosIndices &p);
// "Graficar Columna": the chart of the selected column in the stored kind; a
// missing kind is refused before the column is looked at, the month column
// before anything is queried.
bool graficaColumna(const ParametrosIndices &p);

// --- the dialogs --------------------------------------------------------------------------

enum class Dialogo { Ocupacion, Edades, Centros, NivelSalarial, Motivos };

// Whether the breakdown is of one month (every one but the ages).
bool usaMes(Dialogo d);
// The dialog's title line for the month text of the chosen row and the year.
QString titulo(Dialogo d, const QString &mes, const QString &year);
// The dialog's rows for its browse; none without a month where one applies.
RowSet filas(Dialogo d, const QString &mes, const QString &year);
// The dialog's template ("IndicadoresOcupacion.fr3", …; the cost centres print
// through plantillaRelacion()).
QString plantilla(Dialogo d);
// "Imprimir Relación" of a dialog; columna is the cost-centre browse's selected
// tag (only the cost centres use it). True when the report was shown.
bool imprime(Dialogo d, const QString &mes, const QString &year, int columna = 1);

// "Aceptar" of the chart-kind dialog: stores the kind for the session's
// company; "Tipo de gráfica guardado." only when it was stored. True then.
bool guardaTipoGrafica(int tipo);

} // namespace Indices

#pragma once

#include "core/RowSet.h"
#include "folders/movimientosimss/ParametrosHistoricoMovimientosIMSS.h"
#include "gateway/Gateway.h"
#include "output/report/GeneraFastReports.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The IMSS movement history without its page: the lists' items, the arguments
// of the movements procedure derived from the parameters, the list on screen
// and the report with or without the absences. The page and quelvaro-cli call
// the same functions; messages go through the message sink, reports through
// the report presenter.
namespace HistoricoMovimientosIMSS {

using P = ParametrosHistoricoMovimientosIMSS;

// The items of cmbMovimientos and oCombobox2, in the order of their numbers.
QStringList itemsMovimientos(); // "TODOS", "A    - Altas", … "RI  - Reingresos"
QStringList itemsEmpleados();   // "TODOS", "SINDICALIZADOS", "CONFIANZA"
// The payroll types of the chosen companies as the list shows them ("01 Semanal"),
// or the single "00 No hay informacion".
QStringList itemsTiposNomina();
// The number in an item's first two characters.
int numeroTipoNomina(const QString &item);

// Whether "Solo incluir cambios de sueldo" is shown for the movement: only with
// the salary modifications. Whenever it is hidden it is also unticked.
bool cajaSueldoVisible(P::Movimiento movimiento);

// The five arguments besides the dates and the result kind, as the procedure
// takes them. The flag counts only while its box can be shown: a box hidden and
// unticked by the choice of another movement sends 0.
struct Argumentos
{
    int movimiento = 1;
    int soloCambiosSueldo = 0;
    int tipoNomina = 0;
    int empleados = 1;

    bool operator==(const Argumentos &) const = default;
};
Argumentos argumentos(const P &p);

constexpr int kPantalla = 1; // result kind: the rows
constexpr int kReporte = 2;  // result kind: the query

// The movements as the list shows them (columns: date, code, name, movement,
// salary, SDI, previous salary, termination reason, then the rest of the
// procedure's columns); failed() when the database refused.
Gateway::Rows listado(const P &p);

// The grid's headings and those of the list written as CSV.
QStringList encabezadosListado();

// A date as the report prints it: 05/03/2015.
QString textoFecha(const QDate &fecha);
// "Del: 05/03/2015 AL: 31/03/2015".
QString detalle(const P &p);

QString plantillaReporte();        // "HistoricoMovsF.fr3"
QString plantillaConAusentismos(); // "HistoricoMovsFD.fr3"
QString plantilla(const P &p);

QString tituloAtencion();  // "Atención!!!"
QString mensajeSinDatos(); // no movements to print

// The report's variables: the session header trimmed (REG_PAT), DETALL.Reporte,
// Inicio and Cierre, all ZUNT; then REPORTE."Filtros", the filters in words,
// so that a partial listing is never read as the whole.
ReportVariables variables(const P &p);
// "Movimiento: Altas   Tipo de nómina: 01   Empleados: Confianza"; empty with
// every filter at "all".
QString filtros(const P &p);

// The days of absence and of sick leave in the period, as the summary of the
// report with the absences prints them. The procedure gives an employee's days
// on each of her movements, and the movements come by date, hers not together:
// each employee (company and code) counts once, with the most her rows give, so
// that a server that gives the days on one row only adds up the same. As
// numbers of the templates ("172"); empty when the rows lack the column.
struct DiasAusentismo
{
    QString faltas;
    QString incapacidades;

    bool operator==(const DiasAusentismo &) const = default;
};
DiasAusentismo diasAusentismo(const QStringList &columnas, const RowSet &filas);
// REPORTE "Faltas" and "Incapacidades" for the summary (none left empty).
ReportVariables variablesAusentismos(const DiasAusentismo &dias);

// "Imprimir Reporte": asks for the movements and previews them through the
// template; the no-data message when there are none. A failed query has shown
// its own message and prints nothing. True when the report was shown.
bool imprime(const P &p);

} // namespace HistoricoMovimientosIMSS

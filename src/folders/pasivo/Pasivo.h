#pragma once

#include "folders/pasivo/ParametrosPasivo.h"
#include "output/report/GeneraFastReports.h"

#include <QDate>
#include <QString>

class TSQLQuery;

// The labour liability folder without its page: the arguments of the
// liability procedure derived from the parameters, the date check against the
// operating month of every chosen company, and the three outputs (the report
// by employee code, the report by cost centre, the spreadsheet). The page and
// quelvaro-cli call the same functions; messages go through the message sink,
// reports through the report presenter, "today" comes from Platform::today().
namespace Pasivo {

// The templates in FReports/ and the spreadsheet written in the working folder.
QString plantillaReporte(); // "pasivoLaboral.fr3"
QString plantillaCentros(); // "pasivoLaboralxCC.fr3"
QString archivoExcel();     // "pasivoLaboral.xls"

// The order the procedure sorts by: employee code, or cost centre first.
constexpr int kOrdenCodigo = 1;
constexpr int kOrdenCentros = 2;

// Messages, in the stop box titled tituloAtencion().
QString tituloAtencion();     // "Atención!!!"
QString mensajeFechaPrevia(); // the first line of RevisaFechasPasivo's text
QString mensajeSinDatos();    // no liability rows

// The nine arguments of mdlNomina::obtenPasivoLaboral, in its order.
struct ArgumentosPasivo
{
    QString fecha;                // yyyymmdd
    QString tipoEmpleado;         // "0" all, "2" unionised, "1" trusted staff
    QString pagarPrimaAntiguedad; // "S" / "N"
    QString pagarVeinteDias;      // "S" / "N"
    QString pagarIndemizacion;    // "S" / "N"
    QString dias;                 // "30.4" / "30"
    QString tipoSalario;          // "1" wage, "2" integrated, "4" labour salary
    int orden = kOrdenCodigo;
    QString tiempo; // "A" a date before today, "F" today or later

    bool operator==(const ArgumentosPasivo &) const = default;
};

// Today with "Calcular a la fecha de hoy", otherwise the picker's date.
QDate fechaCalculo(const ParametrosPasivo &p);
ArgumentosPasivo argumentos(const ParametrosPasivo &p, int orden);

// Empty when the date reaches the operating year and month of every chosen
// company; otherwise the message that lists every chosen company with its
// operating month and year (lines ended by carriage returns).
QString RevisaFechasPasivo(const QDate &fecha);

// Queries the liability and previews it through the template; the no-data
// message when there are no rows. True when the report was shown.
bool ReportePasivo(const ParametrosPasivo &p, const QString &cPlantilla, int nOrden);

// Writes every row and column of the liability to a one-sheet .xls and opens
// it; the no-data message (and no file) without rows. True when written.
bool GeneraXLS(const TSQLQuery *query, const QString &cArchivo);

// The session's report header ("Nombre.Empresa", "RFC.Empresa", "RP.Empresa"
// of ZUNT) as the templates print it; a slot the session does not hold is
// left to the template's default.
ReportVariables variablesEncabezado();

// The options that change the figures, as words of the page header (REPORTE
// variables "Empleados", "Mes", "PrimaAntiguedad", "VeinteDias",
// "Indemnizacion"), so that a partial liability is never read as the whole;
// the salary basis comes with the rows.
ReportVariables variablesOpciones(const ParametrosPasivo &p);

// The three buttons: check the date, then produce the output. True when it
// was produced; otherwise its message has been shown.
bool imprimeReporte(const ParametrosPasivo &p);    // "Imprimir Reporte"
bool imprimePorCentros(const ParametrosPasivo &p); // "Imprimir Por Centro de Costos"
bool imprimeExcel(const ParametrosPasivo &p,
                  const QString &cArchivo = archivoExcel()); // "Imprimir en Excel"

} // namespace Pasivo

#pragma once

#include "folders/excedentes/ParametrosExcedentesIMSS.h"
#include "output/report/GeneraFastReports.h"

#include <QDate>
#include <QString>

// The IMSS excess folder without its page: the date check, the calculation the
// database makes from the settlement, and the report of the excess or the
// report that says there is none. The page and quelvaro-cli call the same
// functions; messages go through the message sink, reports through the report
// presenter.
namespace ExcedentesIMSS {

QString plantillaReporte();       // "excedentesIMSS.fr3"
QString plantillaSinExcedentes(); // "noExcedentesIMSS.fr3", which reads no data set

// "El rango de fechas no puede pertenecer a años distintos.", shown with MsgInfo.
QString mensajeAnios();

// Empty when the two dates may be asked for (the same year, in either order);
// otherwise the message that refuses them.
QString revisa(const ParametrosExcedentesIMSS &p);

// A date as the report prints it: the day right-aligned in three, " / ", the
// month's name, " / ", the year right-aligned in five ("  5 / Marzo /  2024").
QString textoFecha(const QDate &fecha);

// The report's variables, all ZUNT: the session header as stored (RP), then
// "FechaDe" and "FechaA".
ReportVariables variables(const ParametrosExcedentesIMSS &p);

// What a press of "Imprimir" came to.
enum class Resultado {
    Rechazado,     // the dates were refused; nothing was asked
    Fallo,         // the database failed; its message was shown, nothing printed
    SinExcedentes, // the "no excess" report was shown
    Excedentes,    // the excess report was shown
    Cancelado,     // the report could not be shown (its template, the presenter)
};

// "Imprimir": checks the dates, asks for the excess of the chosen companies and
// shows the report that fits.
Resultado imprime(const ParametrosExcedentesIMSS &p);

} // namespace ExcedentesIMSS

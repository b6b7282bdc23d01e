#pragma once

#include "core/RowSet.h"
#include "folders/horas/ParametrosHorasLaboradas.h"
#include "output/report/GeneraFastReports.h"

#include <QString>
#include <QStringList>

// The worked-hours folder without its page: the enable rules of its
// controls, the template each combination prints, the ten arguments of the
// worked-hours procedure, the parameter check and the print. The page and
// quelvaro-cli call the same functions; messages go through the message sink,
// reports through the report presenter.
namespace HorasLaboradas {

using P = ParametrosHorasLaboradas;

// chkDesglozado after a "Reporte por" radio is chosen: off with "Horario" and
// "Por Horario y Centro de Costos", on with "Por Centro de Costos", as it was
// with "Por Puesto".
bool desglozadoHabilitado(P::ReportePor reportePor, bool actual);
// The group "Ordenado por" is usable only with "Detalle"; its choice is sent
// all the same.
bool ordenHabilitado(P::Imprimir imprimir);

// The template in FReports/ for the print kind and the grouping.
QString plantilla(P::Imprimir imprimir, P::ReportePor reportePor);
inline QString plantilla(const P &p)
{
    return plantilla(p.imprimir, p.reportePor);
}
// All twelve, for installing and checking them.
QStringList plantillas();

// The lists of the page, filled as the receipts folder fills its own; the two
// period lists sorted as text ("1", "10", "11", …, "2"), as the page's sorted
// lists show them.
QStringList ayos();
QStringList tiposNomina(const QString &ayo);
QStringList periodos(const QString &ayo, const QString &tipoNomina);
// The page as it opens: the first item of each list, both periods the first.
ParametrosHorasLaboradas filtroInicial();

// The ten arguments of mdlNomina::obtenHorasLaboradas, in its order.
struct Argumentos
{
    QString tipoNomina; // the first two characters of the type item
    QString periodo1;   // the period items as they stand
    QString periodo2;
    QString ayo;
    QString orden1;   // print kind "1" to "3"
    QString orden2;   // order "1" to "6"
    QString detalle;  // "S" with "Detalle"
    QString manoObra; // always "N"
    QString centros;  // always empty: every cost centre
    QString salto;    // always empty

    bool operator==(const Argumentos &) const = default;
};
Argumentos argumentos(const P &p);

// Messages: the checks in info boxes under the program's title, no data in a
// stop box under tituloAtencion().
QString tituloAtencion();    // "Atención!!!"
QString mensajeSinAyo();     // "Debe indicar un año a consultar."
QString mensajeSinTipo();    // "Debe indicar un tipo de nómina."
QString mensajeSinPeriodo(); // "Debe indicar un periodo de inicio."
QString mensajeSinDatos();   // no rows

// The first failing check's message, empty when the parameters can be sent.
QString revisa(const P &p);

// The columns the report's groups break on, in order: the company, then the
// grouping's keys (and the department with "Total Por Departamento").
QStringList columnasGrupo(P::Imprimir imprimir, P::ReportePor reportePor);

// The procedure's rows as the report reads them: stably sorted by the
// grouping's columns, so that each group prints once, the chosen order kept
// inside it. The totals come one line per cost centre, department and position
// of each group, in that order: rows the server splits by what the line does
// not show (the timetable, the kind of labour) are added up into one.
struct Lista
{
    QStringList columnas;
    RowSet filas;
    bool fallo = false; // the query failed (its message was shown)
};
Lista lista(const P &p);

// The session's header ("Nombre.Empresa", "RFC.Empresa", "RP.Empresa" of
// ZUNT, as held) and the filter the figures are for (REPORTE "Ayo",
// "TipoNomina", "PeriodoDe", "PeriodoA", "Orden"), so that a printed page
// says which periods it adds up.
ReportVariables variables(const P &p);
// The name of the order as the page shows it ("Código", …).
QString nombreOrden(P::Orden orden);

// "Imprimir Reporte": check, query, print. True when the report was shown;
// otherwise its message has been shown.
bool imprimeReporte(const P &p);

} // namespace HorasLaboradas

#pragma once

#include "core/RowSet.h"
#include "folders/ejecutivo/ParametrosInformeEjecutivoNomina.h"
#include "output/report/GeneraFastReports.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// The executive payroll summary without its page: the operating month, the
// figures of each section for that month (and the two months before it for
// the payments), each section's year as a report and the whole summary as one
// report of five data sets. The page and quelvaro-cli call the same
// functions; messages go through the message sink, reports through the report
// presenter.
namespace InformeEjecutivoNomina {

using Seccion = ParametrosInformeEjecutivoNomina::Seccion;

// The section's name as the display and the section report send it
// ("Mopers", "Integracion", "PagosyDescuentos", "Trabajadores", "Variables").
QString nombreSeccion(Seccion seccion);
// The name the whole summary sends: "PagosYDescuentos" for the payments.
QString nombreSeccionResumen(Seccion seccion);
// "listadoInformeEjecutivo" + the section + ".fr3"; the whole summary
// "listadoInformeEjecutivoNomina.fr3".
QString plantilla(Seccion seccion);

QString tituloAtencion();  // "Atención!!!"
QString mensajeSinDatos(); // no rows for a section report
// The operating month could not be read: nothing can be queried.
QString mensajeSinPeriodo();

// 1 "Enero" … 12 "Diciembre"; any other number gives an empty text.
QString ObtenNombreMes(int mes);
// The month offset months (−1 or −2) from mes, and its year: the months before
// January and February fall in the year before.
int obtenMes(int mes, int offset);
int obtenYear(int year, int mes, int offset);

struct Periodo
{
    int year = 0;
    int mes = 0;
    bool operator==(const Periodo &) const = default;
};

// The operating month of the chosen companies; nullopt when the database gives none.
std::optional<Periodo> CargaMes();
// The parameters' period, or the operating month for a year or month of 0;
// nullopt (after the message) when neither is known.
std::optional<Periodo> periodo(const ParametrosInformeEjecutivoNomina &p);

// What the page shows, first row of each section by column position; values
// as the database gives them (0 where a section has no rows).
struct Cifras
{
    // Insured, hirings, leavings, current, salary changes, bimonthly notices.
    std::array<QVariant, 6> mopers{0, 0, 0, 0, 0, 0};
    RowSet integracion; // columns 1 to 6 of every row
    // [0] the month, [1] the month before, [2] two months before; each
    // earnings, deductions, provisions.
    std::array<std::array<QVariant, 3>, 3> pagos{};
    // Without payroll, without IMSS, with an Infonavit credit.
    std::array<QVariant, 3> trabajadores{0, 0, 0};
    // Work risk, maternity, general illness, absences, rest day worked,
    // overtime, double and triple overtime.
    std::array<QVariant, 8> variables{0, 0, 0, 0, 0, 0, 0, 0};
};

// The eight display queries of the page, in the page's order.
Cifras CargaInformacion(const Periodo &periodo);

// The header of the session ("Nombre.Empresa", "RFC.Empresa", "RP.Empresa")
// and {"ZUNT", "Año", the year}.
ReportVariables variables(const Periodo &periodo);

// A section's year through its template; the no-data message without rows.
// True when the report was shown.
bool ReporteIE(const Periodo &periodo, Seccion seccion);
// Every section in one report; a section without rows prints its empty layout.
bool imprimeResumen(const Periodo &periodo);

// The button or link the parameters stand for: the period, then the report.
bool imprime(const ParametrosInformeEjecutivoNomina &p);

} // namespace InformeEjecutivoNomina

#pragma once

#include "core/RowSet.h"
#include "folders/ejecutivo/InformeEjecutivoNomina.h"
#include "folders/ejecutivootros/ParametrosInformeEjecutivoOtros.h"

#include <QString>
#include <QVariant>

#include <array>

// The executive summary of users, HR and training without its page, for the
// operating month of the payroll summary (whose period, header variables and
// messages it uses): the users' accesses per system, the month's HR and
// training figures, the ten most active users of each system, each section's
// year as a report and the whole summary as one report of seven data sets.
namespace InformeEjecutivoOtros {

using Seccion = ParametrosInformeEjecutivoOtros::Seccion;
using Periodo = InformeEjecutivoNomina::Periodo;

// "listadoInformeEjecutivo" + Accesos, RH, Capa, TopNomina, TopUsuarios, TopRH,
// TopCapa + ".fr3"; the whole summary "listadoInformeEjecutivoOtros.fr3".
QString plantilla(Seccion seccion);
// The system a top-10 list is asked for on the page ("NO", "US", "RH", "CA")
// and in its report ("Nomina", "Usuarios", "RH", "CAPA").
QString sistemaPantalla(Seccion seccion);
QString sistemaReporte(Seccion seccion);

struct Cifras
{
    RowSet usuarios; // columns 1 to 4 of every row
    // Applications, interviews, medical examinations, equipment lent, its
    // money, returned, its money, not returned, its money (columns 2 to 10).
    std::array<QVariant, 9> rh{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Institutions, instructors, courses, courses of the month, enrolled,
    // attended, man-hours, cost (columns 3 to 10).
    std::array<QVariant, 8> capa{0, 0, 0, 0, 0, 0, 0, 0};
    RowSet topUsuarios, topRH, topCapa, topNomina; // columns 1 to 4
};

// The seven display queries of the page, in its order.
Cifras CargaInformacion(const Periodo &periodo);

// A section's year through its template; the no-data message without rows.
bool ReporteIE(const Periodo &periodo, Seccion seccion);
// Every section in one report; a section without rows prints its empty layout.
bool imprimeResumen(const Periodo &periodo);
// The link or button the parameters stand for: the period, then the report.
bool imprime(const ParametrosInformeEjecutivoOtros &p);

} // namespace InformeEjecutivoOtros

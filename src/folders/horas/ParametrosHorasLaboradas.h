#pragma once

#include <QString>

// What the worked-hours folder's controls say at the moment "Imprimir
// Reporte" is pressed. The page fills it from its controls, the command line
// from its options; the actions read nothing else. The defaults are the
// radios' initial states; the lists' items travel as the page shows them
// ("2024", "04 Quincenal", "1"), and HorasLaboradas::filtroInicial() gives the
// first item of each list, as the page opens.
struct ParametrosHorasLaboradas
{
    // "Reporte por": optPorHorario / optHorarioyCC / optPorCC / optPorPuesto.
    enum class ReportePor { Horario, HorarioYCentro, Centro, Puesto };
    // "Imprimir": optDetalle / optTotalGeneral / optDepartamento (hidden on the page).
    enum class Imprimir { Detalle = 1, TotalGeneral = 2, TotalDepartamento = 3 };
    // "Ordenado por": opt1 … opt6, numbered as the procedure takes them.
    enum class Orden {
        Codigo = 1,
        Nombre,
        Puesto,
        DepartamentoCodigo,
        SupervisorNombre,
        SupervisorCodigo
    };

    ReportePor reportePor = ReportePor::Horario;
    Imprimir imprimir = Imprimir::Detalle;
    Orden orden = Orden::Codigo;
    // chkDesglozado: shown and enabled by the rules, read by no output yet.
    bool desglozado = false;
    QString ayo;        // cmbYear
    QString tipoNomina; // cmbTipoNomina: the two-digit code, a blank and the name
    QString periodoDe;  // cmbPeriodo1
    QString periodoA;   // cmbPeriodo2

    bool operator==(const ParametrosHorasLaboradas &) const = default;
};

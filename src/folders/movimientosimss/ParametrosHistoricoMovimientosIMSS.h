#pragma once

#include <QDate>

// What the IMSS movement history's controls say when the list reloads or a
// button is pressed. The page fills it from its controls, the command line from
// its options; the actions read nothing else. The defaults are the controls'
// initial states, the payroll type aside: the page chooses the first item of a
// list that comes from the database.
struct ParametrosHistoricoMovimientosIMSS
{
    // cmbMovimientos, by the position of its item.
    enum class Movimiento { Todos = 1, Altas, Bajas, ModificacionesSalario, Reingresos };
    // oCombobox2, by the position of its item.
    enum class Empleados { Todos = 1, Sindicalizados, Confianza };

    // The pickers; the form keeps 26 October 2015 in both.
    QDate de = QDate(2015, 10, 26); // dtpMovDe
    QDate a = QDate(2015, 10, 26);  // dtpMovA
    Movimiento movimiento = Movimiento::Todos;
    // oCheckbox2, "Solo incluir cambios de sueldo": shown (and counted) only
    // with the salary modifications.
    bool soloCambiosSueldo = false;
    // oCombobox1: the number in the first two characters of the chosen item
    // (0 for "00 No hay informacion").
    int tipoNomina = 0;
    Empleados empleados = Empleados::Todos;
    bool detalleAusentismos = false; // oCheckbox1, "Incluir Detalle de Ausentismos"

    bool operator==(const ParametrosHistoricoMovimientosIMSS &) const = default;
};

#pragma once

// What the employees page's controls say: which employees the list shows
// ("Mostrar:"). The default is the control's initial state.
struct ParametrosEmpleados
{
    // oCombobox1's items, in order; the procedure takes the position from 1.
    enum class Filtro { Activos = 1, Bajas, Todos };

    Filtro filtro = Filtro::Activos;

    bool operator==(const ParametrosEmpleados &) const = default;
};

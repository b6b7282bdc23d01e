#pragma once

// What the SAT listing window's controls say: the movement type of its list.
struct ParametrosSat
{
    // The position of the chosen item: "ALTAS DEL MES", "EMPLEADOS ACTIVOS".
    enum class Movimiento { AltasDelMes = 1, EmpleadosActivos = 2 };

    Movimiento movimiento = Movimiento::AltasDelMes;

    bool operator==(const ParametrosSat &) const = default;
};

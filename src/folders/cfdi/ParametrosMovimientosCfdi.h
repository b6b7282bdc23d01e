#pragma once

#include <QString>

// What the CFDI movements window's controls say. The four cascading lists hold
// their items as texts ("04", "2024", "09", "ORD"); the report and the grouping
// are the positions of the chosen items.
struct ParametrosMovimientosCfdi
{
    enum class Reporte {
        Todos = 1,     // "Todos los Movimientos"
        Impresos,      // "Impresos"
        NoImpresos,    // "No Impresos"
        Descargados,   // "Descargdos"
        NoDescargados, // "No Descargados"
        Enviados,      // "Enviados"
        NoEnviados,    // "No Enviados"
    };
    enum class Grupo { Departamentos = 1, Puestos, Supervisores };

    Reporte reporte = Reporte::Todos;
    QString tipoNomina; // "04"; "00" when there is none
    QString ejercicio;  // "2024"; "0000"
    QString periodo;    // "09"; "00"
    QString nomina;     // "ORD"; empty
    Grupo grupo = Grupo::Departamentos;

    bool operator==(const ParametrosMovimientosCfdi &) const = default;
};

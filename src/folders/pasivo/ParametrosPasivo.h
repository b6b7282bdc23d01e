#pragma once

#include <QDate>

// What the labour liability folder's controls say at the moment a button is
// pressed. The page fills it from its controls, the command line from its
// options; the actions read nothing else. The defaults are the controls'
// initial states.
struct ParametrosPasivo
{
    enum class Fecha { Hoy, Otra }; // optHoy / optOtraFecha
    enum class Empleados { Todos, Sindicalizados, Confianza };
    enum class Salario { Sueldo, Integrado, Laboral }; // optSueldoPasivo / …

    Fecha fecha = Fecha::Hoy;
    // The picker's date, read only with Fecha::Otra; the form keeps "01/06/2023".
    QDate otraFecha = QDate(2023, 6, 1);
    Empleados empleados = Empleados::Todos;
    Salario salario = Salario::Sueldo;
    bool primaAntiguedad = true; // optConsiderarP
    bool veinteDias = true;      // optConsiderar
    bool indemnizacion = true;   // optIndemnizacionSi
    bool mes304 = true;          // opt304, otherwise a month of 30 days

    bool operator==(const ParametrosPasivo &) const = default;
};

#pragma once

#include <QString>

// What the incident history folder's controls say at the moment a button is
// pressed. The page fills it from its controls, the command line from its
// options. The lists start with their first item, which the session's data
// decides (Incidencias::itemsAyos, itemsConceptos); the boxes start unticked.
struct ParametrosIncidencias
{
    QString ayo;                 // the chosen item of cmbYearIncidencias (" 2024")
    bool todosAyos = false;      // chkTodosYears
    QString concepto;            // the chosen item of cmbConcIncidencias ("  108")
    bool todosConceptos = false; // chkTodosConceptos

    bool operator==(const ParametrosIncidencias &) const = default;
};

#pragma once

#include <QString>

// What the statistical-indices page says at the moment a button is pressed:
// the chosen year, the browse's current column (its tag, 1 to 23) and the
// month text of its current row ("03 Marzo"). The page fills it from its
// controls, the command line from its options; the actions read nothing else.
// The defaults are the page as it opens on an empty year.
struct ParametrosIndices
{
    QString year;    // cmbYearIndicadores' text, "2024"; empty when there is no year
    int columna = 1; // the tag of the selected column; 1 is the month
    QString mes;     // column 1 of the current row; empty when the year has no rows

    bool operator==(const ParametrosIndices &) const = default;
};

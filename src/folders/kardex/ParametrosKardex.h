#pragma once

#include <QString>

// What the record card shows and prints: the person (the social security
// number of the list's current row), the month range of the IMSS notices and
// the payments, and whether the card lists every line of earnings and
// deductions. A year of 0 stands for the latest operating year, which both
// year lists choose as the page opens; the months open on January to December.
struct ParametrosKardex
{
    QString afiliacion;
    int mesInicial = 1;
    int ayoInicial = 0;
    int mesFinal = 12;
    int ayoFinal = 0;
    bool detalle = true;

    bool operator==(const ParametrosKardex &) const = default;
};

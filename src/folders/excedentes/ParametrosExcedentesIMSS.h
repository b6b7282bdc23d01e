#pragma once

#include <QDate>

// What the IMSS excess folder's two pickers say when "Imprimir" is pressed. The
// page fills it from its controls, the command line from its options; the
// defaults are the pickers' initial date, which the form keeps as "24/10/2012".
struct ParametrosExcedentesIMSS
{
    QDate de = QDate(2012, 10, 24); // dtpExDe
    QDate a = QDate(2012, 10, 24);  // dtpExA

    bool operator==(const ParametrosExcedentesIMSS &) const = default;
};

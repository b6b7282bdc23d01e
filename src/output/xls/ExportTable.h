#pragma once

#include "core/RowSet.h"

#include <QChar>
#include <QList>
#include <QStringList>

class TSQLQuery;

// What an export writes under its titles: the rows of one result and, per
// column, its name, its type letter ("N", "C", "D", "L") and its declared
// size, as a query object describes them.
struct ExportTable
{
    RowSet rows;       // aValuesCampos
    QStringList names; // aNombreCampos
    QStringList types; // aTypesCampos
    QList<int> sizes;  // aSizeCampos

    // Every row of the query, whatever its position, with its descriptors.
    static ExportTable fromQuery(const TSQLQuery &query);

    int columnCount() const { return static_cast<int>(names.size()); }
    // Zero-based; a column the lists do not reach counts as text of size 0.
    QChar typeOf(int column) const;
    int sizeOf(int column) const;
    // typeOf of every named column, looked up once for a whole sheet.
    QList<QChar> typeLetters() const;
};

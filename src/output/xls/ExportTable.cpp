/*
 * Builds the table an export writes from a query and answers per-column lookups; a column the
 * lists do not reach gets the defaults instead of failing.
 */
#include "output/xls/ExportTable.h"

#include "gateway/TSQLQuery.h"

ExportTable ExportTable::fromQuery(const TSQLQuery &query)
{
    ExportTable table;
    table.rows = query.allRows();
    // Fields are numbered from 1 here, so field n lands at list index n - 1.
    for (int n = 1; n <= query.FieldCount(); ++n) {
        table.names.append(query.FieldName(n));
        table.types.append(query.FieldType(n));
        table.sizes.append(query.FieldLen(n));
    }
    return table;
}

QChar ExportTable::typeOf(int column) const
{
    if (column < 0 || column >= types.size() || types.at(column).isEmpty())
        return QLatin1Char('C');
    // Only the first letter counts, upper-cased: a type "n" or "Numeric" gives 'N'.
    return types.at(column).at(0).toUpper();
}

int ExportTable::sizeOf(int column) const
{
    return column >= 0 && column < sizes.size() ? sizes.at(column) : 0;
}

QList<QChar> ExportTable::typeLetters() const
{
    QList<QChar> letters;
    letters.reserve(columnCount());
    for (int column = 0; column < columnCount(); ++column)
        letters.append(typeOf(column));
    return letters;
}

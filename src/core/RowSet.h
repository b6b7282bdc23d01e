#pragma once

#include <QList>
#include <QVariant>

// A row set: rows in result order, each row the column values in the order of
// the statement's result columns. Values keep the provider's types (numbers,
// text with its trailing blanks, dates, bools, null).
using Row = QList<QVariant>;
using RowSet = QList<Row>;

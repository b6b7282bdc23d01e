#pragma once

#include "core/RowSet.h"

#include <QString>
#include <QStringList>

// CSV as the command line writes it: comma separated, fields quoted when they
// hold a comma, a quote or a line break; dates in ISO form; null as nothing.
// Text that a spreadsheet would run as a formula (it begins with =, +, -, @, a
// tab or a carriage return and is not a number) is written after an apostrophe;
// numbers, negative ones too, are written as they are.
namespace Csv {
QString field(const QVariant &value);
QString line(const QList<QVariant> &values);
QString line(const QStringList &values);
} // namespace Csv

#pragma once

#include "core/RowSet.h"

#include <QString>
#include <QStringList>

// CSV as the command line writes it: comma separated, fields quoted when they
// hold a comma, a quote or a line break; dates in ISO form; null as nothing.
namespace Csv {
QString field(const QVariant &value);
QString line(const QList<QVariant> &values);
QString line(const QStringList &values);
} // namespace Csv

#pragma once

#include <QList>
#include <QString>

#include <utility>

// What can be counted of the outputs a command writes (the pages and rows of
// a report, the rows of a sheet, the messages a mailing sent), noted by
// whoever writes them; the payroll close keeps them in its record, step by
// step. One thread: the program's.
namespace Conteos {

using Lista = QList<std::pair<QString, qint64>>; // name and count, in the order noted

// A count of the file archivo (an absolute path); an empty archivo is the
// command's own count. A name noted again for the same file replaces its count.
void anota(const QString &archivo, const QString &nombre, qint64 valor);

// The counts noted for archivo since olvida().
Lista de(const QString &archivo);

void olvida();

} // namespace Conteos

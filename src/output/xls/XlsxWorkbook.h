#pragma once

#include "core/Result.h"
#include "output/xls/ExportTable.h"

#include <QString>

#include <functional>

// The Excel workbook (.xlsx) export, written with libxlsxwriter. The sheet
// holds what the Excel route always put there: the titles in rows 1 and 2 of
// column 2 (bold Arial 10), the names in row 4 with no formatting, and one
// row per result row from row 5 on, the values as delivered (numbers as
// numbers, dates as dates shown dd/mm/yyyy, logical values as TRUE/FALSE).
// A text longer than a cell's 32767 characters keeps its first 32767.
namespace XlsxWorkbook {

// Told how many steps of the progress bar the writer has just made: one for
// the first title, two for the second, two for the names, one per row.
using Advance = std::function<void(int steps)>;

// Writes the workbook to path through a temporary name in the same folder.
// On failure the error's detail is the library's (or the file system's)
// own text, and any file at path is left as it was.
Result<void> write(const QString &path, const QString &titulo, const QString &titulo2,
                   const ExportTable &table, const Advance &advance = {});

} // namespace XlsxWorkbook

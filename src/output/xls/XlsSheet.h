#pragma once

#include "core/Result.h"
#include "output/xls/ExportTable.h"

#include <QString>

class QIODevice;

// The two sheets the .xls export writes, record by record, in the BIFF2
// format (see Biff2Writer for the format's limits and how they are met).
namespace XlsSheet {

enum class Layout {
    Listing,      // titles in rows 1-2, names in row 4, one sheet row per row from row 5
    Payroll15x11, // three title lines, names in row 5, marker rows of the 15x11 payroll
};

struct Titles
{
    QString title;  // font 1
    QString title2; // font 2
    QString detail; // third line, 15x11 only
};

// Font entries of the sheet.
enum Font { DefaultFont = 0, TitleFont = 1, BoldFont = 2, SmallFont = 3 };

// Column 3 of a 15x11 row holds this number when the row's amounts belong on
// a line of their own.
constexpr double kMarker = 999999999;

// The sheet rows the layout needs for the table (titles included).
int sheetRows(Layout layout, const ExportTable &table);

// Checks that the table fits a sheet, then writes the whole file to device.
// Nothing is written when it does not fit.
Result<void> write(QIODevice *device, Layout layout, const Titles &titles,
                   const ExportTable &table);

// The same into the file at path: written under a temporary name in the same
// folder and renamed into place, so a failure leaves no half-written file and
// an existing file of that name untouched.
Result<void> writeFile(const QString &path, Layout layout, const Titles &titles,
                       const ExportTable &table);

} // namespace XlsSheet

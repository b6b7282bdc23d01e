/*
 * Writes an ExportTable as a one-sheet BIFF2 file in either layout. write checks the table's
 * columns and its sheetRows count against Biff2Writer's limits. It then emits the head (fonts,
 * formats, widths), the layout's titles, names and cells, and endSheet, in that order. Each cell
 * gets its value together with its column's type letter. sheetRows must count lines exactly as
 * writePayroll15x11 places them, or the row check measures a different sheet.
 */
#include "output/xls/XlsSheet.h"
#include "core/SaveFile.h"

#include "output/xls/Biff2Writer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace XlsSheet {
namespace {

// Tried in this order and only the first match is stripped, so "3999Sueldo" is shown as "Sueldo";
// a name with none of them is kept whole.
const QStringList kHiddenHeaderPrefixes = {QStringLiteral("3999"), QStringLiteral("2999"),
                                           QStringLiteral("1999"), QStringLiteral("4999")};

// The 15x11 names group their columns by a four-digit prefix that is not for
// the reader.
QString header15x11(const QString &name)
{
    for (const QString &prefix : kHiddenHeaderPrefixes) {
        if (name.startsWith(prefix))
            return name.mid(prefix.size());
    }
    return name;
}

// True when the row's third value (index 2) converts to a Number equal to kMarker; a text
// "999999999" counts only when that column's type letter is 'N'. Rows with fewer than three values
// are never markers.
bool isMarker(const Row &row, const ExportTable &table)
{
    if (row.size() < 3)
        return false;
    const SheetValue value = SheetValue::from(row.at(2), table.typeOf(2));
    return value.kind == SheetValue::Kind::Number && value.number == kMarker;
}

// The fonts are written in the order of the Font enum (default, title, bold, small), whose values
// the cells pass as their font.
void writeHead(Biff2Writer &w, const ExportTable &table)
{
    w.beginSheet();
    w.calculationSettings();
    w.font(200, 0, QStringLiteral("Arial"));
    w.font(240, Biff2Writer::Bold, QStringLiteral("Arial Narrow"));
    w.font(200, Biff2Writer::Bold, QStringLiteral("Arial Narrow"));
    w.font(160, 0, QStringLiteral("Arial Narrow"));
    // The fifth font of the exporter (Arial Narrow 8 bold) has no place among
    // BIFF2's four entries and no cell uses it, so it is not written.
    w.backup(false);
    w.builtinFormatCount(1);
    w.format(QStringLiteral("General"));
    w.format(QStringLiteral("0.00"));
    // Numeric columns get width 8 whatever their declared size; others take sizeOf, so a column
    // the sizes list does not reach gets 0.
    for (int column = 0; column < table.columnCount(); ++column) {
        const bool numeric = table.typeOf(column) == QLatin1Char('N');
        w.columnWidth(column, numeric ? 8 : table.sizeOf(column));
    }
}

void writeListing(Biff2Writer &w, const Titles &titles, const ExportTable &table)
{
    w.label(0, 0, TitleFont, Biff2Writer::NoBorder, titles.title);
    w.label(1, 0, BoldFont, Biff2Writer::NoBorder, titles.title2);
    const int columns = table.columnCount();
    for (int column = 0; column < columns; ++column)
        w.label(3, column, BoldFont, Biff2Writer::AllBorders, table.names.at(column));
    const QList<QChar> types = table.typeLetters();
    int sheetRow = 4;
    for (const Row &row : table.rows) {
        // A row shorter than the names leaves its last cells empty; values beyond the named
        // columns are not written.
        const int present = std::min(columns, static_cast<int>(row.size()));
        for (int column = 0; column < present; ++column)
            w.value(sheetRow, column, DefaultFont, Biff2Writer::NoBorder, row.at(column),
                    types.at(column));
        ++sheetRow;
    }
}

void writePayroll15x11(Biff2Writer &w, const Titles &titles, const ExportTable &table)
{
    w.label(0, 0, TitleFont, Biff2Writer::NoBorder, titles.title);
    w.label(1, 0, BoldFont, Biff2Writer::NoBorder, titles.title2);
    w.label(2, 0, BoldFont, Biff2Writer::NoBorder, titles.detail);
    const int columns = table.columnCount();
    for (int column = 0; column < columns; ++column)
        w.label(4, column, BoldFont, Biff2Writer::AllBorders, header15x11(table.names.at(column)));

    // A marker row puts its amounts on the next line in bold and leaves an
    // empty line after it; the flag is only cleared when the following row
    // reaches column 3, so that row's first two columns are bold too.
    const QList<QChar> types = table.typeLetters();
    int sheetRow = 5;
    bool marker = false;
    for (const Row &row : table.rows) {
        if (marker)
            ++sheetRow;
        const int present = static_cast<int>(row.size());
        for (int column = 0; column < columns; ++column) {
            // Rows A, B (a marker) and C: A fills index 5; B's first two columns go on 6, then an
            // empty label and B's bold amounts on 7; after the empty 8, C starts on 9 with bold
            // first columns, and the walk ends at 10.
            if (column == 2) {
                if (isMarker(row, table)) {
                    ++sheetRow;
                    w.label(sheetRow, column, SmallFont, Biff2Writer::NoBorder, QString());
                    marker = true;
                    continue;
                }
                marker = false;
            }
            // Columns past the row's own values are skipped, but column 2's marker check still
            // runs, and a short row clears the flag.
            if (column < present)
                w.value(sheetRow, column, column != 2 && marker ? BoldFont : SmallFont,
                        Biff2Writer::NoBorder, row.at(column), types.at(column));
        }
        ++sheetRow;
    }
}

QString displayName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// For a Listing, four rows of titles and names plus one per row: 10 rows need 14.
int sheetRows(Layout layout, const ExportTable &table)
{
    if (layout == Layout::Listing)
        return 4 + static_cast<int>(table.rows.size());
    // Same walk as writePayroll15x11, counting lines only.
    int sheetRow = 5;
    bool marker = false;
    // With fewer than three named columns the writer's loop never reaches column 2, so no row
    // counts as a marker.
    const bool hasColumn3 = table.columnCount() >= 3;
    for (const Row &row : table.rows) {
        if (marker)
            ++sheetRow;
        if (hasColumn3) {
            marker = isMarker(row, table);
            if (marker)
                ++sheetRow;
        }
        ++sheetRow;
    }
    return sheetRow;
}

Result<void> write(QIODevice *device, Layout layout, const Titles &titles, const ExportTable &table)
{
    if (table.columnCount() > Biff2Writer::kMaxColumns)
        return Error{QStringLiteral("La hoja admite %1 columnas y el reporte tiene %2.")
                         .arg(Biff2Writer::kMaxColumns)
                         .arg(table.columnCount()),
                     QString()};
    const int rows = sheetRows(layout, table);
    if (rows > Biff2Writer::kMaxRows)
        return Error{QStringLiteral("La hoja admite %1 renglones y el reporte necesita %2.")
                         .arg(Biff2Writer::kMaxRows)
                         .arg(rows),
                     QString()};
    Biff2Writer w(device);
    writeHead(w, table);
    if (layout == Layout::Listing)
        writeListing(w, titles, table);
    else
        writePayroll15x11(w, titles, table);
    w.endSheet();
    if (!w.ok())
        return Error{QStringLiteral("La escritura fallo."), w.errorString()};
    return {};
}

Result<void> writeFile(const QString &path, Layout layout, const Titles &titles,
                       const ExportTable &table)
{
    const QString name = displayName(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("No se pudo crear el archivo ") + name + QLatin1Char('.'),
                     file.errorString()};
    const Result<void> written = write(&file, layout, titles, table);
    if (!written) {
        // Discards the temporary file so nothing reaches path; the sheet's own message follows the
        // file name.
        file.cancelWriting();
        return Error{QStringLiteral("No se genero el archivo ") + name + QStringLiteral(". ") +
                         written.error().message,
                     written.error().detail};
    }
    if (!commitWhole(file))
        return Error{QStringLiteral("No se pudo escribir el archivo ") + name + QLatin1Char('.'),
                     file.errorString()};
    return {};
}

} // namespace XlsSheet

/*
 * Writes an ExportTable as an .xlsx workbook through libxlsxwriter. write checks the row and
 * column limits and has the library build the workbook in a scratch folder. It writes the titles,
 * the names and one sheet row per result row, each value turned into a SheetValue and then into a
 * cell by writeValue. Closing the workbook puts the file on disk, and moveIntoPlace then copies it
 * to path. The Workbook guard closes the workbook on any early return.
 */
#include "output/xls/XlsxWorkbook.h"
#include "core/SaveFile.h"

#include "output/xls/SheetValue.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>

namespace XlsxWorkbook {
namespace {

// left() counts QString units, so texts are cut at 32767 UTF-16 units before the UTF-8 conversion.
constexpr int kMaxTextChars = 32767;

// Closes the workbook on every way out; close() also writes the file.
class Workbook
{
public:
    // workbook_new may give null, which write checks through get(); the destructor then does
    // nothing.
    explicit Workbook(const QByteArray &path) : m_book(workbook_new(path.constData())) {}
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;
    lxw_workbook *get() const { return m_book; }
    // The pointer is set to null after closing so the destructor does not close a second time;
    // write calls this once, to get the error the closing returns.
    lxw_error close()
    {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        return error;
    }

private:
    lxw_workbook *m_book;
};

QString libraryText(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// Seconds keep the milliseconds as a fraction: 10:20:30.250 gives sec 30.25. Without a valid time,
// hour, minutes and seconds stay zero.
lxw_datetime toDateTime(const SheetValue &value)
{
    lxw_datetime stamp{};
    stamp.year = value.date.year();
    stamp.month = value.date.month();
    stamp.day = value.date.day();
    if (value.time.isValid()) {
        stamp.hour = value.time.hour();
        stamp.min = value.time.minute();
        stamp.sec = value.time.second() + value.time.msec() / 1000.0;
    }
    return stamp;
}

struct Formats
{
    lxw_format *title = nullptr;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;
};

lxw_error writeValue(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const SheetValue &value,
                     const Formats &formats)
{
    switch (value.kind) {
    case SheetValue::Kind::Blank:
        return LXW_NO_ERROR;
    case SheetValue::Kind::Number:
        if (!std::isfinite(value.number)) // a workbook has no cell for these
            return worksheet_write_string(sheet, row, column,
                                          QByteArray::number(value.number).constData(), nullptr);
        return worksheet_write_number(sheet, row, column, value.number, nullptr);
    case SheetValue::Kind::Text:
        return worksheet_write_string(sheet, row, column,
                                      value.text.left(kMaxTextChars).toUtf8().constData(), nullptr);
    case SheetValue::Kind::Boolean:
        return worksheet_write_boolean(sheet, row, column, value.boolean ? 1 : 0, nullptr);
    case SheetValue::Kind::Date: {
        // Serial dates start in 1900; an earlier date stays a readable text.
        if (value.date.year() < 1900)
            return worksheet_write_string(
                sheet, row, column,
                value.date.toString(QStringLiteral("dd/MM/yyyy")).toUtf8().constData(), nullptr);
        // Midnight gets the date-only format, so a date-time at 00:00:00 looks like a plain date.
        const bool hasTime = value.time.isValid() && value.time != QTime(0, 0);
        lxw_datetime stamp = toDateTime(value);
        return worksheet_write_datetime(sheet, row, column, &stamp,
                                        hasTime ? formats.dateTime : formats.date);
    }
    }
    return LXW_NO_ERROR;
}

// Every failure of the export carries the same message naming path; only the detail differs.
Result<void> fail(const QString &path, const QString &detail)
{
    return Error{QStringLiteral("No se pudo generar el archivo ") + QDir::toNativeSeparators(path) +
                     QLatin1Char('.'),
                 detail};
}

// Puts the finished workbook at path through a temporary name beside it.
Result<void> moveIntoPlace(const QString &written, const QString &path)
{
    // Copies the scratch file in 64 KiB chunks into a QSaveFile; any early return drops the
    // QSaveFile uncommitted, which leaves path as it was.
    QFile source(written);
    if (!source.open(QIODevice::ReadOnly))
        return fail(path, source.errorString());
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return fail(path, target.errorString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(64 * 1024);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return fail(path, source.errorString()); // target is discarded unwritten
        if (target.write(chunk) != chunk.size())
            return fail(path, target.errorString());
    }
    if (!commitWhole(target))
        return fail(path, target.errorString());
    return {};
}

} // namespace

Result<void> write(const QString &path, const QString &titulo, const QString &titulo2,
                   const ExportTable &table, const Advance &advance)
{
    const auto step = [&advance](int steps) {
        if (advance)
            advance(steps);
    };
    // Four rows come before the data: two titles, an empty row and the names, so 1000 result rows
    // need 1004.
    const qint64 rowsNeeded = 4 + table.rows.size();
    if (rowsNeeded > LXW_ROW_MAX)
        return fail(path, QStringLiteral("La hoja admite %1 renglones y el reporte necesita %2.")
                              .arg(LXW_ROW_MAX)
                              .arg(rowsNeeded));
    if (table.columnCount() > LXW_COL_MAX)
        return fail(path, QStringLiteral("La hoja admite %1 columnas y el reporte tiene %2.")
                              .arg(LXW_COL_MAX)
                              .arg(table.columnCount()));

    // The library writes to a file name of its own; it gets one in a private
    // folder, and the finished workbook is then put in place.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(path, scratch.errorString());
    const QString scratchFile = scratch.filePath(QStringLiteral("libro.xlsx"));

    // book is declared after scratch, so it is destroyed, closing the workbook if still open,
    // before the scratch folder and its file are removed.
    Workbook book(QFile::encodeName(scratchFile));
    // A null workbook or sheet is reported with the library's text for a memory failure.
    if (!book.get())
        return fail(path, libraryText(LXW_ERROR_MEMORY_MALLOC_FAILED));
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), nullptr);
    if (!sheet)
        return fail(path, libraryText(LXW_ERROR_MEMORY_MALLOC_FAILED));

    Formats formats;
    // The formats belong to the workbook: title serves both title cells, and date or dateTime
    // serves Date values according to whether they carry a time.
    formats.title = workbook_add_format(book.get());
    format_set_bold(formats.title);
    format_set_font_size(formats.title, 10);
    format_set_font_name(formats.title, "Arial");
    formats.date = workbook_add_format(book.get());
    format_set_num_format(formats.date, "dd/mm/yyyy");
    formats.dateTime = workbook_add_format(book.get());
    format_set_num_format(formats.dateTime, "dd/mm/yyyy hh:mm:ss");

    // Titles go in column index 1, the second column, of rows 0 and 1.
    lxw_error error = worksheet_write_string(
        sheet, 0, 1, titulo.left(kMaxTextChars).toUtf8().constData(), formats.title);
    step(1);
    if (error == LXW_NO_ERROR)
        error = worksheet_write_string(
            sheet, 1, 1, titulo2.left(kMaxTextChars).toUtf8().constData(), formats.title);
    step(2);
    // Each write runs only while error is still LXW_NO_ERROR, so the first failure stops the rest
    // and is the one reported.
    for (int column = 0; column < table.columnCount() && error == LXW_NO_ERROR; ++column)
        error = worksheet_write_string(
            sheet, 3, static_cast<lxw_col_t>(column),
            table.names.at(column).left(kMaxTextChars).toUtf8().constData(), nullptr);
    step(2);
    lxw_row_t sheetRow = 4;
    for (const Row &row : table.rows) {
        if (error != LXW_NO_ERROR)
            break;
        // Values past the named columns are ignored, and a short row leaves its last cells empty.
        const int present = std::min(table.columnCount(), static_cast<int>(row.size()));
        for (int column = 0; column < present && error == LXW_NO_ERROR; ++column)
            error = writeValue(sheet, sheetRow, static_cast<lxw_col_t>(column),
                               SheetValue::from(row.at(column), table.typeOf(column)), formats);
        ++sheetRow;
        // One step per row, counted even for a row with no values.
        step(1);
    }
    if (error != LXW_NO_ERROR)
        return fail(path, libraryText(error));
    error = book.close();
    if (error != LXW_NO_ERROR)
        return fail(path, libraryText(error));
    return moveIntoPlace(scratchFile, path);
}

} // namespace XlsxWorkbook

// The two sheet layouts, cell by cell, and how the file is put in place.

#include "support/XlsTestSupport.h"
#include "output/xls/XlsSheet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes a sheet into an in-memory buffer and returns the bytes. When result is given it also
// receives the outcome, so a test can check a failure and the bytes left behind.
QByteArray sheetBytes(XlsSheet::Layout layout, const XlsSheet::Titles &titles,
                      const ExportTable &table, Result<void> *result = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const Result<void> written = XlsSheet::write(&buffer, layout, titles, table);
    if (result)
        *result = written;
    return bytes;
}

// A 15x11 table: four columns, the third one holding the marker on rows
// given as "M"; every other value is the row's letter and column number.
ExportTable payrollTable(const QStringList &rows)
{
    ExportTable table;
    // The fourth name carries the 3999 prefix that the 15x11 layout drops from headers.
    table.names = {QStringLiteral("Num"), QStringLiteral("Nombre"), QStringLiteral("Clave"),
                   QStringLiteral("3999Sueldo")};
    table.types = {QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("N"),
                   QStringLiteral("C")};
    table.sizes = {5, 20, 12, 10};
    // The first character of each row string is the marker flag and the rest is an id. "Ma" gives
    // {"a1","a2",999999999,"a4"} and "Nb" gives {"b1","b2",7,"b4"}; only "M" makes a marker.
    for (const QString &row : rows) {
        const QString id = row.mid(1);
        const QVariant third = row.startsWith(QLatin1Char('M')) ? QVariant(999999999) : QVariant(7);
        table.rows.append(
            {id + QStringLiteral("1"), id + QStringLiteral("2"), third, id + QStringLiteral("4")});
    }
    return table;
}

// The cells after the header row of a 15x11 sheet.
QStringList dataCells(const QByteArray &bytes)
{
    // The skip of seven fits only payrollTable's four names plus the three title cells.
    QStringList cells = XlsTest::cells(bytes);
    // Three titles and four names come first.
    return cells.mid(7);
}

} // namespace

class TestXlsSheet : public QObject
{
    Q_OBJECT
private slots:
    // In the listing layout the third title is not written and row 2 stays empty. Integers 12 to
    // 14 come out as INTEGER, 1500.5 and -3 as NUMBER, and a null as BLANK. The short row {14}
    // writes only its first cell.
    void listing()
    {
        ExportTable table;
        table.names = {QStringLiteral("Num"), QStringLiteral("Nombre"), QStringLiteral("Sueldo")};
        table.types = {QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("N")};
        table.sizes = {10, 30, 12};
        table.rows = {{12, QStringLiteral("Ana"), 1500.5},
                      {13, QVariant(), -3},
                      {14}}; // a short row writes what it has
        const QByteArray bytes =
            sheetBytes(XlsSheet::Layout::Listing, {"Pasivo Laboral", "Enero", "ignored"}, table);
        const QStringList expected = {
            "0,0 f1 b00 LABEL Pasivo Laboral",
            "1,0 f2 b00 LABEL Enero",
            "3,0 f2 b78 LABEL Num",
            "3,1 f2 b78 LABEL Nombre",
            "3,2 f2 b78 LABEL Sueldo",
            "4,0 f0 b00 INTEGER 12",
            "4,1 f0 b00 LABEL Ana",
            "4,2 f0 b00 NUMBER 1500.5",
            "5,0 f0 b00 INTEGER 13",
            "5,1 f0 b00 BLANK",
            "5,2 f0 b00 NUMBER -3",
            "6,0 f0 b00 INTEGER 14",
        };
        QCOMPARE(XlsTest::cells(bytes), expected);
    }

    // With no rows, only the titles and the names are written. The empty second title still gets
    // its own empty LABEL.
    void emptyResult()
    {
        ExportTable table;
        table.names = {QStringLiteral("A")};
        const QStringList expected = {"0,0 f1 b00 LABEL T", "1,0 f2 b00 LABEL ",
                                      "3,0 f2 b78 LABEL A"};
        QCOMPARE(XlsTest::cells(sheetBytes(XlsSheet::Layout::Listing, {"T", "", ""}, table)),
                 expected);
    }

    // Only 1999, 2999, 3999 and 4999 at the very start of a name are dropped. Other digits, or the
    // prefix elsewhere in the name, stay.
    void headers15x11_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("3999") << "3999Sueldo"
                              << "Sueldo";
        QTest::newRow("2999") << "2999ISR"
                              << "ISR";
        QTest::newRow("1999") << "1999Dias"
                              << "Dias";
        QTest::newRow("4999") << "4999Neto"
                              << "Neto";
        QTest::newRow("3998 keeps its digits") << "3998Sueldo"
                                               << "3998Sueldo";
        QTest::newRow("prefix not at the start") << "X3999Sueldo"
                                                 << "X3999Sueldo";
        QTest::newRow("prefix alone") << "3999"
                                      << "";
        QTest::newRow("short") << "399"
                               << "399";
    }
    // The 15x11 layout writes three titles on rows 0 to 2 and the names on row 4.
    void headers15x11()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        ExportTable table;
        table.names = {name};
        const QStringList cells =
            XlsTest::cells(sheetBytes(XlsSheet::Layout::Payroll15x11, {"T", "E", "D"}, table));
        const QStringList expected = {"0,0 f1 b00 LABEL T", "1,0 f2 b00 LABEL E",
                                      "2,0 f2 b00 LABEL D", "4,0 f2 b78 LABEL " + written};
        QCOMPARE(cells, expected);
    }

    // A row whose third value is 999999999 takes three sheet rows. Its first two cells go on its
    // own row, then the marker as an empty label beside the fourth value on the next, then an
    // empty row. The row after a marker has its first two cells in f2 instead of f3.
    void markers15x11_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("no marker")
            << QStringList{"Na", "Nb"}
            << QStringList{
                   "5,0 f3 b00 LABEL a1",  "5,1 f3 b00 LABEL a2", "5,2 f3 b00 INTEGER 7",
                   "5,3 f3 b00 LABEL a4",  "6,0 f3 b00 LABEL b1", "6,1 f3 b00 LABEL b2",
                   "6,2 f3 b00 INTEGER 7", "6,3 f3 b00 LABEL b4",
               };
        QTest::newRow("one marker") << QStringList{"Ma", "Nb"}
                                    << QStringList{
                                           "5,0 f3 b00 LABEL a1",
                                           "5,1 f3 b00 LABEL a2",
                                           "6,2 f3 b00 LABEL ",
                                           "6,3 f2 b00 LABEL a4",
                                           // row 7 left empty
                                           "8,0 f2 b00 LABEL b1",
                                           "8,1 f2 b00 LABEL b2",
                                           "8,2 f3 b00 INTEGER 7",
                                           "8,3 f3 b00 LABEL b4",
                                       };
        QTest::newRow("two markers in a row") << QStringList{"Ma", "Mb", "Nc"}
                                              << QStringList{
                                                     "5,0 f3 b00 LABEL a1",
                                                     "5,1 f3 b00 LABEL a2",
                                                     "6,2 f3 b00 LABEL ",
                                                     "6,3 f2 b00 LABEL a4",
                                                     // row 7 left empty
                                                     "8,0 f2 b00 LABEL b1",
                                                     "8,1 f2 b00 LABEL b2",
                                                     "9,2 f3 b00 LABEL ",
                                                     "9,3 f2 b00 LABEL b4",
                                                     // row 10 left empty
                                                     "11,0 f2 b00 LABEL c1",
                                                     "11,1 f2 b00 LABEL c2",
                                                     "11,2 f3 b00 INTEGER 7",
                                                     "11,3 f3 b00 LABEL c4",
                                                 };
        QTest::newRow("marker last")
            << QStringList{"Na", "Mb"}
            << QStringList{
                   "5,0 f3 b00 LABEL a1", "5,1 f3 b00 LABEL a2", "5,2 f3 b00 INTEGER 7",
                   "5,3 f3 b00 LABEL a4", "6,0 f3 b00 LABEL b1", "6,1 f3 b00 LABEL b2",
                   "7,2 f3 b00 LABEL ",   "7,3 f2 b00 LABEL b4",
               };
    }
    void markers15x11()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, cells);
        const QByteArray bytes =
            sheetBytes(XlsSheet::Layout::Payroll15x11, {"T", "E", "D"}, payrollTable(rows));
        QCOMPARE(dataCells(bytes), cells);
    }

    // The marker also counts when the driver hands the number over as text.
    void markerAsDecimalText()
    {
        // The text "999999999.00" is taken as the marker. The third data cell becomes the empty
        // marker label on the next row, as in "one marker".
        ExportTable table = payrollTable({"Na"});
        table.rows[0][2] = QStringLiteral("999999999.00");
        QCOMPARE(dataCells(sheetBytes(XlsSheet::Layout::Payroll15x11, {}, table)).at(2),
                 QStringLiteral("6,2 f3 b00 LABEL "));
    }

    // The listing needs four rows before its data, so 16380 rows end on row 16383, while 16381
    // need 16385. Marker rows take five rows of titles and header, then three each, less the empty
    // row after the last one. So 5+3*5460-1 = 16384 fits and 5+3*5461-1 = 16387 does not.
    void limits_data()
    {
        QTest::addColumn<bool>("payroll");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("error");
        const auto many = [](const QString &row, int n) { return QStringList(n, row); };
        QTest::newRow("16380 rows fill the sheet") << false << many("Na", 16380) << 4 << "";
        QTest::newRow("16381 rows do not fit")
            << false << many("Na", 16381) << 4
            << "La hoja admite 16384 renglones y el reporte necesita 16385.";
        // 256 columns is the most the sheet holds, and one more fails.
        QTest::newRow("256 columns") << false << many("Na", 1) << 256 << "";
        QTest::newRow("257 columns") << false << many("Na", 1) << 257
                                     << "La hoja admite 256 columnas y el reporte tiene 257.";
        // Each marker row after the first takes three lines.
        QTest::newRow("5460 marker rows fit") << true << many("Ma", 5460) << 4 << "";
        QTest::newRow("5461 marker rows do not")
            << true << many("Ma", 5461) << 4
            << "La hoja admite 16384 renglones y el reporte necesita 16387.";
    }
    void limits()
    {
        QFETCH(bool, payroll);
        QFETCH(QStringList, rows);
        QFETCH(int, columns);
        QFETCH(QString, error);
        ExportTable table = payrollTable(rows);
        // Extra columns get names only, so the rows keep their four values.
        while (table.names.size() < columns)
            table.names.append(QStringLiteral("X"));
        Result<void> result;
        const QByteArray bytes =
            sheetBytes(payroll ? XlsSheet::Layout::Payroll15x11 : XlsSheet::Layout::Listing, {},
                       table, &result);
        QCOMPARE(result.ok() ? QString() : result.error().message, error);
        // When a limit is exceeded, nothing at all reaches the buffer.
        if (!error.isEmpty())
            QCOMPARE(bytes.size(), 0);
    }

    // Targets starting with "viejo" get an existing file first. 20000 rows exceed the listing's
    // 16380-row limit, and the old file must survive that failure.
    void writeFile_data()
    {
        QTest::addColumn<QString>("target"); // relative to a fresh folder
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("messageStart"); // empty: success
        QTest::newRow("new file") << "nuevo.xls" << 2 << "";
        QTest::newRow("replaces an old file") << "viejo.xls" << 2 << "";
        QTest::newRow("missing folder") << "falta/x.xls" << 2 << "No se pudo crear el archivo ";
        QTest::newRow("too big keeps the old file")
            << "viejo.xls" << 20000 << "No se genero el archivo ";
    }
    void writeFile()
    {
        QFETCH(QString, target);
        QFETCH(int, rows);
        QFETCH(QString, messageStart);
        QTemporaryDir dir;
        const QString path = dir.filePath(target);
        const QByteArray old = "old contents";
        // Contents that cannot be mistaken for a sheet, so the checks can tell whether the file
        // was replaced.
        if (target.startsWith(QLatin1String("viejo"))) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        const ExportTable table = payrollTable(QStringList(rows, QStringLiteral("Na")));
        // On success the file must hold the same bytes that write() produces into a buffer.
        const Result<void> result =
            XlsSheet::writeFile(path, XlsSheet::Layout::Listing, {"T", "E", ""}, table);
        QCOMPARE(result.ok(), messageStart.isEmpty());
        QFile file(path);
        // A failed open means no file exists at the path.
        const bool exists = file.open(QIODevice::ReadOnly);
        const QByteArray contents = exists ? file.readAll() : QByteArray();
        if (messageStart.isEmpty()) {
            QCOMPARE(contents, sheetBytes(XlsSheet::Layout::Listing, {"T", "E", ""}, table));
        } else {
            QVERIFY2(result.error().message.startsWith(messageStart),
                     qPrintable(result.error().message));
            QVERIFY(result.error().message.contains(QDir::toNativeSeparators(path)));
            // On failure an old file keeps its contents byte for byte, and otherwise no file
            // appears.
            QCOMPARE(contents, target.startsWith(QLatin1String("viejo")) ? old : QByteArray());
        }
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 exists ? QStringList{QFileInfo(path).fileName()} : QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestXlsSheet)
#include "tst_xlssheet.moc"

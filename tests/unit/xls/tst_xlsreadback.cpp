// Whole files through the public exports, read back by Debian's xlrd (.xls)
// and openpyxl (.xlsx): what another program sees.

#include "support/XlsTestSupport.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "core/SessionFormat.h"
#include "output/xls/XlsxWorkbook.h"
#include "output/xls/mdlGeneraExcel.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A payroll-like result: every kind of value a row can bring.
ExportTable sampleTable()
{
    // The rows mix the cases the exports must handle. Column 2 holds text ("1234.56") in an N
    // column, and null QVariants become blank or missing cells. "漢" is not in cp1252, so the .xls
    // read-back shows it as "?", while the .xlsx file keeps it.
    ExportTable table;
    table.names = {QStringLiteral("Empleado"), QStringLiteral("Nombre"),
                   QStringLiteral("Sueldo"),   QStringLiteral("Alta"),
                   QStringLiteral("Activo"),   QStringLiteral("Observación")};
    table.types = {QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("N"),
                   QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("C")};
    // Sizes set the .xls column widths as size*256+184. For example, Nombre's 40 gives 40*256+184
    // = 10424.
    table.sizes = {10, 40, 12, 8, 1, 20};
    // Dates read back from .xls as serial numbers: 2024-01-31 as 45322 and 1900-03-01 as 61. From
    // .xlsx they read back as ISO date-times with a dd/mm/yyyy format.
    table.rows = {
        {12, QStringLiteral("Peña Núñez, José"), 12.5, QDate(2024, 1, 31), true,
         QStringLiteral("¿Año nuevo? ¡Sí!")},
        {70000, QStringLiteral("Zoë Ibáñez"), QStringLiteral("1234.56"), QDate(1900, 3, 1), false,
         QVariant()},
        {-3, QStringLiteral("Œuvre – €"), QVariant(), QVariant(), QVariant(), QStringLiteral("漢")},
    };
    return table;
}

// "row,col kind value" for each cell; with font for the ones asked for.
QStringList describe(const QJsonObject &sheet, bool withFormat)
{
    // Builds one line per entry of the read-back's "cells" array, in the array's order, so
    // comparing lists also checks cell order.
    QStringList list;
    for (const QJsonValue &v : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject c = v.toObject();
        const QJsonValue value = c.value(QStringLiteral("value"));
        // Row and column are zero-based, as the expectations show: the first title is "0,0".
        QString text = QStringLiteral("%1,%2 %3 ")
                           .arg(c.value(QStringLiteral("row")).toInt())
                           .arg(c.value(QStringLiteral("col")).toInt())
                           .arg(c.value(QStringLiteral("kind")).toString());
        // Doubles print with up to 15 significant digits, so 12.5 stays "12.5" and 45322 prints
        // with no decimal point. A null or missing value falls through to toString() and leaves
        // only the trailing space, as in "5,5 blank ".
        if (value.isDouble())
            text += QString::number(value.toDouble(), 'g', 15);
        else if (value.isBool())
            text += value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else
            text += value.toString();
        if (withFormat) {
            const QJsonObject font = c.value(QStringLiteral("font")).toObject();
            // The height goes through arg(double), which prints 10.0 as "10". " bold" is added
            // only when the font says so.
            text += QStringLiteral(" | %1 %2%3")
                        .arg(font.value(QStringLiteral("name")).toString())
                        .arg(font.value(QStringLiteral("height")).toDouble())
                        .arg(font.value(QStringLiteral("bold")).toBool() ? " bold" : "");
            // Border entries are joined with no separator, so [1,1,1,1] becomes " borders 1111".
            // The .xls expectations carry borders and the .xlsx ones a number format.
            if (c.contains(QStringLiteral("borders"))) {
                QString borders;
                for (const QJsonValue &b : c.value(QStringLiteral("borders")).toArray())
                    borders += QString::number(b.toInt());
                text += QStringLiteral(" borders ") + borders;
            }
            if (c.contains(QStringLiteral("format")))
                text += QStringLiteral(" fmt ") + c.value(QStringLiteral("format")).toString();
        }
        list.append(text);
    }
    return list;
}

} // namespace

// Each test writes a real file into a QTemporaryDir and reads it back with XlsTest::readBack. The
// recording shell captures which URLs an .xls export asks the desktop to open.
class TestXlsReadBack : public QObject
{
    Q_OBJECT

    Platform::RecordingShell m_shell;

private slots:
    // Runs before each test: it forgets earlier open requests, installs the recording shell and
    // resets the session date style, so every test starts from the same state.
    void init()
    {
        m_shell.opened.clear();
        Platform::setShell(&m_shell);
        SessionFormat::resetDateStyle();
    }
    // Runs after each test, including xlsNoProgramToOpenIt, which had replaced the shell with one
    // of its own.
    void cleanup() { Platform::setShell(nullptr); }

    // There is one data row per .xls layout. The listing puts titles on rows 0 and 1, names on row
    // 3 and data from row 4, in Arial 10. The 15x11 layout adds "Periodo 01" on row 2, so names
    // move to row 4 and data to row 5, and data cells use Arial Narrow 8.
    void xls_data()
    {
        QTest::addColumn<bool>("payroll");
        QTest::addColumn<QStringList>("cells");
        // Suffix shared by every listing data cell: plain Arial 10 with all four border entries 0,
        // where the name row has 1111.
        const QString arial = QStringLiteral(" | Arial 10 borders 0000");
        // Nulls read back as "blank" cells, and the text "1234.56" in the N column reads back as a
        // number.
        QTest::newRow("listing")
            << false
            << QStringList{
                   "0,0 text Pasivo Laboral | Arial Narrow 12 bold borders 0000",
                   "1,0 text Ejercicio 2024 | Arial Narrow 10 bold borders 0000",
                   "3,0 text Empleado | Arial Narrow 10 bold borders 1111",
                   "3,1 text Nombre | Arial Narrow 10 bold borders 1111",
                   "3,2 text Sueldo | Arial Narrow 10 bold borders 1111",
                   "3,3 text Alta | Arial Narrow 10 bold borders 1111",
                   "3,4 text Activo | Arial Narrow 10 bold borders 1111",
                   "3,5 text Observación | Arial Narrow 10 bold borders 1111",
                   "4,0 number 12" + arial,
                   "4,1 text Peña Núñez, José" + arial,
                   "4,2 number 12.5" + arial,
                   "4,3 number 45322" + arial,
                   "4,4 bool true" + arial,
                   "4,5 text ¿Año nuevo? ¡Sí!" + arial,
                   "5,0 number 70000" + arial,
                   "5,1 text Zoë Ibáñez" + arial,
                   "5,2 number 1234.56" + arial,
                   "5,3 number 61" + arial,
                   "5,4 bool false" + arial,
                   "5,5 blank " + arial,
                   "6,0 number -3" + arial,
                   "6,1 text Œuvre – €" + arial,
                   "6,2 blank " + arial,
                   "6,3 blank " + arial,
                   "6,4 blank " + arial,
                   "6,5 text ?" + arial,
               };
        // Same values as the listing, one row lower and in the smaller font.
        const QString small = QStringLiteral(" | Arial Narrow 8 borders 0000");
        QTest::newRow("15x11") << true
                               << QStringList{
                                      "0,0 text Pasivo Laboral | Arial Narrow 12 bold borders 0000",
                                      "1,0 text Ejercicio 2024 | Arial Narrow 10 bold borders 0000",
                                      "2,0 text Periodo 01 | Arial Narrow 10 bold borders 0000",
                                      "4,0 text Empleado | Arial Narrow 10 bold borders 1111",
                                      "4,1 text Nombre | Arial Narrow 10 bold borders 1111",
                                      "4,2 text Sueldo | Arial Narrow 10 bold borders 1111",
                                      "4,3 text Alta | Arial Narrow 10 bold borders 1111",
                                      "4,4 text Activo | Arial Narrow 10 bold borders 1111",
                                      "4,5 text Observación | Arial Narrow 10 bold borders 1111",
                                      "5,0 number 12" + small,
                                      "5,1 text Peña Núñez, José" + small,
                                      "5,2 number 12.5" + small,
                                      "5,3 number 45322" + small,
                                      "5,4 bool true" + small,
                                      "5,5 text ¿Año nuevo? ¡Sí!" + small,
                                      "6,0 number 70000" + small,
                                      "6,1 text Zoë Ibáñez" + small,
                                      "6,2 number 1234.56" + small,
                                      "6,3 number 61" + small,
                                      "6,4 bool false" + small,
                                      "6,5 blank " + small,
                                      "7,0 number -3" + small,
                                      "7,1 text Œuvre – €" + small,
                                      "7,2 blank " + small,
                                      "7,3 blank " + small,
                                      "7,4 blank " + small,
                                      "7,5 text ?" + small,
                                  };
    }
    // Exports through the layout the data row picks, then checks side effects before the file. No
    // message may be shown, and there must be one request to open exactly this file. The session
    // date style must end as DayMonthLongYear.
    void xls()
    {
        QFETCH(bool, payroll);
        QFETCH(QStringList, cells);
        ScopedMessageRecorder messages;
        // The folder and anything written into it are removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pasivo Laboral.xls"));
        const ExportTable t = sampleTable();
        mdlGeneraExcel excel;
        // Both calls take the same arguments, and only the 15x11 one adds the "Periodo 01" title.
        const bool done =
            payroll ? excel.GenFileXls15x11(path, "Pasivo Laboral", "Ejercicio 2024", t.rows,
                                            t.names, t.types, t.sizes, "Periodo 01")
                    : excel.GenFileXls(path, "Pasivo Laboral", "Ejercicio 2024", t.rows, t.names,
                                       t.types, t.sizes);
        QVERIFY(done);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(m_shell.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QCOMPARE(SessionFormat::dateStyle(), SessionFormat::DateStyle::DayMonthLongYear);

        // readBack reports a failure in its "error" field, so an empty string there means the file
        // was read.
        const QJsonObject sheet = XlsTest::readBack(path);
        QCOMPARE(sheet.value(QStringLiteral("error")).toString(), QString());
        // cp1252 has no "漢", which is why that cell reads back as "?".
        QCOMPARE(sheet.value(QStringLiteral("encoding")).toString(), QStringLiteral("cp1252"));
        // The expected widths follow size*256+184: Observación 20 gives 5304, Activo 1 gives 440,
        // and the N columns plus Alta (size 8) give 2232.
        QCOMPARE(describe(sheet, true), cells);
        // Numeric columns 8 characters wide, the others their size.
        QCOMPARE(sheet.value(QStringLiteral("widths")).toArray(),
                 (QJsonArray{2232, 10424, 2232, 2232, 440, 5304}));
    }

    // The target's folders do not exist. The export must fail with exactly one Stop message naming
    // the native path, never ask the shell to open anything, and leave no file.
    void xlsCannotBeWritten()
    {
        ScopedMessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no/existe/Pasivo.xls"));
        const ExportTable t = sampleTable();
        mdlGeneraExcel excel;
        QVERIFY(!excel.GenFileXls(path, "T", "", t.rows, t.names, t.types, t.sizes));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgKind::Stop);
        QCOMPARE(messages.last().title, QStringLiteral("Atención!!!"));
        // Only the start is compared, since the message may go on after the path. The full text is
        // printed if the check fails.
        QVERIFY2(messages.last().text.startsWith(QStringLiteral("No se pudo crear el archivo ") +
                                                 QDir::toNativeSeparators(path) + "."),
                 qPrintable(messages.last().text));
        QVERIFY(m_shell.opened.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // A desktop with no program for .xls files: the file is there all the same, and
    // the user is told where.
    void xlsNoProgramToOpenIt()
    {
        // A shell that records each request and reports that no program could open it.
        struct NoProgram : Platform::Shell
        {
            bool open(const QUrl &url) override
            {
                asked.append(url);
                return false;
            }
            QList<QUrl> asked;
        } shell;
        // Replaces the recording shell that init installed, for this test only.
        Platform::setShell(&shell);
        ScopedMessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pasivo Laboral.xls"));
        const ExportTable t = sampleTable();
        mdlGeneraExcel excel;
        // The export still counts as done, because the file is written. The user gets one Info
        // message with its folder instead of an error.
        QVERIFY(excel.GenFileXls(path, "Pasivo Laboral", "", t.rows, t.names, t.types, t.sizes));
        QCOMPARE(shell.asked, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(QFile::exists(path));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgKind::Info);
        QCOMPARE(messages.last().text,
                 QStringLiteral("El archivo se generó en:\n\n") + QDir::toNativeSeparators(path) +
                     QStringLiteral("\n\nNo hay un programa para abrirlo en este equipo; ábralo "
                                    "desde esa carpeta."));
    }

    // Writes the sample through XlsxWorkbook, collecting each value the progress callback
    // receives. The expected lines use the kinds s, n, d and b for text, numbers, dates and
    // booleans.
    void xlsx()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Sabana.xlsx"));
        QList<int> steps;
        const Result<void> written =
            XlsxWorkbook::write(path, QStringLiteral("Compañía Demo"),
                                QStringLiteral("TOTAL DE PERCEPCIONES-DEDUCCIONES POR CC"),
                                sampleTable(), [&steps](int n) { steps.append(n); });
        QVERIFY2(written.ok(), qPrintable(written.ok() ? QString() : written.error().detail));
        // The callback must be called six times, with these values in this order.
        QCOMPARE(steps, (QList<int>{1, 2, 2, 1, 1, 1}));
        // Hidden files are listed too, so a leftover temporary file beside the workbook would fail
        // this check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Sabana.xlsx")});

        const QJsonObject sheet = XlsTest::readBack(path);
        QCOMPARE(sheet.value(QStringLiteral("error")).toString(), QString());
        // Suffix for plain body cells: Calibri 11, number format General, not bold.
        const QString plain = QStringLiteral(" | Calibri 11 fmt General");
        // The two titles sit in column 1 of rows 0 and 1 in bold Arial 10. Names on row 3 are not
        // bold, unlike the .xls header. Nulls produce no cell at all, so 5,5 and 6,2 to 6,4 are
        // missing.
        const QStringList expected = {
            "0,1 s Compañía Demo | Arial 10 bold fmt General",
            "1,1 s TOTAL DE PERCEPCIONES-DEDUCCIONES POR CC | Arial 10 bold fmt General",
            "3,0 s Empleado" + plain,
            "3,1 s Nombre" + plain,
            "3,2 s Sueldo" + plain,
            "3,3 s Alta" + plain,
            "3,4 s Activo" + plain,
            "3,5 s Observación" + plain,
            "4,0 n 12" + plain,
            "4,1 s Peña Núñez, José" + plain,
            "4,2 n 12.5" + plain,
            "4,3 d 2024-01-31T00:00:00 | Calibri 11 fmt dd/mm/yyyy",
            "4,4 b true" + plain,
            "4,5 s ¿Año nuevo? ¡Sí!" + plain,
            "5,0 n 70000" + plain,
            "5,1 s Zoë Ibáñez" + plain,
            "5,2 n 1234.56" + plain,
            "5,3 d 1900-03-01T00:00:00 | Calibri 11 fmt dd/mm/yyyy",
            "5,4 b false" + plain,
            "6,0 n -3" + plain,
            "6,1 s Œuvre – €" + plain,
            "6,5 s 漢" + plain,
        };
        QCOMPARE(describe(sheet, true), expected);
    }

    // A 40000-character text is cut to 32767 characters, the most an Excel cell holds. The table
    // has names and one row but no types or sizes.
    void xlsxLongText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("largo.xlsx"));
        ExportTable table;
        table.names = {QStringLiteral("Texto")};
        table.rows = {{QString(40000, QChar(0xF1))}};
        const Result<void> written = XlsxWorkbook::write(path, "T", "", table);
        QVERIFY2(written.ok(), qPrintable(written.ok() ? QString() : written.error().detail));
        const QJsonObject sheet = XlsTest::readBack(path);
        const QJsonArray cells = sheet.value(QStringLiteral("cells")).toArray();
        // The long text is the only data cell, so it is the last one read back.
        QCOMPARE(cells.last().toObject().value(QStringLiteral("value")).toString(),
                 QString(32767, QChar(0xF1)));
    }

    // Two ways for the target to be unusable: a folder that does not exist, and a directory
    // already standing at the path.
    void xlsxCannotBeWritten_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "no/existe/libro.xlsx";
        QTest::newRow("a folder in the way") << "carpeta";
    }
    void xlsxCannotBeWritten()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        // Created for both data rows, though only the second one targets it.
        QDir(dir.path()).mkdir(QStringLiteral("carpeta"));
        const QString path = dir.filePath(target);
        ExportTable table;
        table.names = {QStringLiteral("A")};
        const Result<void> written = XlsxWorkbook::write(path, "T", "", table);
        // A failure must give a message with the native path and a non-empty detail.
        QVERIFY(!written.ok());
        QCOMPARE(written.error().message, QStringLiteral("No se pudo generar el archivo ") +
                                              QDir::toNativeSeparators(path) + ".");
        QVERIFY(!written.error().detail.isEmpty());
        // entryList lists files only, so the "carpeta" directory itself is not counted.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestXlsReadBack)
#include "tst_xlsreadback.moc"

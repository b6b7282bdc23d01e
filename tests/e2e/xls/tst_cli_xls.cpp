// quelvaro-cli xls / xlsx on the demo database, the files read back by
// Debian's xlrd and openpyxl.

#include "support/XlsTestSupport.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

namespace {

// Runs the command-line export as the administrator through CliRunner, checks what it prints and
// the exit code, and then has XlsTest::readBack return the written sheet's cells as JSON. The
// cells are compared, in the reader's order, as "row,col value" strings against the layout each
// case expects. kEco is the statement most cases share, and it carries a number, accented text, a
// date, a flag, an amount and a single character, so each kind of cell is covered. The failure
// cases check the exit code and the start of the error text. They also check that nothing reaches
// standard output and that no a.xls or a.xlsx file is left in the runner's folder.
const QString kEco =
    QStringLiteral("exec DemoPrueba_Eco 5, 'Peña Núñez', '20240131', 1, 1234.56, 'ñ'");

// "row,col value" of every cell, values as the reader gives them.
QStringList values(const QJsonObject &sheet)
{
    // A sheet without a "cells" array yields an empty list, so the comparison then fails on the
    // first expected cell.
    QStringList list;
    for (const QJsonValue &v : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject c = v.toObject();
        const QJsonValue value = c.value(QStringLiteral("value"));
        // Doubles use 'g' with 15 significant digits, so 5 prints as "5" and 1234.56 as "1234.56",
        // with no trailing ".0" or binary noise. Bools become "true" or "false". Anything else
        // goes through toString, so a null value becomes an empty string, as in the expected "6,2
        // ".
        QString text = value.isDouble() ? QString::number(value.toDouble(), 'g', 15)
                       : value.isBool() ? QString::fromLatin1(value.toBool() ? "true" : "false")
                                        : value.toString();
        // For example, row 4, column 5 holding 1234.56 becomes "4,5 1234.56".
        list.append(QStringLiteral("%1,%2 %3")
                        .arg(c.value(QStringLiteral("row")).toInt())
                        .arg(c.value(QStringLiteral("col")).toInt())
                        .arg(text));
    }
    return list;
}

} // namespace

class TestCliXls : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    void exports_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("cells");
        // The xls and xlsx cases both expect the column names on row 3, so they share this list.
        const QStringList headers = {"3,0 numero",  "3,1 texto",   "3,2 fecha", "3,3 dia",
                                     "3,4 bandera", "3,5 importe", "3,6 clave"};
        // Each title goes in column 0 of its own row. The date cells of the .xls read back as
        // plain numbers, and the last value keeps its trailing spaces, so the reader's text is
        // compared untrimmed.
        QTest::newRow("xls") << QStringList{"xls",       "eco.xls",       "--titulo", "Prueba",
                                            "--titulo2", "Compañía Demo", "--",       kEco}
                             << "eco.xls"
                             << QStringList{"0,0 Prueba", "1,0 Compañía Demo"} + headers +
                                    QStringList{"4,0 5",     "4,1 Peña Núñez", "4,2 45322",
                                                "4,3 45322", "4,4 true",       "4,5 1234.56",
                                                "4,6 ñ    "};
        // In the 15x11 layout, the title, the second title and the detail fill rows 0 to 2, the
        // headings sit on row 4 and the data starts on row 5. The second data row comes back on
        // row 8, the heading "[3999Sueldo]" comes back as "Sueldo", and clave 999999999 comes back
        // as an empty cell.
        QTest::newRow("xls 15x11")
            << QStringList{"xls",
                           "n15.xls",
                           "--15x11",
                           "--titulo",
                           "REPORTE DE NOMINA 15X11",
                           "--titulo2",
                           "Demo",
                           "--detalle",
                           "Periodo 01",
                           "--",
                           "select 1 as num, 'Ana' as nombre, 999999999 as clave, 12.5 as "
                           "[3999Sueldo] union all select 2, 'Luis', 7, 3.25"}
            << "n15.xls"
            << QStringList{"0,0 REPORTE DE NOMINA 15X11",
                           "1,0 Demo",
                           "2,0 Periodo 01",
                           "4,0 num",
                           "4,1 nombre",
                           "4,2 clave",
                           "4,3 Sueldo",
                           "5,0 1",
                           "5,1 Ana",
                           "6,2 ",
                           "6,3 12.5",
                           "8,0 2",
                           "8,1 Luis",
                           "8,2 7",
                           "8,3 3.25"};
        // The .xlsx puts its single title at column 1 and reads both date cells back as ISO
        // date-times, where the .xls gave plain numbers.
        QTest::newRow("xlsx") << QStringList{"xlsx", "eco.xlsx", "--titulo", "Prueba", "--", kEco}
                              << "eco.xlsx"
                              << QStringList{"0,1 Prueba"} + headers +
                                     QStringList{"4,0 5",
                                                 "4,1 Peña Núñez",
                                                 "4,2 2024-01-31T00:00:00",
                                                 "4,3 2024-01-31T00:00:00",
                                                 "4,4 true",
                                                 "4,5 1234.56",
                                                 "4,6 ñ    "};
    }
    void exports()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(QStringList, cells);
        const CliRun r = m_cli.runAs(CliRunner::administrador(), args);
        QCOMPARE(r.exitCode, 0);
        // Standard output must be exactly the absolute path of the written file inside the
        // runner's folder, followed by one newline.
        QCOMPARE(r.out, QDir(m_cli.dir()).absoluteFilePath(file) + '\n');
        const QJsonObject sheet = XlsTest::readBack(m_cli.path(file));
        // readBack reports a file it could not open through an "error" key, and an empty value
        // means the cells below are real.
        QCOMPARE(sheet.value(QStringLiteral("error")).toString(), QString());
        QCOMPARE(values(sheet), cells);
    }

    void failures_data()
    {
        // Usage mistakes exit with 2; failures while querying or writing exit with 1.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errStart");
        QTest::newRow("no file") << QStringList{"xls", "--titulo", "T", "--", kEco} << 2
                                 << "Falta el nombre del archivo.";
        QTest::newRow("no title") << QStringList{"xls", "a.xls", "--", kEco} << 2
                                  << "Falta --titulo TITULO.";
        QTest::newRow("no statement") << QStringList{"xlsx", "a.xlsx", "--titulo", "T"} << 2
                                      << "Falta la instruccion despues de --.";
        QTest::newRow("detail without 15x11")
            << QStringList{"xls", "a.xls", "--titulo", "T", "--detalle", "D", "--", kEco} << 2
            << "--detalle solo se usa con --15x11.";
        // --15x11 is accepted only by xls; xlsx rejects it as an unknown argument, not with a
        // dedicated message.
        QTest::newRow("15x11 is for xls")
            << QStringList{"xlsx", "a.xlsx", "--15x11", "--titulo", "T", "--", kEco} << 2
            << "Argumento desconocido: --15x11";
        // The server's error text is expected to start with the statement that failed.
        QTest::newRow("server error")
            << QStringList{"xls", "a.xls", "--titulo", "T", "--", "exec QuelvaroNoExiste"} << 1
            << "exec QuelvaroNoExiste";
        QTest::newRow("xls into a missing folder")
            << QStringList{"xls", "no/existe/a.xls", "--titulo", "T", "--", kEco} << 1
            << "No se pudo crear el archivo ";
        // A missing folder gives a different message for each format: xls reports the file it
        // could not create, and xlsx reports the worksheet library's error.
        QTest::newRow("xlsx into a missing folder")
            << QStringList{"xlsx", "no/existe/a.xlsx", "--titulo", "T", "--", kEco} << 1
            << "ERROR! Excel worksheet not available. [";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, errStart);
        const CliRun r = m_cli.runAs(CliRunner::administrador(), args);
        QCOMPARE(r.exitCode, exitCode);
        // Only the start of the error is fixed. On a mismatch the whole stderr text becomes the
        // failure message.
        QVERIFY2(r.err.startsWith(errStart), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        // The "a.xls*" pattern covers both a.xls and a.xlsx, so no failing case may leave a
        // partial file.
        QCOMPARE(QDir(m_cli.dir()).entryList({"a.xls*"}, QDir::Files), QStringList());
    }
};

// The tests use no widgets, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestCliXls)
#include "tst_cli_xls.moc"

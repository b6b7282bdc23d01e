// quelvaro-cli auditoria on the demo database: the audit rendered to PDF and
// read back with pdftotext -layout against the committed text (each
// company's and the grand totals checked to the cent against the lines), the
// same changes as CSV and in the spreadsheet (read back with xlrd), the
// no-data message and the options. QUELVARO_UPDATE_GOLDEN=1 rewrites the
// references (look at the PDFs before committing them).

#include "support/CliRunner.h"
#include "support/PdfText.h"
#include "support/XlsTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Reference texts live in the source tree, not in the runner's working directory, so update mode
// rewrites the committed files themselves.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/auditoria/");
// Each run receives this as an environment entry in KEY=value form, beside its command-line
// arguments.
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// The global options come first and the verb last, so whatever a caller appends after this list is
// read as an option of auditoria.
QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("auditoria")};
}

// Parses a printed amount into whole cents without floating point, e.g. "-1,234.56" loses its
// comma, is marked negative, loses the sign, splits into "1234" and "56" and gives 1234*100+56 =
// 123456, returned as -123456. With no dot, parts.value(1) is an empty string, which converts to
// 0.
qint64 cents(QString amount)
{
    amount.remove(QLatin1Char(','));
    const bool negative = amount.startsWith(QLatin1Char('-'));
    amount.remove(QLatin1Char('-'));
    const QStringList parts = amount.split(QLatin1Char('.'));
    const qint64 value = parts.at(0).toLongLong() * 100 + parts.value(1).toLongLong();
    return negative ? -value : value;
}

// The three amounts of a line: before, after and the difference.
struct Importes
{
    // For change lines this is how many were summed; for total lines it is the n printed in "(n
    // cambios)".
    int count = 0;
    qint64 anterior = 0;
    qint64 actual = 0;
    qint64 diferencia = 0;
    // The defaulted comparison lets QCOMPARE check count and all three amounts at once, and lets
    // QList<Importes> compare element by element.
    bool operator==(const Importes &) const = default;
};

struct Lines
{
    Importes lines;                // summed over the changes' lines
    QList<Importes> companyTotals; // "Total empresa N (n cambios):"
    Importes grand;                // "Total general (n cambios):"
    QList<Importes> companyLines;  // the lines summed company by company
};

// Walks the pdftotext layout output line by line, summing every change line into the overall sums
// and into a running per-company sum that is closed and reset at each "Total empresa" line. The
// grand total does not reset it, so change lines after the last company total count only toward
// l.lines.
Lines lines(const QString &text)
{
    // A change line starts with a number and ends with a dd/mm/yyyy date, a number and exactly
    // three amounts at the end of the line; static so the pattern is compiled once.
    static const QRegularExpression change(
        QStringLiteral("^\\s*\\d+\\s+\\S.*\\d\\d/\\d\\d/"
                       "\\d{4}\\s+\\d+\\s+(-?[\\d,]+\\.\\d\\d)\\s+(-?[\\d,]+\\.\\d\\d)"
                       "\\s+(-?[\\d,]+\\.\\d\\d)$"));
    // Not anchored at the start, so leading spaces or text before "Total" do not stop a match;
    // captured(1) tells a company total from the grand total.
    static const QRegularExpression total(QStringLiteral(
        "Total (empresa \\d+|general) \\((\\d+) cambios?\\):\\s+(-?[\\d,]+\\.\\d\\d)\\s+"
        "(-?[\\d,]+\\.\\d\\d)\\s+(-?[\\d,]+\\.\\d\\d)$"));
    Lines l;
    Importes company;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const auto m = change.match(line); m.hasMatch()) {
            // One match feeds both accumulators, so the overall and per-company sums cannot drift
            // apart.
            for (Importes *i : {&l.lines, &company}) {
                ++i->count;
                i->anterior += cents(m.captured(1));
                i->actual += cents(m.captured(2));
                i->diferencia += cents(m.captured(3));
            }
        } else if (const auto t = total.match(line); t.hasMatch()) {
            // Capture 2 is the printed count; captures 3 to 5 are anterior, actual and diferencia
            // in column order.
            const Importes i{t.captured(2).toInt(), cents(t.captured(3)), cents(t.captured(4)),
                             cents(t.captured(5))};
            if (t.captured(1) == QLatin1String("general")) {
                l.grand = i;
            } else {
                l.companyTotals.append(i);
                // The lines seen since the previous company total are stored beside that company's
                // printed total, at the same index, for QCOMPARE to pair.
                l.companyLines.append(company);
                company = {};
            }
        }
    }
    return l;
}

// Linear search of the "cells" array from XlsTest::readBack for the cell at the given row and
// column. An empty object means no such cell, which listaYHoja uses to find the end of the data
// rows.
QJsonObject cellAt(const QJsonObject &sheet, int row, int col)
{
    for (const QJsonValue &v : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject c = v.toObject();
        if (c.value(QStringLiteral("row")).toInt() == row &&
            c.value(QStringLiteral("col")).toInt() == col)
            return c;
    }
    return {};
}

// The date range shared by every run that is expected to find changes.
const QStringList kPrimerSemestre{"--de", "2024-01-01", "--a", "2024-07-31"};

} // namespace

class TestCliAuditoria : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    // Copies the report template into an FReports folder inside the runner's directory before any
    // test runs.
    void initTestCase()
    {
        QDir(m_cli.dir()).mkpath(QStringLiteral("FReports"));
        QVERIFY(QFile::copy(
            QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/listadoAuditoriaDeSueldos.fr3"),
            m_cli.path(QStringLiteral("FReports/listadoAuditoriaDeSueldos.fr3"))));
    }

    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        // How many "Total empresa" lines the report must print.
        QTest::addColumn<int>("companies");
        QTest::newRow("salary, every company, the first payroll type of the latest year")
            << session("todas") + kPrimerSemestre + QStringList{"--pdf", "sueldo.pdf"}
            << "listadoAuditoriaDeSueldos.txt" << 2;
        QTest::newRow("SDI of the fortnightly payroll, trusted staff still employed, 1 and 3")
            << session("1,3") + kPrimerSemestre + QStringList{"--variacion",
                                                              "sdi",
                                                              "--tipo",
                                                              "4",
                                                              "--trabajador",
                                                              "activo",
                                                              "--tipo-trabajador",
                                                              "confianza",
                                                              "--pdf",
                                                              "sdi.pdf"}
            << "listadoAuditoriaDeSueldos-sdi.txt" << 2;
    }
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        QFETCH(int, companies);
        // Without pdftotext the PDF cannot be read back, so the row is skipped rather than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The output file name is always the last argument; the runner resolves it inside its own
        // directory.
        const QString pdf = m_cli.path(args.last());
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // On success the CLI's whole standard output is the written file's path and a newline.
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        // Every change counted once; each company's totals and the grand totals
        // are the sums of its lines to the cent, and the difference adds up.
        const Lines l = lines(text);
        // Without at least one parsed change every sum below would be zero and the equalities
        // would pass on an unreadable PDF.
        QVERIFY(l.lines.count > 0);
        // The grand total's count and all three amounts must equal the sums over every change
        // line.
        QCOMPARE(l.grand, l.lines);
        QCOMPARE(l.companyTotals.size(), companies);
        QCOMPARE(l.companyTotals, l.companyLines);
        // For example, 331.72 before and 347.68 after give 1596 cents in the diferencia column.
        QCOMPARE(l.grand.actual - l.grand.anterior, l.grand.diferencia);

        QFile ref(kData + reference);
        // Update mode writes the new reference and copies the PDF to /tmp for a look, then returns
        // without comparing.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        // On failure the message names the reference file that could not be opened.
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // The list, the report and the spreadsheet hold the same changes.
    void listaYHoja()
    {
        const CliRun report = m_cli.run(
            session("todas") + kPrimerSemestre + QStringList{"--pdf", "h.pdf"}, kPassword);
        QCOMPARE(report.exitCode, 0);
        // The PDF's parsed lines are the reference that the CSV and the spreadsheet are measured
        // against.
        const Lines l = lines(pdfTextLimpio(m_cli.path(QStringLiteral("h.pdf"))));

        const CliRun csv =
            m_cli.run(session("todas") + kPrimerSemestre + QStringList{"--csv"}, kPassword);
        QCOMPARE(csv.err, QString());
        QCOMPARE(csv.exitCode, 0);
        // SkipEmptyParts drops the empty piece after the final newline, so the row count equals
        // the number of records.
        QStringList rows = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.takeFirst(), QStringLiteral("Empresa,Nombre Empresa,Numero Empleado,Nombre,"
                                                  "Movimiento,$ Anterior,Fecha,$ Actual"));
        QCOMPARE(rows.size(), l.lines.count);
        // The company name is quoted because it holds a comma; the amounts carry no quotes.
        QCOMPARE(rows.first(),
                 QStringLiteral("1,\"Comercializadora Valle del Bajío, S.A. de C.V.\",1003,FLORES "
                                "DOMÍNGUEZ ALEJANDRO,MODIFICACION,331.72,2024-01-08,347.68"));
        qint64 actual = 0;
        for (const QString &row : rows)
            actual += cents(row.section(QLatin1Char(','), -1));
        QCOMPARE(actual, l.grand.actual);

        const CliRun xls = m_cli.run(session("todas") + kPrimerSemestre +
                                         QStringList{"--xls", "AuditoriaSueldos.xls"},
                                     kPassword);
        QCOMPARE(xls.err, QString());
        QCOMPARE(xls.exitCode, 0);
        QCOMPARE(xls.out, m_cli.path(QStringLiteral("AuditoriaSueldos.xls")) + '\n');
        const QJsonObject sheet =
            XlsTest::readBack(m_cli.path(QStringLiteral("AuditoriaSueldos.xls")));
        // An empty "error" means readBack could read the file.
        QCOMPARE(sheet.value(QStringLiteral("error")).toString(), QString());
        QCOMPARE(cellAt(sheet, 0, 0).value(QStringLiteral("value")).toString(),
                 QStringLiteral("Auditoria de Sueldos"));
        QCOMPARE(cellAt(sheet, 3, 8).value(QStringLiteral("value")).toString(),
                 QStringLiteral("diferencia"));
        int count = 0;
        qint64 diferencia = 0;
        // Data rows start at row 4, under the header row 3, and end at the first row with no cell
        // in column 0. Values are doubles, so they are rounded to cents rather than truncated:
        // 15.96*100 can come out just below 1596.
        for (int row = 4; !cellAt(sheet, row, 0).isEmpty(); ++row, ++count)
            diferencia +=
                qRound64(cellAt(sheet, row, 8).value(QStringLiteral("value")).toDouble() * 100);
        QCOMPARE(count, l.lines.count);
        QCOMPARE(diferencia, l.grand.diferencia);
    }

    // Nothing in the range: the folder's message on standard error and no file.
    void sinDatos_data()
    {
        QTest::addColumn<QStringList>("output");
        QTest::newRow("report") << QStringList{"--pdf", "vacio.pdf"};
        QTest::newRow("spreadsheet") << QStringList{"--xls", "vacio.xls"};
    }
    void sinDatos()
    {
        QFETCH(QStringList, output);
        // No date options are given, so the CLI's own default range applies, and on the demo data
        // that range must find nothing.
        const CliRun run = m_cli.run(session("todas") + output, kPassword);
        // No data is exit 1; bad options are exit 2 in usage().
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
                 QStringLiteral("El reporte no puede ser generado, no se encontro información.\n"));
        // No file matching vacio.* may be left behind, for either output kind.
        QCOMPARE(QDir(m_cli.dir()).entryList({"vacio.*"}, QDir::Files), QStringList());
    }

    // The lists' values are checked against the lists the page would show.
    void fueraDeLista_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("a year without payrolls")
            << QStringList{"--ayo", "2019", "--csv"}
            << "No hay nóminas del año 2019; los años son: 2024, 2023, 2022.\n";
        QTest::newRow("a payroll type the year does not have")
            << QStringList{"--tipo", "6", "--csv"}
            << "No hay tipo de nómina 6 en 2024; los tipos son: 01 Semanal, 02 Decenal, 03 "
               "Catorcenal, 04 Quincenal, 05 Mensual.\n";
    }
    void fueraDeLista()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Only the listed option and --csv are added, so the rest comes from the CLI's defaults.
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        // The message lists the valid choices, so the whole of standard error is compared exactly.
        QCOMPARE(run.err, message);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        // Missing and doubled outputs get the same message.
        const QString accion =
            QStringLiteral("Indique una acción: --csv, --pdf ARCHIVO o --xls ARCHIVO.");
        QTest::newRow("no output") << QStringList{"--de", "2024-01-01"} << accion;
        QTest::newRow("two outputs") << QStringList{"--csv", "--pdf", "a.pdf"} << accion;
        QTest::newRow("variation") << QStringList{"--variacion", "integrado", "--csv"}
                                   << "--variacion toma sueldo|sdi, no «integrado».";
        QTest::newRow("employees") << QStringList{"--trabajador", "vigente", "--csv"}
                                   << "--trabajador toma activo|baja|todos, no «vigente».";
        QTest::newRow("employee type")
            << QStringList{"--tipo-trabajador", "eventual", "--csv"}
            << "--tipo-trabajador toma sindicalizado|confianza|todos, no «eventual».";
        // An empty problem always passes startsWith, so these rows check only the exit code and
        // the usage text.
        QTest::newRow("a date that does not exist")
            << QStringList{"--a", "2024-02-30", "--csv"} << "";
        QTest::newRow("a year that is no number") << QStringList{"--ayo", "dos mil", "--csv"} << "";
        QTest::newRow("unknown option")
            << QStringList{"--csv", "--orden", "1"} << "Argumento desconocido: --orden";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        // Standard error starts with the specific problem and then carries the usage synopsis,
        // checked below.
        QVERIFY2(run.err.startsWith(problem), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("auditoria [--variacion sueldo|sdi]")));
    }

    // Without the audit button's permission (J1) nothing is queried.
    void sinPermiso()
    {
        // A different user with its own password, on company 2 only.
        const CliRun run =
            m_cli.run({"--usuario", "consulta", "--empresas", "2", "auditoria", "--csv"},
                      {QStringLiteral("QUELVARO_PASSWORD=norte2024")});
        // A missing permission is exit 1, like no data, not the usage exit 2.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("El usuario consulta no tiene permiso para este reporte "
                                         "(QV J J1).\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliAuditoria)
#include "tst_cli_auditoria.moc"

// quelvaro-cli excedentes-imss on the demo database: the excess report and the
// report that says there is none, rendered to PDF and read back with pdftotext
// -layout against the committed text, the four amounts of the grand total
// checked to the cent against the lines; the year check, a calculation the
// database cannot make, the permission and the options.
// QUELVARO_UPDATE_GOLDEN=1 rewrites the references (look at the PDFs first).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <array>

namespace {

// QUELVARO_SOURCE_DIR is joined to the literal at compile time. The committed reference texts live
// in this directory.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/excedentes/");
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// Session options and the verb; each test appends the report's own options after them.
QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("excedentes-imss")};
}

// Each runner needs both templates in its own directory, which is why failedCalculation calls this
// for its second runner too.
void copyTemplates(const CliRunner &cli)
{
    cli.installTemplates({"excedentesIMSS.fr3", "noExcedentesIMSS.fr3"});
}

// Removes the thousands separators and splits at the point, so "1,234.56" becomes 1234 * 100 + 56
// = 123456. A missing fraction counts as 0. The regexes only capture exactly two decimals.
qint64 cents(QString amount)
{
    amount.remove(QLatin1Char(','));
    const QStringList parts = amount.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 + parts.value(1).toLongLong();
}

// The employees' lines (an affiliation number, which a long name may touch,
// then the amounts) and the
// grand total: base, employer's, worker's and total, in centavos.
struct Lines
{
    // The number of employee lines matched.
    int count = 0;
    // Base, employer's, worker's and total, in capture order 1 to 4.
    std::array<qint64, 4> sums{};
    int mismatches = 0; // lines whose two quotas do not add up to their total
    // Stays -1 when no grand-total line is found, so comparing it with count fails.
    int grandCount = -1;
    // The same -1 sentinel, so a missing total cannot match the sums.
    std::array<qint64, 4> grand{-1, -1, -1, -1};
};

Lines lines(const QString &text)
{
    static const QString amount = QStringLiteral("([\\d,]+\\.\\d\\d)");
    // \D before the eleven digits means a letter from a name may touch the affiliation number. The
    // four amounts must end the line.
    static const QRegularExpression employee(
        QStringLiteral("\\D\\d{11}\\s+[\\d,]+\\.\\d\\d\\s+\\d+\\s.*\\s%1\\s+%1\\s+%1\\s+%1$")
            .arg(amount));
    // "línea" or "líneas"; capture 1 is the count and captures 2 to 5 are the four amounts.
    static const QRegularExpression grand(
        QStringLiteral("Total general \\((\\d+) líneas?\\):\\s+%1\\s+%1\\s+%1\\s+%1$").arg(amount));
    Lines l;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const auto m = employee.match(line); m.hasMatch()) {
            ++l.count;
            for (int i = 0; i < 4; ++i)
                l.sums.at(i) += cents(m.captured(i + 1));
            // The employer's plus the worker's quota must equal the line's total, e.g. 150.25 +
            // 49.75 = 200.00.
            if (cents(m.captured(2)) + cents(m.captured(3)) != cents(m.captured(4)))
                ++l.mismatches;
        } else if (const auto g = grand.match(line); g.hasMatch()) {
            l.grandCount = g.captured(1).toInt();
            for (int i = 0; i < 4; ++i)
                l.grand.at(i) = cents(g.captured(i + 2));
        }
    }
    return l;
}

} // namespace

class TestCliExcedentes : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    void initTestCase() { copyTemplates(m_cli); }

    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("excess");
        QTest::newRow("company 3, May 2024")
            << session("3") + QStringList{"--de",       "2024-05-01", "--a",
                                          "2024-05-31", "--pdf",      "excedentesIMSS.pdf"}
            << "excedentesIMSS.txt" << true;
        QTest::newRow("every company, March 2021: no settlement, no excess")
            << session("todas") + QStringList{"--de",       "2021-03-05", "--a",
                                              "2021-03-31", "--pdf",      "noExcedentesIMSS.pdf"}
            << "noExcedentesIMSS.txt" << false;
    }
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        QFETCH(bool, excess);
        // Without pdftotext the PDF cannot be read back, so the row is skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The last argument is the --pdf name. The CLI must print exactly this path, resolved in
        // the runner's directory, as its only output.
        const QString pdf = m_cli.path(args.last());
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        const Lines l = lines(text);
        if (excess) {
            QVERIFY(l.count > 0);
            QCOMPARE(l.mismatches, 0);
            // The count the total line states must equal the lines actually printed.
            QCOMPARE(l.grandCount, l.count);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(l.grand.at(i), l.sums.at(i));
        } else {
            // The no-excess report has no employee lines but still prints the requested dates.
            QCOMPARE(l.count, 0);
            QVERIFY(text.contains(QStringLiteral("Del 5 / Marzo / 2021 al 31 / Marzo / 2021")));
        }

        QFile ref(kData + reference);
        // In update mode the reference is rewritten and the PDF is copied to /tmp for inspection,
        // with nothing compared.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // Dates in two years: the folder's message on standard error, nothing asked, no file.
    void twoYears()
    {
        // The trace shows whether the calculation was ever sent to the database.
        const QString trace = m_cli.path(QStringLiteral("anios.sql"));
        const CliRun run = m_cli.run(
            QStringList{"--traza-sql", trace} + session("todas") +
                QStringList{"--de", "2023-12-01", "--a", "2024-01-31", "--pdf", "anios.pdf"},
            kPassword);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
                 QStringLiteral("El rango de fechas no puede pertenecer a años distintos.\n"));
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("anios.pdf"))));
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("CalcularExcedentesImss"));
    }

    // A calculation the database cannot make is a failure, not "no excess".
    void failedCalculation()
    {
        // A second runner with its own copy of the database, so the dropped table does not affect
        // m_cli's tests.
        CliRunner broken;
        copyTemplates(broken);
        const CliRun drop = broken.run(
            {"--usuario", "administrador", "sql", "DROP TABLE liquidacion_imss"}, kPassword);
        // The sql verb must succeed in dropping the table before the report can be tried against
        // it.
        QCOMPARE(drop.exitCode, 0);
        const CliRun run =
            broken.run(session("todas") + QStringList{"--de", "2024-03-01", "--a", "2024-03-31",
                                                      "--pdf", "fallo.pdf"},
                       kPassword);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // The database's error reaches standard error rather than being turned into "no excess".
        QVERIFY2(run.err.contains(QStringLiteral("Invalid object name 'liquidacion_imss'")),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(broken.path(QStringLiteral("fallo.pdf"))));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no output") << QStringList{"--de", "2024-05-01"} << "Indique --pdf ARCHIVO.";
        QTest::newRow("a date that does not exist")
            << QStringList{"--de", "2024-02-30", "--pdf", "a.pdf"}
            << "--de toma una fecha AAAA-MM-DD, no «2024-02-30».";
        QTest::newRow("day first") << QStringList{"--a", "31/05/2024", "--pdf", "a.pdf"}
                                   << "--a toma una fecha AAAA-MM-DD, no «31/05/2024».";
        QTest::newRow("unknown argument") << QStringList{"--pdf", "a.pdf", "--fecha", "2024-05-01"}
                                          << "Argumento desconocido: --fecha";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        QCOMPARE(run.exitCode, 2);
        // Only the first line of standard error is compared, and it must match exactly.
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), problem);
        // No file starting with "a." may be created in the runner's directory by any of these
        // rows.
        QCOMPARE(QDir(m_cli.dir()).entryList({"a.*"}, QDir::Files), QStringList());
    }

    // The excess button is gated by permission M1; the command line asks too.
    void refusedWithoutThePermission()
    {
        const CliRun run =
            m_cli.run({"--usuario", "mgarcia", "--empresas", "1", "excedentes-imss", "--de",
                       "2024-05-01", "--a", "2024-05-31", "--pdf", "negado.pdf"},
                      {QStringLiteral("QUELVARO_PASSWORD=bajio2024")});
        // The permission check ends with exit 1, not the exit 2 of usage errors.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("El usuario mgarcia no tiene permiso para este reporte "
                                         "(QV M M1).\n"));
        // The refusal must come before any PDF is written.
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("negado.pdf"))));
    }
};

QTEST_GUILESS_MAIN(TestCliExcedentes)
#include "tst_cli_excedentes.moc"

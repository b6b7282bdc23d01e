// quelvaro-cli pasivo on the demo database: both templates rendered to PDF
// and read back with pdftotext -layout against the committed text (grand
// totals checked to the cent against the lines), the spreadsheet read back
// with xlrd, the date check and the options. QUELVARO_UPDATE_GOLDEN=1
// rewrites the references (look at the PDFs before committing them).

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

// Folder of the committed reference texts; the trailing slash matters because `golden` appends the
// bare file name to it.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/pasivo/");
// The environment entry that every run of the `administrador` session gets, so the command line
// never asks for a password.
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// Global options come first, then the subcommand `pasivo`. Callers append the subcommand's own
// options after it, and `--hoy` goes before the result because it is global.
QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("pasivo")};
}

// Installs both templates into the shared runner's folder. `missingTemplate` uses a fresh runner
// precisely because it lacks them.
void copyTemplates(const CliRunner &cli)
{
    cli.installTemplates({"pasivoLaboral.fr3", "pasivoLaboralxCC.fr3"});
}

// Turns a printed amount into whole centavos, so sums compare exactly with no floating point. For
// example, "1,692,726.98" loses its commas, splits into "1692726" and "98", and gives 169272698.
// The callers only pass regex captures, which always have exactly two decimals.
qint64 cents(QString amount)
{
    amount.remove(QLatin1Char(','));
    const QStringList parts = amount.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 + parts.value(1).toLongLong();
}

// The employees' lines of a report: code, two dates, and the total at the end.
struct Lines
{
    // Number of lines that matched the employee pattern.
    int count = 0;
    qint64 total = 0;       // the sum of the lines' totals, in centavos
    // Stays -1 when no grand-total line is found, so `golden` fails against a positive count
    // instead of passing by chance.
    int grandCount = -1;    // "Total general (N empleados):"
    qint64 grandTotal = -1; // its last amount
};

// Scans the `-layout` text line by line. Employee lines add to `count` and `total`, and the last
// grand-total line seen sets the two grand fields.
Lines lines(const QString &text)
{
    // Matches a leading numeric code, some text, then two dd/mm/yyyy dates, and captures the
    // amount that ends the line. A line such as "1001 HERRERA ... 01/02/2010 01/02/2010 ...
    // 1,692,726.98" counts as one employee line.
    static const QRegularExpression employee(
        QStringLiteral("^\\s*\\d+\\s+\\S.*\\d\\d/\\d\\d/\\d{4}\\s+\\d\\d/\\d\\d/"
                       "\\d{4}\\s.*\\s([\\d,]+\\.\\d\\d)$"));
    // `empleados?` also accepts "empleado" for a report with a single employee. The amount
    // captured is the last one on the line.
    static const QRegularExpression grand(
        QStringLiteral("Total general \\((\\d+) empleados?\\):.*\\s([\\d,]+\\.\\d\\d)$"));
    Lines l;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The grand-total pattern is only tried on lines that are not employee lines.
        if (const auto m = employee.match(line); m.hasMatch()) {
            ++l.count;
            l.total += cents(m.captured(1));
        } else if (const auto g = grand.match(line); g.hasMatch()) {
            l.grandCount = g.captured(1).toInt();
            l.grandTotal = cents(g.captured(2));
        }
    }
    return l;
}

// Linear search of the readback's cell list. It returns an empty object when the cell is absent,
// which the loops in `spreadsheet` use as their stop condition.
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

} // namespace

class TestCliPasivo : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    // Runs once before all tests; every test that uses `m_cli` relies on the templates already
    // being there.
    void initTestCase() { copyTemplates(m_cli); }

    // Each row gives the command line and the reference text. The last argument is always the PDF
    // name that `golden` resolves and expects on stdout.
    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        QTest::newRow("by employee code, two companies, trusted staff")
            << session("1,3") + QStringList{"--fecha",   "2024-07-15", "--empleados",
                                            "confianza", "--pdf",      "pasivoLaboral.pdf"}
            << "pasivoLaboral.txt";
        // A close run after its day: --hoy sets the date "hoy" means.
        QTest::newRow("today set by --hoy")
            << QStringList{"--hoy", "2024-07-15"} + session("1,3") +
                   QStringList{"--fecha",   "hoy",   "--empleados",
                               "confianza", "--pdf", "pasivoLaboral-hoy.pdf"}
            << "pasivoLaboral.txt";
        // The labour salary from the receipts: code 1124 was paid twelve days of
        // vacations apart, which count with their pay.
        QTest::newRow("labour salary, company 1, trusted staff")
            << session("1") + QStringList{"--fecha",     "2024-07-15",
                                          "--salario",   "laboral",
                                          "--empleados", "confianza",
                                          "--pdf",       "pasivoLaboral-laboral.pdf"}
            << "pasivoLaboral-laboral.txt";
        // Company 3's operating month is 5, as `fechaPrevia` shows, so 2024-06-15 is accepted here
        // for it alone. With all companies the same date is refused because of company 2.
        QTest::newRow("by cost centre, integrated salary, months of 30 days, no indemnity")
            << session("3") +
                   QStringList{"--fecha",      "2024-06-15", "--salario",           "integrado",
                               "--mes",        "30",         "--indemnizacion",     "no",
                               "--por-centro", "--pdf",      "pasivoLaboralxCC.pdf"}
            << "pasivoLaboralxCC.txt";
    }
    // Renders the PDF, checks a clean exit with the file's path on stdout, checks the totals'
    // arithmetic, and then compares the whole text with the reference, or rewrites the reference
    // in update mode.
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        // The text check cannot run without `pdftotext`, so the row is skipped rather than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The runner's absolute path for the output name, which is what the command line prints.
        const QString pdf = m_cli.path(args.last());
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        // Every employee is counted once and the grand total is their sum to the cent.
        const Lines l = lines(text);
        // Without this check, a pattern that matched nothing would make both sums 0 and the
        // comparisons below pass.
        QVERIFY(l.count > 0);
        QCOMPARE(l.grandCount, l.count);
        QCOMPARE(l.grandTotal, l.total);

        QFile ref(kData + reference);
        // Update mode writes the new reference and copies the PDF to /tmp for a visual check. It
        // returns before the comparison, so the test passes whatever changed.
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

    // The sheet holds every row and column of the liability, as the report sums them.
    void spreadsheet()
    {
        // The PDF and the spreadsheet runs share these options so that they cover the same
        // employees. The PDF's lines then provide the expected row count and grand total.
        const QStringList options{"--fecha", "2024-07-15", "--empleados", "confianza"};
        const CliRun report =
            m_cli.run(session("1,3") + options + QStringList{"--pdf", "hoja.pdf"}, kPassword);
        QCOMPARE(report.exitCode, 0);
        const Lines l = lines(pdfTextLimpio(m_cli.path(QStringLiteral("hoja.pdf"))));

        const CliRun run =
            m_cli.run(session("1,3") + options + QStringList{"--xls", "pasivo.xls"}, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, m_cli.path(QStringLiteral("pasivo.xls")) + '\n');
        const QJsonObject sheet = XlsTest::readBack(m_cli.path(QStringLiteral("pasivo.xls")));
        // An empty `error` means xlrd read the file.
        QCOMPARE(sheet.value(QStringLiteral("error")).toString(), QString());

        // Layout: the title in row 0, row 1 empty, headings in row 3, and employees from row 4 on.
        QCOMPARE(cellAt(sheet, 0, 0).value(QStringLiteral("value")).toString(),
                 QStringLiteral("Pasivo Laboral"));
        QCOMPARE(cellAt(sheet, 1, 0).value(QStringLiteral("value")).toString(), QString());
        QStringList headings;
        // Collects headings left to right until the first missing cell.
        for (int col = 0; !cellAt(sheet, 3, col).isEmpty(); ++col)
            headings.append(cellAt(sheet, 3, col).value(QStringLiteral("value")).toString());
        QCOMPARE(
            headings,
            QStringList(
                {"empresa",          "nombre_empresa",   "centro",         "descripcion_centro",
                 "codigo",           "nombre",           "puesto",         "tipo_empleado",
                 "fecha_ingreso",    "fecha_antiguedad", "fecha_calculo",  "dias_antiguedad",
                 "anios_antiguedad", "tipo_salario",     "salario_diario", "sueldo_mensual",
                 "salario_minimo",   "tope_prima",       "salario_prima",  "dias_prima",
                 "prima_antiguedad", "dias_veinte",      "veinte_dias",    "dias_indemnizacion",
                 "indemnizacion",    "total_pasivo"}));
        int rows = 0;
        qint64 total = 0;
        // Column 25 is `total_pasivo`. Each value is rounded to cents before summing, so
        // 1692726.98 adds 169272698, matching what `cents` gives for the PDF.
        for (int row = 4; !cellAt(sheet, row, 0).isEmpty(); ++row, ++rows)
            total +=
                qRound64(cellAt(sheet, row, 25).value(QStringLiteral("value")).toDouble() * 100);
        QCOMPARE(rows, l.count);
        QCOMPARE(total, l.grandTotal);
        // The first row is the report's first line; no totals follow the rows.
        QCOMPARE(cellAt(sheet, 4, 4).value(QStringLiteral("value")).toDouble(), 1001.0);
        QCOMPARE(cellAt(sheet, 4, 5).value(QStringLiteral("value")).toString(),
                 QStringLiteral("HERRERA ORTEGA SUSANA"));
        QCOMPARE(cellAt(sheet, 4, 25).value(QStringLiteral("value")).toDouble(), 1692726.98);
        // The row after the last employee is empty, so the sheet has no totals row.
        QVERIFY(cellAt(sheet, 4 + rows, 25).isEmpty());
        // Numbers are 8 characters wide, texts as wide as declared (1/256 of a character).
        const QJsonArray widths = sheet.value(QStringLiteral("widths")).toArray();
        QCOMPARE(widths.at(0).toInt(), 2232);  // empresa
        QCOMPARE(widths.at(1).toInt(), 15544); // nombre_empresa, 60
        QCOMPARE(widths.at(5).toInt(), 25784); // nombre, 100
        QCOMPARE(widths.at(25).toInt(), 2232); // total_pasivo
    }

    // A date before an operating month: the folder's message on standard error, no file.
    void fechaPrevia_data()
    {
        QTest::addColumn<QStringList>("output");
        QTest::newRow("report") << QStringList{"--pdf", "previa.pdf"};
        QTest::newRow("report by cost centre")
            << QStringList{"--pdf", "previa.pdf", "--por-centro"};
        QTest::newRow("spreadsheet") << QStringList{"--xls", "previa.xls"};
    }
    void fechaPrevia()
    {
        QFETCH(QStringList, output);
        // With all companies, a June date is before company 2's operating month 7. The run fails
        // with exit 1, and the message lists every company's month and year.
        const CliRun run =
            m_cli.run(session("todas") + QStringList{"--fecha", "2024-06-15"} + output, kPassword);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
                 QStringLiteral("La fecha seleccionada debe ser mayor o igual al ejercicio y mes "
                                "de operación vigentes.\n\n"
                                "Empresa:         1 Mes operación: 6 Ejercicio: 2024\n"
                                "Empresa:         2 Mes operación: 7 Ejercicio: 2024\n"
                                "Empresa:         3 Mes operación: 5 Ejercicio: 2024\n\n"));
        // Neither a PDF nor a spreadsheet is left behind after the refusal.
        QCOMPARE(QDir(m_cli.dir()).entryList({"previa.*"}, QDir::Files), QStringList());
    }

    // Bad command lines end with exit 2. Only the first line of standard error is compared, so
    // anything after it is not checked.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no output") << QStringList{"--fecha", "2024-07-15"}
                                   << "Indique --pdf ARCHIVO o --xls ARCHIVO (uno de los dos).";
        QTest::newRow("both outputs") << QStringList{"--pdf", "a.pdf", "--xls", "a.xls"}
                                      << "Indique --pdf ARCHIVO o --xls ARCHIVO (uno de los dos).";
        QTest::newRow("cost centres are a report") << QStringList{"--xls", "a.xls", "--por-centro"}
                                                   << "--por-centro solo se usa con --pdf.";
        QTest::newRow("a date that does not exist")
            << QStringList{"--fecha", "2024-02-30", "--pdf", "a.pdf"}
            << "--fecha toma una fecha AAAA-MM-DD o hoy, no «2024-02-30».";
        QTest::newRow("employees") << QStringList{"--empleados", "todas", "--pdf", "a.pdf"}
                                   << "--empleados toma todos|sindicalizados|confianza, no "
                                      "«todas».";
        QTest::newRow("salary") << QStringList{"--salario", "diario", "--pdf", "a.pdf"}
                                << "--salario toma sueldo|integrado|laboral, no «diario».";
        QTest::newRow("month") << QStringList{"--mes", "31", "--pdf", "a.pdf"}
                               << "--mes toma 30.4|30, no «31».";
        QTest::newRow("a yes or no")
            << QStringList{"--prima", "sí", "--pdf", "a.pdf"} << "--prima toma si|no, no «sí».";
        QTest::newRow("unknown argument")
            << QStringList{"--pdf", "a.pdf", "extra"} << "Argumento desconocido: extra";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), problem);
        // Option checking happens before any output is written.
        QCOMPARE(QDir(m_cli.dir()).entryList({"a.*"}, QDir::Files), QStringList());
    }

    // `--hoy` must be a real date in AAAA-MM-DD form. A nonexistent day, day-first order and a
    // word are all refused with exit 2.
    void todayMustBeADate_data()
    {
        QTest::addColumn<QString>("hoy");
        QTest::newRow("a day that does not exist") << "2024-02-30";
        QTest::newRow("day first") << "15/07/2024";
        QTest::newRow("a word") << "ayer";
    }
    void todayMustBeADate()
    {
        QFETCH(QString, hoy);
        const CliRun run = m_cli.run(QStringList{"--hoy", hoy} + session("todas") +
                                         QStringList{"--fecha", "hoy", "--pdf", "a.pdf"},
                                     kPassword);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("--hoy toma una fecha AAAA-MM-DD, no «%1».").arg(hoy));
        QCOMPARE(QDir(m_cli.dir()).entryList({"a.*"}, QDir::Files), QStringList());
    }

    // The liability is that of the session's companies: without a choice there is none.
    void needsCompanies()
    {
        // Without `--empresas` the run stops with exit 2 and a single-line message.
        const CliRun run =
            m_cli.run({"--usuario", "administrador", "pasivo", "--pdf", "a.pdf"}, kPassword);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QStringLiteral("Falta --empresas 1,3 o --empresas todas.\n"));
    }

    // The liability button is gated by permission C1; the command line asks too.
    void refusedWithoutThePermission()
    {
        // A different user with its own password, asking for company 2.
        const CliRun run = m_cli.run({"--usuario", "consulta", "--empresas", "2", "pasivo",
                                      "--fecha", "2024-07-15", "--pdf", "negado.pdf"},
                                     {QStringLiteral("QUELVARO_PASSWORD=norte2024")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("El usuario consulta no tiene permiso para este reporte "
                                         "(QV C C1).\n"));
        // The refusal leaves no PDF.
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("negado.pdf"))));
    }

    // Without the template the bridge's own answer stands: nothing is designed here.
    void missingTemplate()
    {
        // A runner without `installTemplates`, so the report template is absent from its folder.
        CliRunner bare;
        const CliRun run = bare.run(
            session("3") + QStringList{"--fecha", "2024-06-15", "--pdf", "sin.pdf"}, kPassword);
        // The design prompt is answered "no" and the process reports cancellation with exit 1.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("¿ No Existe el reporte, desea crear uno nuevo ? [no]\n"
                                         "Proceso Cancelado\n"));
        QVERIFY(!QFileInfo::exists(bare.path(QStringLiteral("sin.pdf"))));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCliPasivo)
#include "tst_cli_pasivo.moc"

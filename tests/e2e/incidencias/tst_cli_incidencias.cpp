// quelvaro-cli incidencias on the demo database: the incident list rendered
// to PDF and read back with pdftotext -layout against the committed text
// (each company's and the grand count and days checked against the lines),
// the same incidents as CSV, the no-data message and the options.
// QUELVARO_UPDATE_GOLDEN=1 rewrites the references (look at the PDFs before
// committing them).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Runs the command-line incidents verb against the demo database and checks its output from
// several sides. Each case builds its argument list from session(), runs it through m_cli with
// kPassword in the environment, and reads the exit code, standard output and standard error. PDF
// output goes through pdfTextLimpio() and then lines(), which tallies the incident lines and the
// printed totals. That lets a case check the report against itself before it compares the text
// with a reference under kData. initTestCase() must copy the template before any case runs.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/incidencias/");
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// The options before the verb log in as the administrator for the given company list ("1,3" or
// "todas"); cases append the verb's own options after it.
QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("incidencias")};
}

// One tally: how many incidents and their summed days. The defaulted == lets QCOMPARE check two
// tallies at once, e.g. a company's printed total against its counted lines.
struct Cuenta
{
    int incidencias = 0;
    qint64 dias = 0;
    bool operator==(const Cuenta &) const = default;
};

// What lines() finds in one report. lines is the tally over every incident line. companyTotals
// holds each printed company total in order, and companyLines holds, at the same index, the tally
// of the incident lines since the previous company total. grand is the printed general total, left
// at zero when the report has none.
struct Lines
{
    Cuenta lines;
    QList<Cuenta> companyTotals;
    QList<Cuenta> companyLines;
    Cuenta grand;
};

// An incident's line: code, name …, its start date, its concept … and its days at the end.
Lines lines(const QString &text)
{
    // The last number on the line is captured as the days; the four-digit field before the start
    // date is matched but not kept.
    static const QRegularExpression incident(QStringLiteral(
        "^\\s*\\d+\\s+\\S.*\\s\\d{4}\\s+\\d\\d/\\d\\d/\\d{4}\\s+\\d+\\s.*\\s(\\d+)$"));
    // Matches both company and general totals. The optional s accepts the singular 'incidencia'
    // for a count of one, and the days may carry thousands separators.
    static const QRegularExpression total(
        QStringLiteral("Total (empresa \\d+|general) \\((\\d+) incidencias?\\):\\s+([\\d,]+)$"));
    Lines l;
    Cuenta company;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const auto m = incident.match(line); m.hasMatch()) {
            // Each incident line counts once in the report-wide tally and once in the running
            // company tally.
            for (Cuenta *c : {&l.lines, &company}) {
                ++c->incidencias;
                c->dias += m.captured(1).toLongLong();
            }
        } else if (const auto t = total.match(line); t.hasMatch()) {
            // For example 'Total empresa 1 (2 incidencias):   1,015' gives {2, 1015}.
            const Cuenta c{t.captured(2).toInt(),
                           t.captured(3).remove(QLatin1Char(',')).toLongLong()};
            if (t.captured(1) == QLatin1String("general")) {
                l.grand = c;
            } else {
                // A company total closes its block: the printed figure and the counted one are
                // stored side by side, and the running tally restarts for the next company.
                l.companyTotals.append(c);
                l.companyLines.append(company);
                company = {};
            }
        }
    }
    return l;
}

} // namespace

class TestCliIncidencias : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    void initTestCase()
    {
        // The runs find the report template in FReports under the runner's folder. QFile::copy
        // does not overwrite, so the copy fails if the file is already there.
        QDir(m_cli.dir()).mkpath(QStringLiteral("FReports"));
        QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/listadoIncidencias.fr3"),
                            m_cli.path(QStringLiteral("FReports/listadoIncidencias.fr3"))));
    }

    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("companies");
        QTest::addColumn<int>("count");
        // companies is how many company totals the report must print; count is how many incident
        // lines it must hold.
        QTest::newRow("general illness of 2024, companies 1 and 3")
            << session("1,3") + QStringList{"--concepto", "109", "--pdf", "enfermedad.pdf"}
            << "listadoIncidencias.txt" << 2 << 53;
        QTest::newRow("maternity of every year, every company")
            << session("todas") +
                   QStringList{"--todos-ayos", "--concepto", "111", "--pdf", "maternidad.pdf"}
            << "listadoIncidencias-maternidad.txt" << 2 << 19;
    }
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        QFETCH(int, companies);
        QFETCH(int, count);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The last argument is the PDF name, resolved in the runner's folder; the verb writes the
        // file there and prints its path.
        const QString pdf = m_cli.path(args.last());
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        // The report is checked against itself before the reference: the general total must equal
        // the counted lines and each company total its own lines, so a rewritten reference still
        // has to pass these checks.
        const Lines l = lines(text);
        QCOMPARE(l.lines.incidencias, count);
        QCOMPARE(l.grand, l.lines);
        QCOMPARE(l.companyTotals.size(), companies);
        QCOMPARE(l.companyTotals, l.companyLines);

        QFile ref(kData + reference);
        // With QUELVARO_UPDATE_GOLDEN set, the reference is overwritten, the PDF is copied to /tmp
        // for a look, and the case returns without comparing.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // The list holds the report's incidents, in its order, with their days.
    void lista()
    {
        const QStringList filtro{"--concepto", "109"};
        const CliRun report =
            m_cli.run(session("1,3") + filtro + QStringList{"--pdf", "l.pdf"}, kPassword);
        QCOMPARE(report.exitCode, 0);
        const Lines l = lines(pdfTextLimpio(m_cli.path(QStringLiteral("l.pdf"))));

        const CliRun csv = m_cli.run(session("1,3") + filtro + QStringList{"--csv"}, kPassword);
        QCOMPARE(csv.err, QString());
        QCOMPARE(csv.exitCode, 0);
        // SkipEmptyParts drops the empty piece after the final newline, so rows holds the header
        // plus one row per incident.
        QStringList rows = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.takeFirst(),
                 QStringLiteral("Empresa,Nombre Empresa,Código,Nombre,Mes,Periodo,Año Operación,"
                                "Fecha Inicio,Numero Concepto,Concepto,Justificar"));
        // The CSV must carry as many rows as the PDF has incident lines for the same filter.
        QCOMPARE(rows.size(), l.lines.incidencias);
        // Fields that hold a comma come quoted.
        QCOMPARE(rows.first(),
                 QStringLiteral("1,\"Comercializadora Valle del Bajío, S.A. de C.V.\",1004,ACOSTA "
                                "RAMÍREZ ROCÍO,Junio,16,2024,2024-06-05,109,Incapacidad por "
                                "enfermedad general,\"Incapacidad IMSS, folio MC193894\""));
    }

    // Nothing for the filter: the report's message on standard error and no file.
    void sinDatos()
    {
        const CliRun run = m_cli.run(
            session("3") + QStringList{"--concepto", "111", "--pdf", "vacio.pdf"}, kPassword);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
                 QStringLiteral("El reporte no puede ser generado, no se encontro información.\n"));
        // An empty result must not leave a PDF behind.
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("vacio.pdf"))));
    }

    void fueraDeLista_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each message lists the values the data does hold, so a wrong filter names the valid
        // choices.
        QTest::newRow("a year without periods")
            << QStringList{"--ayo", "2019", "--csv"}
            << "No hay año de operación 2019; los años son: 2024, 2023, 2022.\n";
        QTest::newRow("a concept without incidents")
            << QStringList{"--concepto", "1", "--csv"}
            << "No hay incidencias del concepto 1; los conceptos son: 30, 108, 109, 110, 111.\n";
    }
    void fueraDeLista()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        QCOMPARE(run.err, message);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        const QString accion = QStringLiteral("Indique una acción: --csv o --pdf ARCHIVO.");
        QTest::newRow("no output") << QStringList{"--todos-ayos"} << accion;
        QTest::newRow("two outputs") << QStringList{"--csv", "--pdf", "a.pdf"} << accion;
        // An empty problem checks only the usage text, since every string starts with an empty
        // prefix.
        QTest::newRow("a year that is no number") << QStringList{"--ayo", "todos", "--csv"} << "";
        QTest::newRow("unknown option")
            << QStringList{"--csv", "--xls", "a.xls"} << "Argumento desconocido: --xls";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        // Usage errors exit with 2, unlike the 1 of refusals after login, and each must carry the
        // verb's synopsis.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(problem), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("incidencias [--ayo AAAA] [--todos-ayos]")));
    }

    // Without the incidents button's permission (I1) nothing is queried.
    void sinPermiso()
    {
        // A different user with its own password; the message must name the permission code the
        // user lacks.
        const CliRun run =
            m_cli.run({"--usuario", "consulta", "--empresas", "2", "incidencias", "--csv"},
                      {QStringLiteral("QUELVARO_PASSWORD=norte2024")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("El usuario consulta no tiene permiso para este reporte "
                                         "(QV I I1).\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliIncidencias)
#include "tst_cli_incidencias.moc"

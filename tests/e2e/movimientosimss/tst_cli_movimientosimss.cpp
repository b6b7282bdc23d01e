// quelvaro-cli movimientos-imss on the demo database: both templates rendered
// to PDF and read back with pdftotext -layout against the committed text, the
// summary's counts checked against the lines, and its days of absence
// against the lines (each employee's once) and the stored incidents; the
// list as CSV, line for line the report's; the statement sent, from the SQL
// trace; no movements; the permission and the options.
// QUELVARO_UPDATE_GOLDEN=1 rewrites the references (look at the PDFs first).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include "demo/Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Runs the movimientos-imss command on the demo database in several ways: both templates to PDF
// against committed text, CSV against the PDF of the same filters, the stored procedure call read
// from the SQL trace, an empty period, rejected options, and a user without the permission.
// lines() turns the extracted PDF text into per-kind counts, per-employee days and the summary's
// figures, which golden, ausentismos and csv compare with each other. storedDays reads the same
// days straight from the demo database for ausentismos. Every run except the refused one gets
// kPassword as its environment.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/movimientosimss/");
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// Global options come before the subcommand name, so each test appends its own options after this
// list.
QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("movimientos-imss")};
}

void copyTemplates(const CliRunner &cli)
{
    // Called once from initTestCase, before any test renders the two templates.
    cli.installTemplates({"HistoricoMovsF.fr3", "HistoricoMovsFD.fr3"});
}

// The movements' lines (a date, the company, the code) by their description,
// the days of absence and leave at their end with the detail (an employee's
// days stand on each of her lines: counted once), and the summary.
struct Lines
{
    // Counts movement lines per description as printed, such as "Alta". The summary uses plural
    // labels, so golden compares them pair by pair.
    QMap<QString, int> byKind;
    int count = 0;
    // The key joins company and code with a dash, such as "2-17". The value holds the absences and
    // leave from the employee's last line.
    QMap<QString, QPair<int, int>> byEmployee; // "company-code": absences, leave
    QMap<QString, int> movements;              // lines per employee
    // Counts lines whose days differ from an earlier line of the same employee; ausentismos
    // expects 0.
    int unequalDays = 0;
    // Summed over distinct employees, so each employee's days count once.
    int faltas = 0;
    int incapacidades = 0;
    QMap<QString, int> summary; // "Movimientos", "Altas", …
    // Stays -1 unless the summary's days line is found; the plain template has none.
    int sumFaltas = -1;
    int sumIncapacidades = -1;
};

Lines lines(const QString &text)
{
    // Matches the date, company and code, the kind word, and, when the line ends in two integers,
    // those two as absences and leave. "dd/mm/yyyy 2 17 … Alta … 3 0" gives employee "2-17" with
    // (3, 0). Without the trailing pair both captures are empty and toInt gives 0.
    static const QRegularExpression movement(QStringLiteral(
        "^\\d\\d/\\d\\d/\\d{4}\\s+(\\d+)\\s+(\\d+)\\s.*?\\s(Alta|Baja|Reingreso|Modificación de "
        "salario)\\s.*?(?:\\s(\\d+)\\s+(\\d+))?$"));
    static const QRegularExpression count(
        QStringLiteral("(Movimientos|Altas|Bajas|Modificaciones de salario|Reingresos): (\\d+)"));
    static const QRegularExpression days(
        QStringLiteral("Días de ausentismo en el periodo:\\s+(\\d+)\\s+(\\d+)$"));
    Lines l;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const auto m = movement.match(line); m.hasMatch()) {
            ++l.count;
            ++l.byKind[m.captured(3)];
            const QString employee = m.captured(1) + QLatin1Char('-') + m.captured(2);
            const QPair<int, int> days(m.captured(4).toInt(), m.captured(5).toInt());
            // A second line for the same employee with other days is counted rather than rejected,
            // so the ausentismos test can report it.
            if (l.byEmployee.contains(employee) && l.byEmployee.value(employee) != days)
                ++l.unequalDays; // an employee's days are the same on each of her lines
            // insert overwrites, keeping the last line's pair; when unequalDays is 0, every line's
            // pair is the same anyway.
            l.byEmployee.insert(employee, days);
            ++l.movements[employee];
        } else if (const auto d = days.match(line); d.hasMatch()) {
            l.sumFaltas = d.captured(1).toInt();
            l.sumIncapacidades = d.captured(2).toInt();
        }
        // Runs on every line, because one line can hold several "Label: n" counts. A label seen
        // again overwrites the earlier value.
        for (auto it = count.globalMatch(line); it.hasNext();) {
            const auto c = it.next();
            l.summary[c.captured(1)] = c.captured(2).toInt();
        }
    }
    // Summing once per key counts each employee's days once: an employee with two lines each
    // showing 3 absences adds 3, not 6.
    for (const QPair<int, int> &days : std::as_const(l.byEmployee)) {
        l.faltas += days.first;
        l.incapacidades += days.second;
    }
    return l;
}

// The days of the incidents stored for the employees of a payroll type with a
// movement between the two dates, that begin between them: absences (108),
// sick leave (109 to 111).
QPair<int, int> storedDays(const CliRunner &cli, const QString &de, const QString &a,
                           const QString &tipo)
{
    sqlite3 *raw = nullptr;
    // Opens the demo database in the runner's directory read-only and returns (-1, -1) if it
    // cannot.
    if (sqlite3_open_v2(QFile::encodeName(cli.path(QStringLiteral("quelvaro-demo.db"))).constData(),
                        &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return {-1, -1};
    const SqliteDb db(raw);
    // coalesce turns a sum over no incidents into 0. EXISTS keeps only incidents of employees who
    // have a movement in the same period with the given payroll type. The dates and type are
    // inserted as text from the test's own rows.
    const QByteArray sql =
        QStringLiteral(
            "SELECT coalesce(sum(CASE WHEN i.concepto = 108 THEN i.dias END), 0), "
            "coalesce(sum(CASE WHEN i.concepto IN (109, 110, 111) THEN i.dias END), 0) "
            "FROM incidencias AS i WHERE i.fecha_inicio BETWEEN '%1' AND '%2' "
            "AND EXISTS (SELECT 1 FROM movimientos_imss AS m JOIN empleados AS e "
            "ON e.empresa = m.empresa AND e.codigo = m.codigo WHERE m.empresa = i.empresa "
            "AND m.codigo = i.codigo AND m.fecha BETWEEN '%1' AND '%2' AND e.tipo_nomina = %3)")
            .arg(de, a, tipo)
            .toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Stays (-1, -1) if preparing fails or no row comes back.
    QPair<int, int> days(-1, -1);
    if (sqlite3_prepare_v2(raw, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        days = {sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1)};
    // sqlite3_finalize accepts a null statement, so it is also called when prepare failed.
    sqlite3_finalize(stmt);
    return days;
}

} // namespace

class TestCliMovimientosIMSS : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    void initTestCase() { copyTemplates(m_cli); }

    void golden_data()
    {
        // Each args list ends with the PDF name that golden reads back through args.last(). detail
        // marks the row with --detalle-ausentismos, the only one whose PDF carries the days
        // summary.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("detail");
        QTest::newRow("fortnightly, second quarter: hires, a termination, re-entries")
            << session("todas") + QStringList{"--de",       "2024-04-01",        "--a",
                                              "2024-06-30", "--tipo-nomina",     "4",
                                              "--pdf",      "HistoricoMovsF.pdf"}
            << "HistoricoMovsF.txt" << false;
        QTest::newRow("only the salary changes of weekly trusted staff")
            << session("todas") + QStringList{"--de",
                                              "2024-01-01",
                                              "--a",
                                              "2024-06-30",
                                              "--movimiento",
                                              "ms",
                                              "--solo-cambios-sueldo",
                                              "--empleados",
                                              "confianza",
                                              "--pdf",
                                              "HistoricoMovsF-ms.pdf"}
            << "HistoricoMovsF-ms.txt" << false;
        QTest::newRow("weekly, March, with the absences")
            << session("todas") +
                   QStringList{
                       "--de",  "2024-03-01",         "--a", "2024-03-31", "--detalle-ausentismos",
                       "--pdf", "HistoricoMovsFD.pdf"}
            << "HistoricoMovsFD.txt" << true;
    }
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        QFETCH(bool, detail);
        // Skips only this row when pdftotext is missing, while ausentismos fails instead.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString pdf = m_cli.path(args.last());
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // The CLI prints the written path and one newline, nothing else.
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        // Every movement is counted once, under its kind.
        const Lines l = lines(text);
        // Requires at least one movement, so the count checks below cannot pass on an empty
        // report.
        QVERIFY(l.count > 0);
        QCOMPARE(l.summary.value("Movimientos"), l.count);
        QCOMPARE(l.summary.value("Altas"), l.byKind.value("Alta"));
        QCOMPARE(l.summary.value("Bajas"), l.byKind.value("Baja"));
        QCOMPARE(l.summary.value("Modificaciones de salario"),
                 l.byKind.value("Modificación de salario"));
        QCOMPARE(l.summary.value("Reingresos"), l.byKind.value("Reingreso"));
        if (detail) {
            // The summary's days must equal the per-employee sums and be nonzero, so the check
            // cannot pass on zeros alone.
            QCOMPARE(l.sumFaltas, l.faltas);
            QCOMPARE(l.sumIncapacidades, l.incapacidades);
            QVERIFY(l.faltas + l.incapacidades > 0);
        } else {
            // Without the detail, the days line must be absent.
            QCOMPARE(l.sumFaltas, -1);
        }

        QFile ref(kData + reference);
        // Update mode writes the new reference and returns before comparing, so the row passes.
        // The PDF copy is for looking at it.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        // A missing reference fails and reports its file name.
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // The days of absence in the summary count each employee's once, though
    // they stand on each of her movements (and hers need not be together, the
    // lines come by date): the lines' days, and the stored incidents.
    void ausentismos_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("tipo");
        // Each period and payroll type must contain an employee with several movements and some
        // days, as the test checks.
        QTest::newRow("first half, weekly") << "2024-01-01"
                                            << "2024-06-30"
                                            << "1";
        QTest::newRow("2023, fortnightly") << "2023-01-01"
                                           << "2023-12-31"
                                           << "4";
    }
    void ausentismos()
    {
        QFETCH(QString, de);
        QFETCH(QString, a);
        QFETCH(QString, tipo);
        // ./run test installs it: without it this test cannot check anything.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils) is not installed");
        // Both rows share one file name, and each run writes it again.
        const QString pdf = m_cli.path(QStringLiteral("ausentismos.pdf"));
        const CliRun run =
            m_cli.run(session("todas") + QStringList{"--de", de, "--a", a, "--tipo-nomina", tipo,
                                                     "--detalle-ausentismos", "--pdf", pdf},
                      kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const Lines l = lines(pdfTextLimpio(pdf));
        // Each employee must show the same days on all her lines.
        QCOMPARE(l.unequalDays, 0);
        // Some employee has more than one movement, with days of absence.
        int repeated = 0;
        // Counts employees with more than one line and nonzero days. Without such an employee,
        // summing per line and per employee would agree, and the once-per-employee rule would go
        // untested.
        for (auto it = l.movements.cbegin(); it != l.movements.cend(); ++it) {
            const QPair<int, int> days = l.byEmployee.value(it.key());
            if (it.value() > 1 && days.first + days.second > 0)
                ++repeated;
        }
        QVERIFY(repeated > 0);

        // The summary must agree first with the lines, then with the incidents stored for the same
        // period and payroll type.
        QCOMPARE(l.sumFaltas, l.faltas);
        QCOMPARE(l.sumIncapacidades, l.incapacidades);
        const QPair<int, int> stored = storedDays(m_cli, de, a, tipo);
        QCOMPARE(l.sumFaltas, stored.first);
        QCOMPARE(l.sumIncapacidades, stored.second);
    }

    // The list as the grid shows it: the headings, then one line per
    // movement, the same movements the report prints.
    void csv()
    {
        // Both outputs use the same filters so their movements can be compared. The PDF run is
        // only a source of counts, so its standard error is not checked.
        const QStringList filters{"--de", "2024-04-01", "--a", "2024-06-30", "--tipo-nomina", "4"};
        const CliRun report =
            m_cli.run(session("todas") + filters + QStringList{"--pdf", "lista.pdf"}, kPassword);
        QCOMPARE(report.exitCode, 0);
        const Lines l = lines(pdfTextLimpio(m_cli.path(QStringLiteral("lista.pdf"))));

        const CliRun run =
            m_cli.run(session("todas") + filters + QStringList{"--csv", "lista.csv"}, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, m_cli.path(QStringLiteral("lista.csv")) + '\n');
        QFile file(m_cli.path(QStringLiteral("lista.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList rows =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(
            rows.first(),
            QStringLiteral("Fecha,Código,Nombre,Mov.,Sueldo,SDI,Sueldo Anterior,Motivo de Baja"));
        // Expects one data row per movement line of the report, after the heading row.
        QCOMPARE(rows.size() - 1, l.count);
        QMap<QString, int> kinds;
        for (const QString &row : rows.mid(1)) {
            // A plain comma split is used, and every row must give exactly 8 fields, so a field
            // containing a comma fails the row.
            const QStringList fields = row.split(QLatin1Char(','));
            QCOMPARE(fields.size(), 8);
            QVERIFY2(QDate::fromString(fields.at(0), Qt::ISODate).isValid(), qPrintable(row));
            ++kinds[fields.at(3)];
        }
        // Compares the CSV's movement codes A, B, RI and MS with the report's descriptions for
        // hire, termination, re-entry and salary modification.
        QCOMPARE(kinds.value("A"), l.byKind.value("Alta"));
        QCOMPARE(kinds.value("B"), l.byKind.value("Baja"));
        QCOMPARE(kinds.value("RI"), l.byKind.value("Reingreso"));
        QCOMPARE(kinds.value("MS"), l.byKind.value("Modificación de salario"));
    }

    // One option per control: the statement the folder sends for them.
    void statement_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("args");
        // The expected text is the first six comma-separated pieces of the traced call, with dates
        // as quoted YYYYMMDD. Comparing the rows: MS gives 4 and ri 5 in the third value,
        // --solo-cambios-sueldo sets the fourth to 1, --tipo-nomina 4 sets the fifth, and
        // confianza gives 3 and sindicalizados 2 in the sixth. --movimiento accepts MS as well as
        // ms.
        QTest::newRow("the defaults: the page as it opens, the first payroll type")
            << QStringList() << "'20151026','20151026',1,0,1,1";
        QTest::newRow("salary modifications, only salary changes, trusted staff")
            << QStringList{"--movimiento", "MS", "--solo-cambios-sueldo", "--empleados",
                           "confianza"}
            << "'20151026','20151026',4,1,1,3";
        QTest::newRow("re-entries of unionised fortnightly staff, dates")
            << QStringList{"--movimiento",   "ri",   "--tipo-nomina", "4",   "--empleados",
                           "sindicalizados", "--de", "2024-01-01",    "--a", "2024-06-30"}
            << "'20240101','20240630',5,0,4,2";
    }
    void statement()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, args);
        const QString trace = m_cli.path(QStringLiteral("traza.sql"));
        // Removes the previous row's trace, so only this run's lines are read.
        QFile::remove(trace);
        // --traza-sql is a global option, so it goes before the session's subcommand.
        const CliRun run = m_cli.run(QStringList{"--traza-sql", trace} + session("todas") +
                                         options + QStringList{"--csv", "traza.csv"},
                                     kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList sent;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("Obten_QuelvaroHistoricoMovimientos")))
                sent << line.section(QLatin1Char(','), 0, 5);
        }
        QCOMPARE(sent, QStringList{"exec Obten_QuelvaroHistoricoMovimientos " + args});
    }

    // No movements: the folder's message on standard error, no file.
    void nothing()
    {
        // The demo data has no movements in this period. The run must exit 1, print nothing on
        // standard output, print the message, and write no PDF.
        const CliRun run =
            m_cli.run(session("todas") + QStringList{"--de", "2000-01-01", "--a", "2000-01-31",
                                                     "--pdf", "nada.pdf"},
                      kPassword);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("El reporte no puede ser generado, no se encontro "
                                         "información.\n"));
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("nada.pdf"))));
    }

    void usage_data()
    {
        // Every row names its output a.pdf or a.csv, so usage can check that no a.* file was left
        // behind.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no output") << QStringList{"--de", "2024-01-01"}
                                   << "Indique --pdf ARCHIVO o --csv ARCHIVO (uno de los dos).";
        QTest::newRow("both outputs") << QStringList{"--pdf", "a.pdf", "--csv", "a.csv"}
                                      << "Indique --pdf ARCHIVO o --csv ARCHIVO (uno de los dos).";
        QTest::newRow("the absences are a report")
            << QStringList{"--csv", "a.csv", "--detalle-ausentismos"}
            << "--detalle-ausentismos solo se usa con --pdf.";
        QTest::newRow("the salary-changes box is only there for the modifications")
            << QStringList{"--movimiento", "altas", "--solo-cambios-sueldo", "--csv", "a.csv"}
            << "--solo-cambios-sueldo solo se usa con --movimiento ms.";
        QTest::newRow("movement") << QStringList{"--movimiento", "mod", "--csv", "a.csv"}
                                  << "--movimiento toma todos|altas|bajas|ms|ri, no «mod».";
        QTest::newRow("employees") << QStringList{"--empleados", "todas", "--csv", "a.csv"}
                                   << "--empleados toma todos|sindicalizados|confianza, no "
                                      "«todas».";
        QTest::newRow("a date that does not exist")
            << QStringList{"--a", "2024-02-30", "--csv", "a.csv"}
            << "--a toma una fecha AAAA-MM-DD, no «2024-02-30».";
        QTest::newRow("a payroll type the companies do not have")
            << QStringList{"--tipo-nomina", "9", "--csv", "a.csv"}
            << "--tipo-nomina toma 1|2|3|4|5|6, no «9».";
        QTest::newRow("unknown argument")
            << QStringList{"--csv", "a.csv", "extra"} << "Argumento desconocido: extra";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        // A rejected command line exits 2, and only the first line of standard error is compared.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), problem);
        // Rejected options must not have written any output file.
        QCOMPARE(QDir(m_cli.dir()).entryList({"a.*"}, QDir::Files), QStringList());
    }

    // The history button is gated by permission H1; the command line asks too.
    void refusedWithoutThePermission()
    {
        // Uses another user, with that user's own password in the environment and one company. The
        // run must exit 1 and write no CSV.
        const CliRun run = m_cli.run(
            {"--usuario", "mgarcia", "--empresas", "1", "movimientos-imss", "--csv", "negado.csv"},
            {QStringLiteral("QUELVARO_PASSWORD=bajio2024")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("El usuario mgarcia no tiene permiso para este reporte "
                                         "(QV H H1).\n"));
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("negado.csv"))));
    }
};

QTEST_GUILESS_MAIN(TestCliMovimientosIMSS)
#include "tst_cli_movimientosimss.moc"

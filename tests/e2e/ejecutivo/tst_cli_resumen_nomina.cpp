// quelvaro-cli resumen-nomina on the demo database: the whole summary and each
// section rendered to PDF and read back with pdftotext -layout against the
// committed text, every total checked against the months above it, the period
// options, the permission of the page's button and the usage errors.
// QUELVARO_UPDATE_GOLDEN=1 rewrites the references (look at the PDFs first).

#include "ResumenTexto.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace ResumenTexto;

namespace {

// Directory of the committed reference texts; the macro is pasted in as a string literal, and the
// trailing slash lets a reference's file name be appended directly.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/ejecutivo/");
// Environment added to each run that logs in as administrador, so the password travels in the
// environment and not in the arguments.
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// Leading arguments of every session: the user and the companies go before the verb, and each
// caller appends the verb's own options after it.
QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("resumen-nomina")};
}

} // namespace

class TestCliResumenNomina : public QObject
{
    Q_OBJECT

    CliRunner m_cli;

private slots:
    void initTestCase()
    {
        // Every golden run renders from these templates, so a failed install stops the whole test
        // case here.
        QVERIFY(m_cli.installTemplates(
            {"listadoInformeEjecutivoMopers.fr3", "listadoInformeEjecutivoIntegracion.fr3",
             "listadoInformeEjecutivoPagosyDescuentos.fr3",
             "listadoInformeEjecutivoTrabajadores.fr3", "listadoInformeEjecutivoVariables.fr3",
             "listadoInformeEjecutivoNomina.fr3"}));
    }

    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        // How many tables with a Total line tablas() must find; tables closed by the month's close
        // line are not counted.
        QTest::addColumn<int>("tables");
        QTest::newRow("whole summary, operating month")
            << session("1,2") + QStringList{"--pdf", "resumen.pdf"} << "resumen-nomina.txt" << 4;
        QTest::newRow("payments of 2023")
            << session("1,2") + QStringList{"--year",    "2023",  "--mes", "12",
                                            "--seccion", "pagos", "--pdf", "pagos.pdf"}
            << "pagos-2023.txt" << 1;
        QTest::newRow("personnel movements")
            << session("todas") + QStringList{"--seccion", "mopers", "--pdf", "mopers.pdf"}
            << "mopers.txt" << 1;
        QTest::newRow("salary integration")
            << session("1,2") + QStringList{"--seccion", "integracion", "--pdf", "integracion.pdf"}
            << "integracion.txt" << 1;
        // No table is expected here, so the sum check is skipped and only the reference text is
        // compared.
        QTest::newRow("workers") << session("1,2") + QStringList{"--seccion", "trabajadores",
                                                                 "--pdf", "trabajadores.pdf"}
                                 << "trabajadores.txt" << 0;
        QTest::newRow("incidents and overtime")
            << session("1,2") + QStringList{"--seccion", "variables", "--pdf", "variables.pdf"}
            << "variables.txt" << 1;
    }

    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        QFETCH(int, tables);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The PDF's name is always the last argument, and on success the command prints the
        // runner's path for it, a newline and nothing else.
        const QString pdf = m_cli.path(args.last());
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        // Every total is the sum of its months, to the cent.
        const QList<Tabla> found = tablas(text);
        QCOMPARE(found.size(), tables);
        for (const Tabla &t : found) {
            // A Total line with no month or place line above it fails here, as does a Total line
            // with no figures.
            QVERIFY(t.meses > 0);
            QVERIFY(!t.total.isEmpty());
            // Right to left, each total is the sum of a column of the months; columns
            // that are not summed (the head count, the company number) are passed over.
            qsizetype columna = t.sumas.size() - 1;
            // Example: "Enero 2023 12 1,500.00" and "Febrero 2023 12 1,500.00" give sumas {404600,
            // 2400, 300000}, which are the year, the head count and the amount in hundredths, and
            // "Total 3,000.00" gives total {300000}. The walk starts at column 2, matches at once,
            // and never reaches the year or the head count.
            for (qsizetype i = t.total.size() - 1; i >= 0; --i) {
                while (columna >= 0 && t.sumas.at(columna) != t.total.at(i))
                    --columna;
                // When no column left of the last match equals this total, columna falls to -1 and
                // the failure message is that total in hundredths.
                QVERIFY2(columna >= 0, qPrintable(QString::number(t.total.at(i))));
                // Stepping past the matched column keeps two totals from matching the same column.
                --columna;
            }
        }

        QFile ref(kData + reference);
        // With the variable set, the reference is rewritten from this run's text and a copy of the
        // PDF goes to /tmp to be looked at; the test then returns without comparing, so it passes.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // The usage lists the verb and says who may run it.
    void helpNamesTheLogin()
    {
        const CliRun help = m_cli.run({"--help"});
        QString text;
        bool in = false;
        for (const QString &line : help.out.split(QLatin1Char('\n'))) {
            // A verb's heading is indented exactly two spaces, and deeper lines continue the entry
            // above and leave in unchanged. So text gathers the resumen-nomina entry and its
            // wrapped lines, each simplified and joined with one space, and a phrase wrapped
            // across lines still matches.
            if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
                in = line.startsWith(QLatin1String("  resumen-nomina "));
            if (in)
                text += line.simplified() + QLatin1Char(' ');
        }
        QVERIFY2(text.contains(QStringLiteral(
                     "(--usuario con el permiso A1, Informe Ejecutivo Nomina, y --empresas)")),
                 qPrintable(text));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no output") << QStringList{"--seccion", "pagos"} << "Indique --pdf ARCHIVO.";
        QTest::newRow("month 13") << QStringList{"--mes", "13", "--pdf", "a.pdf"}
                                  << "--mes toma un número de 1 a 12, no «13».";
        QTest::newRow("a year in words") << QStringList{"--year", "dos mil", "--pdf", "a.pdf"}
                                         << "--year toma un número de 1900 a 9999, no «dos mil».";
        QTest::newRow("section")
            << QStringList{"--seccion", "rh", "--pdf", "a.pdf"}
            << "--seccion toma todo|mopers|integracion|pagos|trabajadores|variables, no «rh».";
        QTest::newRow("unknown argument")
            << QStringList{"--pdf", "a.pdf", "extra"} << "Argumento desconocido: extra";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        // Every row runs as administrador on all companies, so only the appended options can be at
        // fault.
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        QCOMPARE(run.exitCode, 2);
        // Only the first line of stderr is compared; whatever follows it is not checked.
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), problem);
        // No file whose name starts with "a." may be left in the run directory, so a usage error
        // must stop before any PDF is written.
        QCOMPARE(QDir(m_cli.dir()).entryList({"a.*"}, QDir::Files), QStringList());
    }

    // The figures are those of the session's companies: without a choice there are none.
    void needsCompanies()
    {
        const CliRun run = m_cli.run(
            {"--usuario", "administrador", "resumen-nomina", "--pdf", "a.pdf"}, kPassword);
        // Without --empresas the command fails with the usage exit code, and this exact message is
        // its whole stderr.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QStringLiteral("Falta --empresas 1,3 o --empresas todas.\n"));
    }

    // The page's button is gated by permission A1; the command line asks too.
    void permission_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exitCode");
        // Exit code 1 marks a refused permission, apart from the usage errors' 2.
        QTest::newRow("mgarcia holds A1") << "mgarcia"
                                          << "bajio2024" << 0;
        QTest::newRow("consulta does not") << "consulta"
                                           << "norte2024" << 1;
    }
    void permission()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        // The PDF is named after the user, so the rows never find each other's file.
        const QString pdf = user + QStringLiteral(".pdf");
        const CliRun run = m_cli.run({"--usuario", user, "--empresas", "todas", "resumen-nomina",
                                      "--seccion", "trabajadores", "--pdf", pdf},
                                     {QStringLiteral("QUELVARO_PASSWORD=") + password});
        QCOMPARE(run.exitCode, exitCode);
        // The PDF exists exactly when the run succeeded, so a refused user leaves no file behind.
        QCOMPARE(QFileInfo::exists(m_cli.path(pdf)), exitCode == 0);
        if (exitCode != 0)
            QCOMPARE(run.err, QStringLiteral("El usuario %1 no tiene permiso para este reporte "
                                             "(QV A A1).\n")
                                  .arg(user));
    }
};

QTEST_GUILESS_MAIN(TestCliResumenNomina)
#include "tst_cli_resumen_nomina.moc"

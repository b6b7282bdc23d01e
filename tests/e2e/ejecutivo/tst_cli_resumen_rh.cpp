// quelvaro-cli resumen-rh on the demo database: the whole summary of users,
// HR and training and its sections rendered to PDF and read back with
// pdftotext -layout against the committed text, every total checked against
// the lines above it, the permission of the page's button (B1) and the usage
// errors. QUELVARO_UPDATE_GOLDEN=1 rewrites the references.

#include "ResumenTexto.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace ResumenTexto;

namespace {

// Directory of the reference texts; each reference name is appended to it.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/ejecutivo/");
// Environment for the administrador's runs, so the password goes in the environment and never in
// the arguments.
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// Global options come before the verb resumen-rh, and callers append its section and period
// options.
QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("resumen-rh")};
}

} // namespace

class TestCliResumenRh : public QObject
{
    Q_OBJECT

    CliRunner m_cli;

private slots:
    void initTestCase()
    {
        // A failed install stops the whole test case, since every run renders from these
        // templates.
        QVERIFY(m_cli.installTemplates(
            {"listadoInformeEjecutivoAccesos.fr3", "listadoInformeEjecutivoRH.fr3",
             "listadoInformeEjecutivoCapa.fr3", "listadoInformeEjecutivoTopNomina.fr3",
             "listadoInformeEjecutivoTopUsuarios.fr3", "listadoInformeEjecutivoTopRH.fr3",
             "listadoInformeEjecutivoTopCapa.fr3", "listadoInformeEjecutivoOtros.fr3"}));
    }

    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("tables");
        // The whole summary must yield seven tables with a Total line.
        QTest::newRow("whole summary")
            << session("1,2") + QStringList{"--pdf", "otros.pdf"} << "resumen-rh.txt" << 7;
        QTest::newRow("human resources of 2023")
            << session("1,2") + QStringList{"--year",    "2023", "--mes", "12",
                                            "--seccion", "rh",   "--pdf", "rh.pdf"}
            << "rh-2023.txt" << 1;
        QTest::newRow("training") << session("todas") +
                                         QStringList{"--seccion", "capa", "--pdf", "capa.pdf"}
                                  << "capa.txt" << 1;
        QTest::newRow("top payroll users")
            << session("1,2") + QStringList{"--seccion", "top-nomina", "--pdf", "top.pdf"}
            << "top-nomina.txt" << 1;
    }

    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        QFETCH(int, tables);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString pdf = m_cli.path(args.last());
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // Success prints only the PDF's path and a newline.
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        const QList<Tabla> found = tablas(text);
        QCOMPARE(found.size(), tables);
        for (const Tabla &t : found) {
            QVERIFY(t.meses > 0);
            QVERIFY(!t.total.isEmpty());
            // Totals are matched right to left against the summed columns. A column that matches
            // no total, such as a rank or a count, is passed over, and a total that matches none
            // fails with its value in hundredths.
            qsizetype columna = t.sumas.size() - 1;
            // Example: with sumas {300, 1000, 5000} and total {1000, 5000}, 5000 matches column 2
            // and columna moves to 1. Then 1000 matches there, and column 0 is never used.
            for (qsizetype i = t.total.size() - 1; i >= 0; --i) {
                while (columna >= 0 && t.sumas.at(columna) != t.total.at(i))
                    --columna;
                QVERIFY2(columna >= 0, qPrintable(QString::number(t.total.at(i))));
                --columna;
            }
        }

        QFile ref(kData + reference);
        // Update mode rewrites the reference from this run and returns before comparing, so the
        // row passes.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // A month without accesses: the accesses block and the four top-10 blocks
    // say "Sin datos" alone on their line, and none prints a row of zeros in
    // its place.
    void monthWithoutData()
    {
        // ./run test installs it: without it this test cannot check anything.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils) is not installed");
        const QString pdf = m_cli.path(QStringLiteral("vacio.pdf"));
        // The whole summary is requested, with no --seccion, so all five checked blocks are
        // printed.
        const CliRun run = m_cli.run(
            session("1,2") + QStringList{"--year", "2019", "--mes", "1", "--pdf", "vacio.pdf"},
            kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QString text = pdfTextLimpio(pdf);
        const QStringList lines = text.split(QLatin1Char('\n'));
        QStringList sinDatos;
        QString block;
        // Matches a line made only of zeros, at least two of them, as a row of zeros would print.
        static const QRegularExpression zeros(QStringLiteral("^\\s*0(\\s+0)+\\s*$"));
        for (const QString &line : lines) {
            // A heading starting ACCESOS or LOS 10 opens a block named by its simplified heading,
            // and a RECURSOS or HABILIDAD heading closes it, since those sections are not checked.
            // The HR top-10 heading starts with LOS 10, so it opens a block.
            if (line.startsWith(QLatin1String("ACCESOS")) ||
                line.startsWith(QLatin1String("LOS 10")))
                block = line.simplified();
            else if (line.startsWith(QLatin1String("RECURSOS")) ||
                     line.startsWith(QLatin1String("HABILIDAD")))
                block.clear();
            // Any "Sin datos" must stand alone on its line. It records the open block, or an empty
            // name when outside any block, which the final comparison would reject.
            if (line.contains(QLatin1String("Sin datos"))) {
                QCOMPARE(line.simplified(), QStringLiteral("Sin datos"));
                sinDatos.append(block);
            }
            // Inside a block a row of zeros fails and reports the block and the line; the Total
            // line is checked too, since the block is cleared only after this check.
            if (!block.isEmpty())
                QVERIFY2(!zeros.match(line).hasMatch(), qPrintable(block + '\n' + line));
            // A block ends with its total.
            if (line.startsWith(QLatin1String("Total")))
                block.clear();
        }
        // Exactly these five blocks, each once and in print order, must say "Sin datos".
        QCOMPARE(sinDatos,
                 (QStringList{"ACCESOS DE LOS USUARIOS", "LOS 10 USUARIOS MÁS ACTIVOS DE NÓMINA",
                              "LOS 10 USUARIOS MÁS ACTIVOS DE HABILIDAD Y ADIESTRAMIENTO",
                              "LOS 10 USUARIOS MÁS ACTIVOS DE USUARIOS",
                              "LOS 10 USUARIOS MÁS ACTIVOS DE RECURSOS HUMANOS"}));
    }

    // The usage lists the verb and says who may run it.
    void helpNamesTheLogin()
    {
        const CliRun help = m_cli.run({"--help"});
        QString text;
        bool in = false;
        for (const QString &line : help.out.split(QLatin1Char('\n'))) {
            // A two-space indent starts a verb's entry and deeper lines continue it, so the
            // resumen-rh entry and its wrapped lines are joined into one simplified string.
            if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
                in = line.startsWith(QLatin1String("  resumen-rh "));
            if (in)
                text += line.simplified() + QLatin1Char(' ');
        }
        QVERIFY2(text.contains(QStringLiteral(
                     "(--usuario con el permiso B1, Informe Ejecutivo Otros, y --empresas)")),
                 qPrintable(text));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no output") << QStringList{"--seccion", "rh"} << "Indique --pdf ARCHIVO.";
        QTest::newRow("month 0") << QStringList{"--mes", "0", "--pdf", "a.pdf"}
                                 << "--mes toma un número de 1 a 12, no «0».";
        // A payroll section name is rejected, because this verb takes only its own sections.
        QTest::newRow("a payroll section")
            << QStringList{"--seccion", "mopers", "--pdf", "a.pdf"}
            << "--seccion toma "
               "todo|usuarios|rh|capa|top-nomina|top-usuarios|top-rh|top-capa, no «mopers».";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        // Runs as administrador on all companies, so only the appended options can cause the
        // error.
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        QCOMPARE(run.exitCode, 2);
        // Only stderr's first line is compared.
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), problem);
        // No a.* file may be left in the run directory, so usage errors must stop before writing.
        QCOMPARE(QDir(m_cli.dir()).entryList({"a.*"}, QDir::Files), QStringList());
    }

    // The page's button is gated by permission B1, which mgarcia lacks.
    void permission_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("mgarcia") << "mgarcia"
                                 << "bajio2024";
        QTest::newRow("consulta") << "consulta"
                                  << "norte2024";
    }
    void permission()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        const QString pdf = user + QStringLiteral(".pdf");
        const CliRun run =
            m_cli.run({"--usuario", user, "--empresas", "todas", "resumen-rh", "--pdf", pdf},
                      {QStringLiteral("QUELVARO_PASSWORD=") + password});
        // Both users are refused with exit code 1, and the message names the user and permission
        // code B1.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 QStringLiteral("El usuario %1 no tiene permiso para este reporte (QV B B1).\n")
                     .arg(user));
        // A refused run leaves no PDF.
        QVERIFY(!QFileInfo::exists(m_cli.path(pdf)));
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestCliResumenRh)
#include "tst_cli_resumen_rh.moc"

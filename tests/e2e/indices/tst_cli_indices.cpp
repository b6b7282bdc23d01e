// quelvaro-cli indices and indicador on the demo database: every template
// rendered to PDF and read back with pdftotext -layout against the committed
// text, the year's totals checked to the cent against its month lines, the
// chart's figures against the incidents the demo database stores, the
// permission of the page's button and the usage errors.
// QUELVARO_UPDATE_GOLDEN=1 rewrites the references (look at the PDFs first).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include "demo/Sqlite.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Drives the indices and indicador verbs through the command line against the demo database and
// checks the PDFs they write. initTestCase() skips the whole class when pdftotext is missing and
// otherwise installs the templates. golden() compares each report's text with a reference under
// kData. totalesDelAyo() and graficaContraLosDatos() check figures independently: the first sums
// the month lines with centesimos() and kSumadas, the second queries the runner's copy of the demo
// database with SQLite. The remaining cases cover refusals (exit 1), the page's permission, the
// help text and usage errors (exit 2).
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/indices/");
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// Only the login options; each case adds the verb itself, since this file covers two verbs.
QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas};
}

// The runs read these templates from the runner's folder, so they are installed once before every
// case.
void copyTemplates(const CliRunner &cli)
{
    cli.installTemplates({"Indicadores.fr3", "IndicadoresColumnaGraficas.fr3",
                          "IndicadoresOcupacion.fr3", "IndicadoresEdades.fr3",
                          "IndicadoresNivelSalarial.fr3", "IndicadoresBajas.fr3"});
}

// A figure of the reports in hundredths (counts too: 12 is 1200).
qint64 centesimos(QString figure)
{
    // Thousands separators go first. The fraction is padded with zeros and cut to two digits, so
    // '1,234.5' gives 123400 + 50 = 123450, and '7.125' gives 712.
    figure.remove(QLatin1Char(','));
    const QStringList parts = figure.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 +
           (parts.value(1) + QStringLiteral("00")).left(2).toLongLong();
}

// The sums of the year's table: the columns its totals line carries, in its order.
const QList<int> kSumadas{5, 6, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23};

} // namespace

class TestCliIndices : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every case of the class; each case here reads PDFs back as
        // text.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        copyTemplates(m_cli);
    }

    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        // The rows cover both verbs. indicador chooses its report with --dialogo and, for some
        // reports, a month and a chart column.
        QTest::newRow("the year's table, every company")
            << session("todas") + QStringList{"indices", "--year", "2023", "--pdf", "tabla.pdf"}
            << "Indicadores.txt";
        QTest::newRow("absences charted, company 1 (bars)")
            << session("1") + QStringList{"indices", "--year", "2023",       "--grafica",
                                          "11",      "--pdf",  "grafica.pdf"}
            << "IndicadoresColumnaGraficas.txt";
        QTest::newRow("occupation, March")
            << session("todas") + QStringList{"indicador", "--dialogo", "ocupacion",
                                              "--year",    "2024",      "--mes",
                                              "3",         "--pdf",     "ocupacion.pdf"}
            << "IndicadoresOcupacion.txt";
        QTest::newRow("ages") << session("todas") + QStringList{"indicador", "--dialogo", "edades",
                                                                "--pdf", "edades.pdf"}
                              << "IndicadoresEdades.txt";
        QTest::newRow("cost centres, March")
            << session("todas") + QStringList{"indicador", "--dialogo", "centros",    "--year",
                                              "2024",      "--mes",     "3",          "--columna",
                                              "11",        "--pdf",     "centros.pdf"}
            << "IndicadoresCentros.txt";
        QTest::newRow("salary level, March")
            << session("todas") + QStringList{"indicador", "--dialogo", "nivel", "--year",   "2024",
                                              "--mes",     "3",         "--pdf", "nivel.pdf"}
            << "IndicadoresNivelSalarial.txt";
        QTest::newRow("leaving reasons, May 2023")
            << session("todas") + QStringList{"indicador", "--dialogo", "motivos",
                                              "--year",    "2023",      "--mes",
                                              "5",         "--pdf",     "bajas.pdf"}
            << "IndicadoresBajas.txt";
    }
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        // The last argument is the PDF name, resolved in the runner's folder; the verb prints that
        // path on success.
        const QString pdf = m_cli.path(args.last());
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);
        QFile ref(kData + reference);
        // With QUELVARO_UPDATE_GOLDEN set, the reference is rewritten, the PDF is copied to /tmp
        // for inspection, and the case returns without comparing.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // The year's totals line is the sum of its twelve month lines, to the cent.
    void totalesDelAyo()
    {
        const CliRun run = m_cli.run(
            session("todas") + QStringList{"indices", "--year", "2023", "--pdf", "suma.pdf"},
            kPassword);
        QCOMPARE(run.exitCode, 0);
        // A month line starts with its two-digit number and a capitalised name; what follows are
        // its values, e.g. '03 Marzo  12  1,500.25 …'.
        static const QRegularExpression mes(QStringLiteral("^(\\d\\d) [A-Z][a-z]+\\s+(.*)$"));
        // The totals line states how many months it covers. declarados stays -1 if the line never
        // appears, which fails the check below.
        static const QRegularExpression totales(
            QStringLiteral("^Totales \\((\\d+) meses\\)\\s+(.*)$"));
        QList<qint64> sumas(kSumadas.size(), 0);
        int meses = 0;
        QStringList total;
        int declarados = -1;
        for (const QString &line : pdfTextLimpio(m_cli.path("suma.pdf")).split('\n')) {
            const QString l = line.trimmed();
            if (const auto m = mes.match(l); m.hasMatch()) {
                const QStringList v = m.captured(2).split(' ', Qt::SkipEmptyParts);
                // Each month line must hold 22 values, columns 2 to 23 of the table, column 1
                // being the month. Column n of kSumadas is then v[n - 2], so column 5 is v[3].
                QCOMPARE(v.size(), 22);
                for (int i = 0; i < kSumadas.size(); ++i)
                    sumas[i] += centesimos(v.at(kSumadas.at(i) - 2));
                ++meses;
            } else if (const auto t = totales.match(l); t.hasMatch()) {
                declarados = t.captured(1).toInt();
                total = t.captured(2).split(' ', Qt::SkipEmptyParts);
            }
        }
        // There must be exactly twelve month lines and a totals line naming twelve months,
        // carrying the 13 summed columns in kSumadas order.
        QCOMPARE(meses, 12);
        QCOMPARE(declarados, 12);
        QCOMPARE(total.size(), kSumadas.size());
        for (int i = 0; i < kSumadas.size(); ++i)
            QCOMPARE(centesimos(total.at(i)), sumas.at(i));
    }

    // The chart's figures are the days of absence (incident 108) the demo
    // database stores for company 1, by the month its periods end in.
    void graficaContraLosDatos()
    {
        const CliRun run =
            m_cli.run(session("1") + QStringList{"indices", "--year", "2023", "--grafica", "11",
                                                 "--pdf", "faltas.pdf"},
                      kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QMap<int, qint64> impresas;
        // The chart's table: a month number and name followed by a single figure.
        static const QRegularExpression fila(QStringLiteral("^(\\d\\d) [A-Z][a-z]+\\s+([\\d,]+)$"));
        for (const QString &line : pdfTextLimpio(m_cli.path("faltas.pdf")).split('\n'))
            if (const auto m = fila.match(line.trimmed()); m.hasMatch())
                impresas[m.captured(1).toInt()] = centesimos(m.captured(2)) / 100;
        QCOMPARE(impresas.size(), 12);

        // The runner's folder holds its own copy of the demo database, read here directly to learn
        // what the chart should show.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(qPrintable(m_cli.path("quelvaro-demo.db")), &db), SQLITE_OK);
        sqlite3_stmt *raw = nullptr;
        // Days of concept 108 for company 1, summed by the month in which each incident's period
        // ends, for periods ending in the charted year.
        QCOMPARE(sqlite3_prepare_v2(
                     db,
                     "SELECT CAST(strftime('%m', p.fecha_fin) AS INTEGER), sum(i.dias) "
                     "FROM incidencias AS i JOIN periodos AS p ON p.empresa = i.empresa "
                     "AND p.tipo_nomina = i.tipo_nomina AND p.ayo_operacion = i.ayo_operacion "
                     "AND p.periodo = i.periodo WHERE i.empresa = 1 AND i.concepto = 108 "
                     "AND p.fecha_fin BETWEEN '2023-01-01' AND '2023-12-31' GROUP BY 1",
                     -1, &raw, nullptr),
                 SQLITE_OK);
        QMap<int, qint64> guardadas;
        while (sqlite3_step(raw) == SQLITE_ROW)
            guardadas[sqlite3_column_int(raw, 0)] = sqlite3_column_int64(raw, 1);
        sqlite3_finalize(raw);
        sqlite3_close(db);
        // An empty query would make every expected value zero; this check keeps an all-zero chart
        // from passing.
        QVERIFY(!guardadas.isEmpty());
        // QMap::value gives 0 for a month with no stored incidents, so such a month must print
        // zero.
        for (auto it = impresas.cbegin(); it != impresas.cend(); ++it)
            QCOMPARE(it.value(), guardadas.value(it.key()));
    }

    // Refusals: the folder's messages on standard error and exit 1; no file.
    void rechazos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("month column")
            << session("1") + QStringList{"indices", "--grafica", "1", "--pdf", "no.pdf"}
            << "Seleccione la columna a graficar, la columna mes no se puede graficar.\n";
        QTest::newRow("no chart kind for company 3")
            << session("3") + QStringList{"indices", "--grafica", "5", "--pdf", "no.pdf"}
            << "Configure el tipo de grafica a imprimir\n";
        QTest::newRow("a month the year has not reached")
            << session("1") + QStringList{"indicador", "--dialogo", "motivos", "--year", "2024",
                                          "--mes",     "12",        "--pdf",   "no.pdf"}
            << "Seleccione un mes con información.\n";
    }
    void rechazos()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, 1);
        // Every row uses the same file name, and none of the refusals may write it.
        QVERIFY(!QFile::exists(m_cli.path("no.pdf")));
    }

    // The page's permission: a user without "Índices y Estadísticas" is refused.
    void permiso()
    {
        // A user without the page's permission is refused with exit 1 and a message; a user
        // holding it gets the report for its company.
        const CliRun run =
            m_cli.runAs(CliRunner::consulta(), {"--empresas", "2", "indices", "--pdf", "no.pdf"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!QFile::exists(m_cli.path("no.pdf")));
        const CliRun permitido =
            m_cli.runAs(CliRunner::mgarcia(),
                        {"--empresas", "1", "indices", "--year", "2024", "--pdf", "mgarcia.pdf"});
        QCOMPARE(permitido.err, QString());
        QCOMPARE(permitido.exitCode, 0);
    }

    // Each verb's usage names the page's permission.
    void ayuda()
    {
        // Help needs neither login nor password.
        const CliRun help = m_cli.run({"--help"});
        QCOMPARE(help.exitCode, 0);
        for (const char *verb : {"indices", "indicador"}) {
            QString text;
            bool in = false;
            for (const QString &line : help.out.split(QLatin1Char('\n'))) {
                // A line indented exactly two spaces opens a verb's entry. Deeper lines continue
                // it, so one verb's text runs until the next two-space line.
                if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
                    in = line.startsWith(QStringLiteral("  ") + verb + QLatin1Char(' '));
                if (in)
                    text += line.simplified() + QLatin1Char(' ');
            }
            QVERIFY2(text.contains("(--usuario con el permiso E1, Indices y Estadisticas, y "
                                   "--empresas)"),
                     qPrintable(text));
        }
    }

    void uso_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no pdf") << QStringList{"indices"};
        // Column 24 lies past the table's 23 columns.
        QTest::newRow("column out of range")
            << QStringList{"indices", "--grafica", "24", "--pdf", "x.pdf"};
        QTest::newRow("unknown dialog")
            << QStringList{"indicador", "--dialogo", "sueldos", "--pdf", "x.pdf"};
        QTest::newRow("no dialog") << QStringList{"indicador", "--pdf", "x.pdf"};
        QTest::newRow("month 13") << QStringList{"indicador", "--dialogo", "motivos", "--mes",
                                                 "13",        "--pdf",     "x.pdf"};
    }
    void uso()
    {
        QFETCH(QStringList, args);
        const CliRun run = m_cli.run(session("1") + args, kPassword);
        // Usage errors exit 2 whatever the message; only a non-empty standard error is required.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliIndices)
#include "tst_cli_indices.moc"

/*
 * Runs the CLI binary through one shared CliRunner to check the generic verbs. It covers sql
 * output as CSV (quoting, text kept from acting as a formula, statements without a result set),
 * exit codes and the start of standard error for server and usage failures, the --help text of
 * each verb, and the --traza-sql trace file. The data-driven slots declare columns in their _data
 * function, and the matching slot fetches them for each row. In the rows, exit code 1 marks a
 * server failure and 2 a usage error.
 */
#include "support/CliRunner.h"

#include <QTest>

// Every slot shares one runner folder, and none of them removes what it writes.
class TestCli : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    void sqlPrintsCsv()
    {
        // The expected row shows each argument coming back as a column. The text with a comma and
        // quotes is quoted with doubled quotes, the yyyymmdd date prints in ISO form in both date
        // columns, and the last value keeps its trailing padding.
        const CliRun r =
            m_cli.runAs(CliRunner::administrador(),
                        {"sql", "exec DemoPrueba_Eco 5, 'a,\"b\"', '20240131', 0, 12.5, 'ñ'"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("numero,texto,fecha,dia,bandera,importe,clave\n"
                                       "5,\"a,\"\"b\"\"\",2024-01-31,2024-01-31,0,12.5,ñ    \n"));
    }

    // A spreadsheet would run text that begins with =, +, - or @ as a formula:
    // such text leaves with an apostrophe before it; numbers, negative ones and
    // those the database gives as text, stay numbers.
    void csvTextIsNeverAFormula_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        // An apostrophe is put before text starting with =. Because the result holds quotes and
        // commas, it is also quoted, with inner quotes doubled.
        QTest::newRow("a link") << "'=HYPERLINK(\"http://x.test\",\"Ana\")'"
                                << "\"'=HYPERLINK(\"\"http://x.test\"\",\"\"Ana\"\")\"";
        QTest::newRow("plus") << "'+52 55 1234 5678'"
                              << "'+52 55 1234 5678";
        // The doubled single quotes are SQL escaping inside the literal, so the field carries
        // single ones.
        QTest::newRow("minus") << "'-2+3+cmd|'' /C calc''!A0'"
                               << "'-2+3+cmd|' /C calc'!A0";
        QTest::newRow("at") << "'@SUMA(A1:A9)'"
                            << "'@SUMA(A1:A9)";
        QTest::newRow("a dash alone") << "'-'"
                                      << "'-";
        // char(9) builds a leading tab, which counts as a formula start as well.
        QTest::newRow("a tab first") << "char(9) || '=1+1'"
                                     << "'\t=1+1";
        // Only the first character matters: an = inside the text leaves it untouched.
        QTest::newRow("inside, not first") << "'Ana=Luis'"
                                           << "Ana=Luis";
        QTest::newRow("negative number") << "-420.5"
                                         << "-420.5";
        QTest::newRow("negative whole number") << "-7"
                                               << "-7";
        // Text that reads as a number goes out unchanged, sign and trailing zeros included.
        QTest::newRow("amount as text") << "'-420.10'"
                                        << "-420.10";
        QTest::newRow("amount as text with sign") << "'+15.00'"
                                                  << "+15.00";
        // Still a number, so it gets no apostrophe. It is quoted only because of the thousands
        // comma.
        QTest::newRow("amount with thousands") << "'-1,234.50'"
                                               << "\"-1,234.50\"";
        QTest::newRow("exponent") << "'-1.5e3'"
                                  << "-1.5e3";
    }
    void csvTextIsNeverAFormula()
    {
        QFETCH(QString, value);
        QFETCH(QString, field);
        // The value is spliced in as an SQL expression, which is why the rows give SQL literals.
        const CliRun r = m_cli.runAs(CliRunner::administrador(),
                                     {"sql", QStringLiteral("select %1 as valor").arg(value)});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("valor\n") + field + QLatin1Char('\n'));
    }

    void sqlWithoutResultSetPrintsNothing()
    {
        // A statement with no result set prints neither a header nor rows.
        const CliRun r = m_cli.runAs(CliRunner::administrador(),
                                     {"sql", "exec QuelvaroInsertaEmpresasSeleccionadas 5, 1"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString());
    }

    void failuresAndUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errStart");
        // Standard error begins with the statement, a blank line, then the server's message and
        // its error number.
        QTest::newRow("server error") << QStringList{"sql", "exec QuelvaroNoExiste"} << 1
                                      << "exec QuelvaroNoExiste\n\nCould not find stored procedure 'QuelvaroNoExiste'. [# 2812]";
        QTest::newRow("no verb") << QStringList{} << 2 << "Falta la orden.";
        QTest::newRow("unknown verb") << QStringList{"nada"} << 2 << "Orden desconocida: nada";
        QTest::newRow("sql without statement") << QStringList{"sql"} << 2
                                               << "La orden sql lleva una sola instruccion entre comillas.";
        // An unknown global option before the verb is a usage error.
        QTest::newRow("unknown option") << QStringList{"--nada", "sql", "x"} << 2
                                        << "Opcion desconocida: --nada";
    }
    void failuresAndUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, errStart);
        const CliRun r = m_cli.runAs(CliRunner::administrador(), args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.startsWith(errStart), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }

    void helpAndMissingFolder()
    {
        const CliRun help = m_cli.run({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("--traza-sql ARCHIVO"));
        QCOMPARE(help.err, QString());
        QProcess p;
        // A separate process is used because --dir points at a folder that does not exist, which
        // is a usage error.
        p.start(CliRunner::binary(), {"--dir", m_cli.path("no-existe"), "sql", "select 1"});
        p.waitForFinished();
        QCOMPARE(p.exitCode(), 2);
    }

    // Each verb's usage says who may run it.
    void helpNamesTheLogin_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("login");
        const QString g1 = QStringLiteral("(--usuario con el permiso G1, Utilerias Quelvaro)");
        QTest::newRow("sql") << "sql" << g1;
        QTest::newRow("xls") << "xls" << g1;
        QTest::newRow("xlsx") << "xlsx" << g1;
        QTest::newRow("reporte") << "reporte" << g1;
        QTest::newRow("correo") << "correo"
                                << "(--usuario con el permiso K1, Recibos de nomina)";
        QTest::newRow("empresas") << "empresas"
                                  << "(--usuario, sin permiso)";
        QTest::newRow("actualiza-bd") << "actualiza-bd" << g1;
        QTest::newRow("pasivo") << "pasivo"
                                << "(--usuario con el permiso C1, Pasivo Laboral, y --empresas)";
        QTest::newRow("demo") << "demo"
                              << "(sin usuario)";
    }
    void helpNamesTheLogin()
    {
        QFETCH(QString, verb);
        QFETCH(QString, login);
        const CliRun help = m_cli.run({"--help"});
        // The verb's lines: its own and those indented under it, joined.
        QString text;
        // Lines indented by exactly two spaces start a verb's entry, and deeper lines continue it.
        // "  xls ..." closes the sql entry, and the space after the verb keeps xls from matching
        // xlsx.
        bool in = false;
        for (const QString &line : help.out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
                in = line.startsWith(QStringLiteral("  ") + verb + QLatin1Char(' '));
            if (in)
                text += line.simplified() + QLatin1Char(' ');
        }
        QVERIFY2(text.contains(login), qPrintable(text));
    }

    void traceFileRecordsStatements()
    {
        const QString trace = m_cli.path("traza.sql");
        const CliRun r =
            m_cli.runAs(CliRunner::administrador(),
                        {"--traza-sql", trace, "sql", "exec QuelvaroGetOperationYears "});
        QCOMPARE(r.exitCode, 0);
        QFile f(trace);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The statement is recorded on its own line, trailing space included.
        QVERIFY2(text.contains("\nexec QuelvaroGetOperationYears \n"), qPrintable(text));
        // The trace opens with an SQL comment line.
        QVERIFY(text.startsWith("-- "));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"

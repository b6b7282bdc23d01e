// quelvaro-cli cfdi-movimientos on the demo database: each template rendered
// to PDF and read back with pdftotext -layout against the committed text, the
// receipts counted and their net summed to the cent against each group's and
// the grand total; the first items of the cascade when nothing is given; the
// no-data message, the permission of button G (G1) and the options.
// QUELVARO_UPDATE_GOLDEN=1 rewrites the references (look at the PDFs first).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Reference texts are read from, and in update mode written to, the source tree.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/cfdi/");
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// The user defaults to administrador; rechazos passes another user to test the permission check.
QStringList session(const QString &empresas,
                    const QString &usuario = QStringLiteral("administrador"))
{
    return {QStringLiteral("--usuario"), usuario, QStringLiteral("--empresas"), empresas,
            QStringLiteral("cfdi-movimientos")};
}

// Same parsing as the audit test's cents but with no sign handling; the patterns below capture
// only unsigned amounts, e.g. "12,345.67" gives 12345*100+67 = 1234567.
qint64 cents(QString amount)
{
    amount.remove(QLatin1Char(','));
    const QStringList parts = amount.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 + parts.value(1).toLongLong();
}

} // namespace

class TestCliMovimientosCfdi : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test; if QVERIFY fails here QtTest runs none of the test functions.
    void initTestCase()
    {
        QVERIFY(m_cli.installTemplates({"recibosCFDITodos.fr3", "recibosCFDIImpresos.fr3",
                                        "recibosCFDIDescargados.fr3", "recibosCFDIEnviados.fr3"}));
    }

    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        // Payroll type 4, year 2024, period 9, shared by every golden row.
        const QStringList periodo{"--tipo", "4", "--ejercicio", "2024", "--periodo", "9"};
        QTest::newRow("every receipt, by department")
            << session("1,3") + periodo + QStringList{"--pdf", "todos.pdf"}
            << "recibosCFDITodos.txt";
        QTest::newRow("not printed, by position")
            << session("1,3") + periodo + QStringList{"--reporte", "no-impresos", "--agrupado",
                                                      "puestos",   "--pdf",       "impresos.pdf"}
            << "recibosCFDIImpresos.txt";
        QTest::newRow("downloaded, by supervisor")
            << session("1,3") + periodo + QStringList{"--reporte",  "descargados",
                                                      "--agrupado", "supervisores",
                                                      "--pdf",      "descargados.pdf"}
            << "recibosCFDIDescargados.txt";
        QTest::newRow("sent, profit sharing, one company")
            << session("1") + periodo +
                   QStringList{"--reporte", "enviados", "--nomina", "ptu", "--pdf", "enviados.pdf"}
            << "recibosCFDIEnviados.txt";
    }
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString pdf = m_cli.path(args.last());
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // On success standard output is just the PDF path and a newline.
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        // Each receipt line: code, name, …, payment date, net, UUID.
        static const QRegularExpression line(
            QStringLiteral("^\\s+\\d+\\s+(\\d+)\\s.*\\d\\d/\\d\\d/"
                           "\\d{4}\\s+([\\d,]+\\.\\d\\d)\\s+[0-9A-F]{8}-"),
            QRegularExpression::MultilineOption);
        // The negative lookahead keeps "Total general" out of the group totals; "recibos?" accepts
        // singular and plural.
        static const QRegularExpression group(
            QStringLiteral("^\\s*Total (?!general).*\\((\\d+) recibos?\\):\\s+([\\d,]+\\.\\d\\d)$"),
            QRegularExpression::MultilineOption);
        static const QRegularExpression grand(
            QStringLiteral("Total general \\((\\d+) recibos?\\):\\s+([\\d,]+\\.\\d\\d)"));
        int count = 0;
        qint64 sum = 0;
        for (auto it = line.globalMatch(text); it.hasNext();) {
            ++count;
            sum += cents(it.next().captured(2));
        }
        int groupCount = 0;
        qint64 groupSum = 0;
        for (auto it = group.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Adding every group's printed count and net lets the next checks prove the groups
            // together cover each receipt exactly once.
            groupCount += m.captured(1).toInt();
            groupSum += cents(m.captured(2));
        }
        const QRegularExpressionMatch g = grand.match(text);
        // On failure the whole extracted text is printed to show what the layout looked like.
        QVERIFY2(g.hasMatch(), qPrintable(text));
        // Without this an empty page would pass every equality as zero.
        QVERIFY(count > 0);
        QCOMPARE(g.captured(1).toInt(), count);
        QCOMPARE(cents(g.captured(2)), sum);
        QCOMPARE(groupCount, count);
        QCOMPARE(groupSum, sum);

        QFile ref(kData + reference);
        // Update mode writes the new reference and copies the PDF to /tmp, then returns before
        // comparing.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // Nothing given: the first type, its latest year, its first period and
    // its first payroll, as the window opens.
    void primeros()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // Company 2 and an output only: type, year, period and payroll all come from the CLI's
        // defaults.
        const CliRun run =
            m_cli.run(session("2") + QStringList{"--pdf", "primeros.pdf"}, kPassword);
        QCOMPARE(run.exitCode, 0);
        // The header shows which defaults were chosen: period 1 of 2024 and payroll ORD.
        QVERIFY(pdfTextLimpio(m_cli.path(QStringLiteral("primeros.pdf")))
                    .contains(QStringLiteral("Periodo: 1 del 2024 Nomina: ORD")));
    }

    void rechazos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        // Period 60 has no receipts, so the run ends with exit 1 and the no-data message.
        QTest::newRow("no receipts for the period")
            << session("1") + QStringList{"--tipo",    "4",  "--ejercicio", "2024",
                                          "--periodo", "60", "--pdf",       "nada.pdf"}
            << 1 << "El Reporte no puede ser generado, no se encontro información.\n";
        QTest::newRow("a user without the permission")
            << session("1", "mgarcia") + QStringList{"--pdf", "nada.pdf"} << 1
            << "El usuario mgarcia no tiene permiso para el reporte de movimientos de recibos "
               "CFDI (QV G G1).\n";
        // Usage errors are exit 2 and carry the usage text after the problem, so these rows give
        // only a fragment to look for.
        QTest::newRow("no --pdf") << session("1") << 2 << "Indique --pdf ARCHIVO.";
        QTest::newRow("an unknown kind")
            << session("1") + QStringList{"--reporte", "timbrados", "--pdf", "nada.pdf"} << 2
            << "--reporte";
        QTest::newRow("a period that is no number")
            << session("1") + QStringList{"--periodo", "siete", "--pdf", "nada.pdf"} << 2
            << "--periodo";
    }
    void rechazos()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        // Each user logs in with its own password, picked by whether the arguments name the second
        // user.
        const CliRun run = m_cli.run(args, {QStringLiteral("QUELVARO_PASSWORD=") +
                                            (args.contains("mgarcia") ? "bajio2024" : "tolu4471")});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QString());
        // Exit 2 output is matched by substring; exit 1 messages are compared whole.
        if (exitCode == 2)
            QVERIFY2(run.err.contains(err), qPrintable(run.err));
        else
            QCOMPARE(run.err, err);
        // No rejected run may leave nada.pdf in the runner's directory.
        QVERIFY(!QFile::exists(m_cli.path(QStringLiteral("nada.pdf"))));
    }

private:
    CliRunner m_cli;
};

QTEST_MAIN(TestCliMovimientosCfdi)
#include "tst_cli_movimientoscfdi.moc"

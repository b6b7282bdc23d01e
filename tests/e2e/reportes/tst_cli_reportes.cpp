// quelvaro-cli nomina-reportes on the demo database: the voucher written to
// PDF and read back with pdftotext (charges equal credits), the comparison
// sheet read back with xlrd, the folder's refusals on standard error and the
// usage errors.

#include "support/CliRunner.h"
#include "support/PdfText.h"
#include "support/XlsTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

QStringList session(const QStringList &options)
{
    return QStringList{QStringLiteral("--usuario"), QStringLiteral("administrador"),
                       QStringLiteral("--empresas"), QStringLiteral("1"),
                       QStringLiteral("nomina-reportes")} +
           options;
}

} // namespace

class TestCliReportes : public QObject
{
    Q_OBJECT

private:
    CliRunner m_cli;

private slots:
    void initTestCase()
    {
        QDir(m_cli.dir()).mkpath(QStringLiteral("FReports"));
        const QDir templates(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports"));
        for (const QString &name : templates.entryList({QStringLiteral("quelvaro*.fr3")}))
            QVERIFY(QFile::copy(templates.filePath(name),
                                m_cli.path(QStringLiteral("FReports/") + name)));
    }

    // Each previewed report as pdftotext -layout reads it, against the
    // committed text (the figures of each are checked against the stored
    // records by the folder's own tests). QUELVARO_UPDATE_GOLDEN=1 rewrites
    // the references; look at the PDFs it leaves in /tmp first.
    void golden_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("reference");
        const QStringList periodo7{"--ayo", "2024", "--tipo-nomina", "1", "--periodo", "7"};
        QTest::newRow("1 ausentismos")
            << QStringList{"--reporte", "1"} + periodo7 << "ausentismos.txt";
        QTest::newRow("2 poliza por departamentos")
            << QStringList{"--reporte", "2", "--tipo", "departamentos"} + periodo7
            << "poliza-departamentos.txt";
        QTest::newRow("3 impuesto estatal")
            << QStringList{"--reporte", "3"} + periodo7 << "impuesto-estatal.txt";
        QTest::newRow("4 empleados")
            << QStringList{"--reporte", "4", "--del", "2024-01-01", "--al", "2024-03-31"}
            << "empleados.txt";
        QTest::newRow("5 gravable y exento")
            << QStringList{"--reporte", "5"} + periodo7 << "gravable-exento.txt";
        QTest::newRow("7 tiempo extra")
            << QStringList{"--reporte", "7"} + periodo7 << "tiempo-extra.txt";
        QTest::newRow("8 tiempo extra anual")
            << QStringList{"--reporte", "8", "--ayo", "2024"} << "tiempo-extra-anual.txt";
        QTest::newRow("10 ultima modificacion por departamentos")
            << QStringList{"--reporte", "10",   "--tipo",        "departamentos",
                           "--ayo",     "2024", "--tipo-nomina", "1"}
            << "ultimo-sueldo-departamentos.txt";
        QTest::newRow("12 detallado de conceptos")
            << QStringList{"--reporte", "12"} + periodo7 << "detallado-conceptos.txt";
    }
    void golden()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(QStringList, options);
        QFETCH(QString, reference);
        const QString name = QFileInfo(reference).completeBaseName() + QStringLiteral(".pdf");
        const CliRun run = m_cli.run(session(options + QStringList{"--pdf", name}), kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QString text = pdfText(m_cli.path(name));
        QFile ref(QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/reportes/") + reference);
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::remove(QStringLiteral("/tmp/") + name);
            QFile::copy(m_cli.path(name), QStringLiteral("/tmp/") + name);
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // The voucher of period 7 by department: every total balances.
    void poliza()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const CliRun run =
            m_cli.run(session({"--reporte", "2", "--ayo", "2024", "--tipo-nomina", "1", "--periodo",
                               "7", "--tipo", "departamentos", "--pdf", "poliza.pdf"}),
                      kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QString file = m_cli.path(QStringLiteral("poliza.pdf"));
        QCOMPARE(run.out, QDir::toNativeSeparators(file) + QLatin1Char('\n'));
        const QString text = pdfText(file);
        QVERIFY(text.contains(QStringLiteral("POLIZA: 1 PERIODO: 7 EJERCICIO: 2024")));
        QVERIFY(text.contains(QStringLiteral("Por departamentos")));
        const QRegularExpression totals(QStringLiteral(
            "Total (?:general|empresa \\d+|departamento \\d+):\\s+(\\S+)\\s+(\\S+)"));
        int count = 0;
        for (auto it = totals.globalMatch(text); it.hasNext(); ++count) {
            const QRegularExpressionMatch m = it.next();
            QCOMPARE(m.captured(1), m.captured(2));
        }
        QVERIFY(count > 3);
    }

    // The comparison sheet (report 9) read back.
    void comparativo()
    {
        const CliRun run = m_cli.run(
            session({"--reporte", "9", "--ayo", "2024", "--tipo-nomina", "1", "--xls", "c.xls"}),
            kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QJsonObject sheet = XlsTest::readBack(m_cli.path(QStringLiteral("c.xls")));
        const QString dump = QString::fromUtf8(QJsonDocument(sheet).toJson());
        QVERIFY2(dump.contains(QStringLiteral("COMPARATIVO NOMINAL ACTUAL-ANTERIOR")),
                 qPrintable(dump.left(2000)));
        QVERIFY2(dump.contains(QStringLiteral("EJERCICIO: 2024")), qPrintable(dump.left(2000)));
    }

    // The payroll sheet workbook (report 6) read back with openpyxl: titles,
    // names and a row per company, centre and concept.
    void sabana()
    {
        const CliRun run = m_cli.run(session({"--reporte", "6", "--ayo", "2024", "--tipo-nomina",
                                              "1", "--periodo", "7", "--xlsx", "t.xlsx"}),
                                     kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QString file = m_cli.path(QStringLiteral("t.xlsx"));
        QCOMPARE(run.out, QDir::toNativeSeparators(file) + QLatin1Char('\n'));
        const QJsonObject book = XlsTest::readBack(file);
        const QString dump = QString::fromUtf8(QJsonDocument(book).toJson());
        QVERIFY2(!book.contains(QStringLiteral("error")), qPrintable(dump));
        for (const QString &expected :
             {QStringLiteral("TOTAL DE PERCEPCIONES-DEDUCCIONES POR CC"),
              QStringLiteral("descripcion_centro"), QStringLiteral("importe")})
            QVERIFY2(dump.contains(expected), qPrintable(expected + '\n' + dump.left(3000)));
        QVERIFY(book.value(QStringLiteral("cells")).toArray().size() > 100);
    }

    // The 15x11 register (report 11) of periods 5 to 8, read back: the title,
    // the company and the line that describes the range.
    void nomina15x11()
    {
        const CliRun run = m_cli.run(
            session({"--reporte", "11", "--ayo", "2024", "--tipo-nomina", "1", "--periodo", "5",
                     "--periodo-final", "8", "--nominas", "ord", "--xls", "n.xls"}),
            kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QJsonObject sheet = XlsTest::readBack(m_cli.path(QStringLiteral("n.xls")));
        const QString dump = QString::fromUtf8(QJsonDocument(sheet).toJson());
        for (const QString &expected :
             {QStringLiteral("REPORTE DE NOMINA 15X11"),
              QStringLiteral("NOMINA: 1 PERIODO: 5 AL PERIODO:8 EJERCICIO: 2024")})
            QVERIFY2(dump.contains(expected), qPrintable(expected + '\n' + dump.left(3000)));
    }

    // The folder's refusals: the message on standard error, exit 1, no file.
    void rechazos_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("err");
        QTest::newRow("poliza sin nominas")
            << QStringList{"--reporte", "2", "--nominas", ",", "--pdf", "r.pdf"}
            << "Debe seleccionar las nominas a imprimir.\n";
        QTest::newRow("15x11 rango invertido")
            << QStringList{"--reporte",       "11", "--periodo", "5",
                           "--periodo-final", "3",  "--xls",     "r.xls"}
            << "El rango de periodos es incorrecto.\n";
        QTest::newRow("sin filas") << QStringList{"--reporte",     "2", "--ayo", "1999",
                                                  "--tipo-nomina", "1", "--pdf", "r.pdf"}
                                   << "El reporte no puede ser generado, no se encontro "
                                      "información.\n";
    }
    void rechazos()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, err);
        const CliRun run = m_cli.run(session(options), kPassword);
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("r.pdf"))));
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("r.xls"))));
    }

    // Only the lists the report reads are asked for, and only when an option
    // does not give the value; as the page asks while it sets a report up,
    // under the report number 0.
    void listas_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("lists"); // each list's statement and its report number
        QTest::newRow("4 empleados: none")
            << QStringList{"--reporte", "4",          "--del", "2024-01-01",
                           "--al",      "2024-03-31", "--pdf", "l.pdf"}
            << "";
        QTest::newRow("8 tiempo extra anual: the years")
            << QStringList{"--reporte", "8", "--pdf", "l.pdf"} << "años(0)";
        QTest::newRow("8 with its year: none")
            << QStringList{"--reporte", "8", "--ayo", "2024", "--pdf", "l.pdf"} << "";
        QTest::newRow("9 comparativo: years and payroll types")
            << QStringList{"--reporte", "9", "--xls", "l.xls"} << "años(0) tipos(0)";
        QTest::newRow("1 ausentismos: no months")
            << QStringList{"--reporte", "1", "--pdf", "l.pdf"} << "años(0) tipos(0) periodos(0)";
        QTest::newRow("1 with every value given: none")
            << QStringList{"--reporte", "1",         "--ayo", "2024",  "--tipo-nomina",
                           "1",         "--periodo", "7",     "--pdf", "l.pdf"}
            << "";
        QTest::newRow("2 poliza: the four") << QStringList{"--reporte", "2", "--pdf", "l.pdf"}
                                            << "años(0) tipos(0) periodos(0) meses(0)";
    }
    void listas()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, lists);
        const QString trace = m_cli.path(QStringLiteral("listas.sql"));
        QFile::remove(trace);
        const CliRun run =
            m_cli.run(QStringList{"--traza-sql", trace} + session(options), kPassword);
        QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(run.err));
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        static const QRegularExpression list(
            QStringLiteral("exec Obten_Quelvaro(Años|Tiposnom|Periodos|Meses)Reportes .*,(\\d+)$"));
        const QHash<QString, QString> names{
            {QStringLiteral("Años"), QStringLiteral("años")},
            {QStringLiteral("Tiposnom"), QStringLiteral("tipos")},
            {QStringLiteral("Periodos"), QStringLiteral("periodos")},
            {QStringLiteral("Meses"), QStringLiteral("meses")}};
        QStringList found;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = list.match(line);
            if (m.hasMatch())
                found.append(names.value(m.captured(1)) + '(' + m.captured(2) + ')');
        }
        QCOMPARE(found.join(QLatin1Char(' ')), lists);
    }

    // Usage errors exit 2 before logging in.
    void uso_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("first");
        QTest::newRow("reporte 13") << QStringList{"--reporte", "13", "--pdf", "a.pdf"}
                                    << "--reporte toma un número del 1 al 12, no «13».";
        QTest::newRow("comparativo a pdf") << QStringList{"--reporte", "9", "--pdf", "a.pdf"}
                                           << "El reporte 9 se escribe con --xls ARCHIVO.";
        QTest::newRow("sabana a pdf") << QStringList{"--reporte", "6", "--pdf", "a.pdf"}
                                      << "El reporte 6 se escribe con --xlsx ARCHIVO.";
        QTest::newRow("poliza con dos salidas")
            << QStringList{"--reporte", "2", "--pdf", "a.pdf", "--xlsx", "a.xlsx"}
            << "El reporte 2 se escribe con --pdf ARCHIVO.";
        QTest::newRow("tipo fijo")
            << QStringList{"--reporte", "3", "--tipo", "departamentos", "--pdf", "a.pdf"}
            << "El reporte 3 no toma --tipo departamentos.";
        QTest::newRow("nomina desconocida")
            << QStringList{"--reporte", "2", "--nominas", "ord,xyz", "--pdf", "a.pdf"}
            << "--nominas toma ord|fin|vac|val|ptu|agi|otr|todas, no «xyz».";
    }
    void uso()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, first);
        const CliRun run = m_cli.run(session(options), kPassword);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), first);
    }
};

QTEST_GUILESS_MAIN(TestCliReportes)
#include "tst_cli_reportes.moc"

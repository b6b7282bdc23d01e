// The functions a template calls, printed to PDF by quelvaro-cli on the demo
// database and read back with pdftotext -layout: each line of the template
// shows the results of a group of functions for an ordinary row, a row of
// small amounts and missing values, and a row of nulls. QUELVARO_UPDATE_GOLDEN=1
// rewrites the reference (look at the PDF before committing it).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/report/funciones/");

// 12345.675 has no exact double: rounded through one it would print 12,345.67.
const QString kEmployees = QStringLiteral(
    "select 'López Pérez Ana' as nombre, '12345678901' as nss, 'lopa800101ab1' as rfc, "
    "'15/07/2019' as ingreso, 12345.675 as importe, 15 as dias, 'alta' as nota "
    "union all select 'Ruiz Soto Luis', '9876543', null, '2023-12-31', -0.125, 7, null "
    "union all select null, null, null, null, null, null, null");

} // namespace

class TestCliFunciones : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    void printed_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("reference");
        QTest::newRow("ordinary, small and null values") << kEmployees << "funciones.txt";
    }
    void printed()
    {
        QFETCH(QString, query);
        QFETCH(QString, reference);
        CliRunner cli;
        const QString pdf = cli.path(QStringLiteral("funciones.pdf"));
        const CliRun run =
            cli.runAs(CliRunner::administrador(),
                      {"reporte", kData + "funciones.fr3", "--pdf", pdf, "--", query});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.trimmed(), pdf);
        const QString text = pdfTextLimpio(pdf);
        QFile ref(kData + reference);
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::remove(QStringLiteral("/tmp/wt-expr-funciones.pdf"));
            QFile::copy(pdf, QStringLiteral("/tmp/wt-expr-funciones.pdf"));
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }
};

QTEST_GUILESS_MAIN(TestCliFunciones)
#include "tst_cli_funciones.moc"

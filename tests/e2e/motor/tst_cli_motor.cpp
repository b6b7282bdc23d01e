// quelvaro-cli reporte through the engine's features, one small template of
// tests/data/report/motor per behaviour: a data set the caller did not pass,
// bands and objects shown by a variable, totals in group headers, the paper
// chosen by a variable, conditional highlight and rotated text, charts. Each
// PDF is read back with pdftotext -layout against the committed text and
// its page size with pdfinfo. QUELVARO_UPDATE_GOLDEN=1 rewrites the texts
// (look at the PDFs first: pdftoppm -png -r 60).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Runs the CLI's reporte command once per data row, each row using its own small template from
// this folder and SQL given on the command line. For each row it checks the exact standard error,
// the exit code, the printed output path, every page's size and the PDF's text against a committed
// reference. pageSizes and run call pdfinfo, and pdfTextLimpio produces the text that is compared.
// With QUELVARO_UPDATE_GOLDEN set, each row writes its text as the new reference. kData ends in a
// slash so that template and reference names can be appended directly.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/report/motor/");

// Starts the program and waits up to 60 seconds. Only standard output is returned, so on a timeout
// or failure the caller gets whatever was printed so far, possibly nothing, and no exit status.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "612 x 792" for every page (points), one line per page.
QString pageSizes(const QString &pdf)
{
    // Asking for pages 1 to 99 makes pdfinfo print one size line per page instead of only the
    // first page's size.
    const QString info =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("99"), pdf});
    QStringList sizes;
    // Sizes come in points with decimals and each is rounded, so "Page    1 size: 595.276 x 841.89
    // pts" becomes "595 x 842". The pattern is static, so it is compiled once.
    static const QRegularExpression size(
        QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QStringLiteral("%1 x %2")
                         .arg(qRound(m.captured(1).toDouble()))
                         .arg(qRound(m.captured(2).toDouble())));
    }
    // The result has one line per page, so the single-line expectations in reportes_data only pass
    // when the PDF has exactly one page.
    return sizes.join(QLatin1Char('\n'));
}

// This is the main data set, passed after "--". kCursos is a second set, named Datos2 by its
// prefix, and only the first row passes it with --datos.
const QString kEmpleado = QStringLiteral("select 1042 as clave, 'SALAS RÍOS ELENA' as nombre");
const QString kCursos = QStringLiteral("Datos2=select 'Seguridad industrial' as curso, 8 as horas "
                                       "union all select 'Primeros auxilios', 12");
// Two departments with three and two rows, so the grouping templates have two groups to head and
// total.
const QString kPlantilla =
    QStringLiteral("select 'Compras' as depto, 'ANA LÓPEZ' as nombre, 12000.50 as sueldo "
                   "union all select 'Compras', 'LUIS RUIZ', 9500.25 "
                   "union all select 'Compras', 'EVA DÍAZ', 10100 "
                   "union all select 'Sistemas', 'JUAN GÓMEZ', 21000 "
                   "union all select 'Sistemas', 'MARÍA PAZ', 18500.75");
// Mixes positive and negative amounts for the highlight template.
const QString kAjustes = QStringLiteral(
    "select 'Bono de puntualidad' as concepto, 350.00 as importe "
    "union all select 'Descuento por faltas', -420.10 "
    "union all select 'Ajuste de ISR', -12.5 union all select 'Prima dominical', 98.75");
// Five months of counts, used as the series for every chart kind.
const QString kFaltas = QStringLiteral(
    "select 'Enero' as mes, 14 as faltas union all select 'Febrero', 9 "
    "union all select 'Marzo', 21 union all select 'Abril', 6 union all select 'Mayo', 11");
const QString kRecibos =
    QStringLiteral("select 1 as clave, 'ANA LÓPEZ' as nombre union all select 2, 'LUIS RUIZ'");

} // namespace

class TestCliMotor : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    // QSKIP in initTestCase skips every row of the case, not just one.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
    }

    void reportes_data()
    {
        // The columns are the template under kData, the arguments appended after the output path,
        // the reference text, the exact standard error (empty for none) and the page sizes, one
        // line per page.
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<QString>("stderr");
        QTest::addColumn<QString>("paginas");

        // A4 in points after rounding. It is expected both for the template's own paper and for
        // the unknown-paper fallback.
        const QString a4 = QStringLiteral("595 x 842");
        QTest::newRow("an employee with courses")
            << "sin_cursos.fr3" << QStringList{"--datos", kCursos, "--", kEmpleado}
            << "con_cursos.txt" << QString() << a4;
        // Same template and employee as the row above, but without --datos. The run still exits 0,
        // and the two notes are the whole of standard error.
        QTest::newRow("courses not passed: nothing printed, a note")
            << "sin_cursos.fr3" << QStringList{"--", kEmpleado} << "sin_cursos.txt"
            << "nota: banda Cursos: el conjunto de datos «Datos2» no está enlazado; no imprime "
               "filas\n"
               "nota: el conjunto de datos «Datos2» no se pasó al reporte; sus campos quedan "
               "vacíos\n"
            << a4;
        QTest::newRow("detail and department headings")
            << "detalle.fr3" << QStringList{"--", kPlantilla} << "detalle.txt" << QString() << a4;
        QTest::newRow("no detail: headings go with the rows")
            << "detalle.fr3" << QStringList{"--var", "ZUNT.Detalle=0", "--", kPlantilla}
            << "detalle_sin_filas.txt" << QString() << a4;
        QTest::newRow("no department heading")
            << "detalle.fr3" << QStringList{"--var", "ZUNT.Imprime.Depto=0", "--", kPlantilla}
            << "detalle_sin_depto.txt" << QString() << a4;
        QTest::newRow("totals in group headings")
            << "totales_grupo.fr3" << QStringList{"--", kPlantilla} << "totales_grupo.txt"
            << QString() << a4;
        QTest::newRow("paper of the template (256)")
            << "papel.fr3" << QStringList{"--", kRecibos} << "papel.txt" << QString() << a4;
        // Letter comes from a paper variable given as a quoted string. The next row gives legal as
        // a bare number plus landscape, which swaps width and height to 1008 x 612.
        QTest::newRow("letter") << "papel.fr3"
                                << QStringList{"--var", "ZUNT.PaperSize='1'", "--", kRecibos}
                                << "papel.txt" << QString() << "612 x 792";
        QTest::newRow("legal, landscape")
            << "papel.fr3" << QStringList{"--var", "ZUNT.PaperSize=5",
                                          "--var", "ZUNT.Orientation='poLandscape'",
                                          "--",    kRecibos}
            << "papel.txt" << QString() << "1008 x 612";
        // An unknown paper name is not an error: the run exits 0, prints one note and uses the
        // template's A4.
        QTest::newRow("unknown paper: the template's, a note")
            << "papel.fr3" << QStringList{"--var", "ZUNT.PaperSize='Z7'", "--", kRecibos}
            << "papel.txt"
            << "nota: el tamaño de papel «Z7» no se conoce; se usa el de la plantilla\n"
            << a4;
        // One row per chart kind. For example, kind 3 makes the row "chart barras" with
        // ZUNT.Imprime.Grafica=3 and the reference grafica_barras.txt.
        for (const auto &[kind, name] : QList<QPair<QString, QString>>{
                 {"1", "pastel"}, {"2", "lineas"}, {"3", "barras"}, {"4", "puntos"}})
            QTest::addRow("chart %s", qPrintable(name))
                << "grafica.fr3"
                << QStringList{"--var", "ZUNT.Imprime.Grafica=" + kind, "--", kFaltas}
                << "grafica_" + name + ".txt" << QString() << a4;
        QTest::newRow("highlight and rotated text")
            << "resaltado.fr3" << QStringList{"--", kAjustes} << "resaltado.txt" << QString() << a4;
    }
    void reportes()
    {
        QFETCH(QString, plantilla);
        QFETCH(QStringList, args);
        QFETCH(QString, referencia);
        QFETCH(QString, stderr);
        QFETCH(QString, paginas);
        // Each run of characters outside a-z and 0-9 in the row tag becomes one underscore, so
        // "paper of the template (256)" writes paper_of_the_template_256_.pdf in the runner's
        // directory.
        const QString pdf = m_cli.path(QString::fromLatin1(QTest::currentDataTag())
                                           .replace(QRegularExpression("[^a-z0-9]+"), "_") +
                                       ".pdf");
        const CliRun r =
            m_cli.runAs(CliRunner::administrador(),
                        QStringList{"reporte", kData + plantilla, "--pdf", pdf} + args);
        // Standard error is compared first, so a failing run shows the CLI's message before the
        // exit code is checked.
        QCOMPARE(r.err, stderr);
        QCOMPARE(r.exitCode, 0);
        // The CLI prints the path of the PDF it wrote.
        QCOMPARE(r.out.trimmed(), pdf);
        QCOMPARE(pageSizes(pdf), paginas);
        const QString text = pdfTextLimpio(pdf);
        QFile ref(kData + referencia);
        // Update mode writes the new reference and returns before comparing, so the row passes.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            // QFile::copy does not overwrite an existing file, so the earlier copy is removed
            // first. The copy is kept for looking at the PDF.
            QFile::remove(QStringLiteral("/tmp/motor_") + QFileInfo(pdf).fileName());
            QFile::copy(pdf, QStringLiteral("/tmp/motor_") + QFileInfo(pdf).fileName());
            return;
        }
        // A missing reference fails and reports its file name.
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }
};

QTEST_GUILESS_MAIN(TestCliMotor)
#include "tst_cli_motor.moc"

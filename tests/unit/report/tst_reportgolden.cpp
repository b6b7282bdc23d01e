// Golden reports: templates of tests/data/report rendered to PDF by
// quelvaro-cli on the demo database, read back with pdftotext -layout and
// compared with the committed text. QUELVARO_UPDATE_GOLDEN=1 rewrites the
// references (look at the PDFs before committing them).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// The source directory comes from a compile-time macro joined to the literal. The trailing slash
// lets template and reference file names be appended directly. References are read from this
// folder and, in update mode, written back into it.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/report/");

// The query goes after "--" as the report's data. Two centres with accented names check UTF-8
// text, and 0.1 + 0.2 in the first centre checks that the subtotal is exact.
const QString kGroups = QStringLiteral(
    "select 'Administración' as centro, 'LÓPEZ PÉREZ ANA' as nombre, 1234.56 as importe "
    "union all select 'Administración', 'RUIZ SOTO LUIS', 0.1 "
    "union all select 'Administración', 'DÍAZ MORA EVA', 0.2 "
    "union all select 'Ventas', 'GÓMEZ LARA JUAN', 15000 "
    "union all select 'Ventas', 'PAZ VEGA MARÍA', 2500.75");

// One very long text makes its memo stretch over several lines. The blanks around " ana " check
// that field text keeps its spaces.
const QString kNotes = QStringLiteral(
    "select 'A1' as clave, 'Falta injustificada.' as texto, 0 as monto, ' ana ' as usuario "
    "union all select 'B27', 'El empleado presentó incapacidad por enfermedad general del 3 al 9 "
    "de marzo; "
    "la constancia llegó tarde y se registró como falta hasta recibir el documento original "
    "firmado por la "
    "clínica, que después se capturó en el sistema de incidencias con el folio correspondiente.', "
    "1520.5, 'luis' "
    "union all select 'C3', 'Permiso con goce de sueldo.', 250, 'eva'");

// The recursive query yields 70 rows, the first 50 in one department and the last 20 in another.
// That is enough for page breaks inside and between groups. 8000 + i * 0.25 gives quarter
// fractions to round.
const QString kManyRows = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 70) "
    "select case when i <= 50 then 'Compras' else 'Sistemas' end as depto, 1000 + i as clave, "
    "'Empleado número ' || i as nombre, 8000 + i * 0.25 as sueldo from n");

// Four months with fractional indexes feed the chart templates.
const QString kMonths =
    QStringLiteral("select 'Enero' as mes, 2.5 as indice union all select 'Febrero', 1.75 "
                   "union all select 'Marzo', 3.1 union all select 'Abril', 0.9");

} // namespace

// A single runner serves every test function. Its `dir()` and `path()` are where templates and
// PDFs are written, so files from one test can still be there for the next.
class TestReportGolden : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    // Skipping in `initTestCase` skips every test of the class, since each one reads PDFs back as
    // text.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    // In every row the first argument is the template path and the rest are the options and the
    // query; `golden` puts "--pdf" between them. The two chart rows share one template but have
    // different references, so they also write different PDFs.
    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        QTest::newRow("groups with subtotals")
            << QStringList{kData + "grupos.fr3", "--var",
                           "ZUNT.Nombre.Empresa='Compañía Demo, S.A. de C.V.'", "--", kGroups}
            << "grupos.txt";
        QTest::newRow("two data sets")
            << QStringList{kData + "dos_conjuntos.fr3", "--datos",
                           "Datos1=select 'Sueldo' as concepto, 5000.10 as importe union all "
                           "select 'Tiempo extra', "
                           "750.35 union all select 'Prima vacacional', 0.05",
                           "--datos",
                           "Datos2=select 'ISR' as concepto, 812.4 as importe union all select "
                           "'IMSS', 130.27 union "
                           "all select 'Ajuste', -12.5"}
            << "dos_conjuntos.txt";
        QTest::newRow("stretching memo")
            << QStringList{kData + "memo_crece.fr3", "--", kNotes} << "memo_crece.txt";
        QTest::newRow("page breaks with page numbers")
            << QStringList{kData + "saltos.fr3", "--", kManyRows} << "saltos.txt";
        QTest::newRow("bar chart chosen by a variable")
            << QStringList{kData + "grafica.fr3", "--var", "ZUNT.Año=2024", "--", kMonths}
            << "grafica_barras.txt";
        QTest::newRow("line chart chosen by a variable")
            << QStringList{kData + "grafica.fr3",    "--var", "ZUNT.Año=2024", "--var",
                           "ZUNT.Imprime.Grafica=2", "--",    kMonths}
            << "grafica_lineas.txt";
    }
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        // The PDF is named after the reference, with ".txt" replaced by ".pdf", inside the
        // runner's folder.
        const QString pdf =
            m_cli.path(QString(reference).replace(QStringLiteral(".txt"), QStringLiteral(".pdf")));
        // For example, the groups row runs: reporte …/grupos.fr3 --pdf <dir>/grupos.pdf --var … --
        // <query>.
        const CliRun run =
            m_cli.runAs(CliRunner::administrador(), QStringList{"reporte"} + args.mid(0, 1) +
                                                        QStringList{"--pdf", pdf} + args.mid(1));
        // Standard error is compared first, so a failed run shows its message before the exit code
        // does. On success the command prints only the path of the PDF it wrote.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.trimmed(), pdf);
        // The PDF read back as text is compared whole with the reference, so any change in layout
        // or wording shows up as a difference.
        const QString text = pdfTextLimpio(pdf);
        QFile ref(kData + reference);
        // In update mode the reference is overwritten and the PDF is copied to /tmp to be looked
        // at. The function then returns before comparing, so an update run always passes.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        // If the reference cannot be opened, the failure names it.
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // The name the folders give is looked up in FReports whatever its case.
    void templateByNameInFReports()
    {
        // `mkpath` also succeeds when the folder already exists. The copy is given a different
        // case ("Grupos.FR3") from the name asked for below ("grupos.fr3"), so the lookup must
        // ignore case.
        QDir(m_cli.dir()).mkpath(QStringLiteral("FReports"));
        QVERIFY(
            QFile::copy(kData + "grupos.fr3", m_cli.path(QStringLiteral("FReports/Grupos.FR3"))));
        // The template is given as a bare name, not a path, so the command has to find it in
        // FReports.
        const CliRun run =
            m_cli.runAs(CliRunner::administrador(),
                        {"reporte", "grupos.fr3", "--pdf", "porNombre.pdf", "--", kGroups});
        QCOMPARE(run.exitCode, 0);
        // Only the presence of a group total is checked; the golden test covers the full text.
        QVERIFY(pdfTextLimpio(m_cli.path(QStringLiteral("porNombre.pdf")))
                    .contains(QStringLiteral("Total Ventas")));
    }

    // An expected message may hold "%1" where the PDF's path goes, since that path is known only
    // at run time.
    void templateErrors_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("pdfWritten");
        QTest::addColumn<QString>("stderr");
        // A run succeeds with its file or fails without one.
        QTest::newRow("missing field: entry on stderr, no PDF")
            << QByteArray(
                   "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData Name=\"MD\" "
                   "Height=\"20\" "
                   "DataSet=\"Datos\"><TfrxMemoView Name=\"Celda\" Width=\"300\" Height=\"18\" "
                   "Text=\"[Datos.&quot;nombre.009&quot;]\"/></TfrxMasterData></TfrxReportPage></"
                   "TfrxReport>")
            << false
            << "error: Celda: el campo Datos.\"nombre.009\" no existe\n"
               "No se escribió %1: la plantilla no corresponde a sus datos.\n";
        // The message reports Qt's XML reader error at the end of input. The text is 37 characters
        // long, so the document ends at column 37.
        QTest::newRow("malformed XML")
            << QByteArray("<TfrxReport><TfrxReportPage Name=\"P\">") << false
            << "La plantilla no es un XML válido. (mal.fr3)\nlínea 1, columna 37: Premature end of "
               "document.\n";
    }
    void templateErrors()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, pdfWritten);
        QFETCH(QString, stderr);
        // Each row writes its own "mal.fr3" and deletes any "mal.pdf" left by an earlier row.
        // Otherwise a leftover file would make the existence check pass when it should fail.
        QFile f(m_cli.path(QStringLiteral("mal.fr3")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
        f.close();
        QFile::remove(m_cli.path(QStringLiteral("mal.pdf")));
        const CliRun run = m_cli.runAs(CliRunner::administrador(),
                                       {"reporte", "mal.fr3", "--pdf", "mal.pdf", "--", kGroups});
        // A template that fails exits with 1, while a usage error exits with 2 (see `usage`).
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, stderr.contains(QLatin1String("%1"))
                              ? stderr.arg(m_cli.path(QStringLiteral("mal.pdf")))
                              : stderr);
        QCOMPARE(run.out, QString());
        QCOMPARE(QFile::exists(m_cli.path(QStringLiteral("mal.pdf"))), pdfWritten);
    }

    // A folder's verb whose template does not fit the data it is given: no PDF,
    // the reason on standard error, exit 1.
    void folderTemplateThatDoesNotFit()
    {
        // The "pasivo" verb takes its template from FReports, so a broken file there must give the
        // same missing-field error and write no PDF.
        QVERIFY(QDir(m_cli.dir()).mkpath(QStringLiteral("FReports")));
        QFile f(m_cli.path(QStringLiteral("FReports/pasivoLaboral.fr3")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData Name=\"MD\" "
                "Height=\"20\" DataSet=\"Datos\"><TfrxMemoView Name=\"Celda\" Width=\"300\" "
                "Height=\"18\" Text=\"[Datos.&quot;nombre.999&quot;]\"/></TfrxMasterData>"
                "</TfrxReportPage></TfrxReport>");
        f.close();
        const QString pdf = m_cli.path(QStringLiteral("pasivo.pdf"));
        const CliRun run =
            m_cli.runAs(CliRunner::administrador(),
                        {"--empresas", "todas", "pasivo", "--fecha", "2024-07-31", "--pdf", pdf});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("error: Celda: el campo Datos.\"nombre.999\" no existe\n"
                                         "No se escribió %1: la plantilla no corresponde a sus "
                                         "datos.\n")
                              .arg(pdf));
        QVERIFY(!QFile::exists(pdf));
    }

    // A mistake in the command line exits with 2. Only the first line of standard error is
    // compared, so any text printed after the problem may change freely.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no template")
            << QStringList{"--pdf", "x.pdf"} << "Falta la plantilla del reporte.";
        QTest::newRow("no pdf") << QStringList{"x.fr3"} << "Falta --pdf ARCHIVO.";
        QTest::newRow("variable without category")
            << QStringList{"x.fr3", "--pdf", "x.pdf", "--var", "Nombre=1"}
            << "La variable «Nombre=1» no tiene la forma CATEGORIA.NOMBRE=VALOR.";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        // Unlike the other tests, this one uses `run` rather than `runAs`.
        const CliRun run = m_cli.run(QStringList{"reporte"} + args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), problem);
    }
};

// No GUI application object is used; the work happens in the command run as a separate process.
QTEST_GUILESS_MAIN(TestReportGolden)
#include "tst_reportgolden.moc"

// The bridge between the folders and the engine: data-set and field names,
// variables, the three entry points, their messages and results.

#include "core/Messages.h"
#include "core/Paths.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/TSQLQuery.h"
#include "output/report/GeneraFastReports.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A database that answers every statement with the same table.
class TableBackend : public Backend
{
public:
    // Takes the columns and rows by value and moves them into the members, so each later run()
    // hands back a copy of the same table.
    TableBackend(QStringList columns, RowSet rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows))
    {
    }
    // Opening always succeeds and leaves the error list untouched, and isOpen() always answers
    // true, so the data source never sees a closed or failing connection.
    bool open(QList<ProviderError> *) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    // Ignores the statement text and the flag: every call builds a fresh result set declaring each
    // column with the same type letter and width 20, then copies the stored rows. Repeated runs of
    // one query therefore start from identical data.
    Outcome run(const QString &, bool) override
    {
        Outcome o;
        o.hasResultSet = true;
        for (const QString &c : m_columns)
            o.columns.append({c, QLatin1Char('C'), 20});
        o.rows = m_rows;
        return o;
    }

private:
    QStringList m_columns;
    RowSet m_rows;
};

// The backend is wrapped in a shared data source that the query holds, so it lives as long as the
// query does. The statement "select" is never looked at by TableBackend. Create() is called here,
// so callers receive a query they only need to pass on.
std::unique_ptr<TSQLQuery> query(const QStringList &columns, const RowSet &rows)
{
    auto source = std::make_shared<TAdoDataSource>(std::make_unique<TableBackend>(columns, rows));
    auto q = std::make_unique<TSQLQuery>(source, QStringLiteral("select"));
    q->Create();
    return q;
}

// Keeps what the engine held when it was asked to show or design.
class Capture : public ReportPresenter
{
public:
    // Records that a preview was asked for, takes the data sets and variables, then keeps each
    // prepared page as its texts joined by '|'. This is the same shape Run::page uses, so the
    // expected strings read alike in both test files.
    void preview(frReportManager &report) override
    {
        shown.append(QStringLiteral("preview"));
        take(report);
        for (int i = 0; i < report.prepared().pageCount(); ++i)
            pages.append(report.prepared().pageTexts(i).join(QLatin1Char('|')));
    }
    // Keeps only the template file the engine was told to design; no pages exist on this path.
    void design(frReportManager &report) override
    {
        shown.append(QStringLiteral("design"));
        take(report);
        fileName = report.fileName();
    }
    // Appends one entry per data set in the engine's order, so several data sources give several
    // names. Fields are joined by ';' with no trailing separator, which is why fieldList adds one
    // before comparing.
    void take(frReportManager &report)
    {
        for (Report::ReportDataSet *ds : report.dataSets()) {
            dataSets.append(ds->name());
            fields.append(ds->fields().join(QLatin1Char(';')));
        }
        // Replaced rather than appended, so only the variables of the last preview or design
        // remain.
        variables = report.addedVariables();
    }
    QStringList shown;
    QStringList dataSets;
    QStringList fields;
    QStringList pages;
    QList<Report::TemplateVariable> variables;
    QString fileName;
};

// Turns each recorded message into kind|title|text, choosing the kind word by the enum's integer
// value. The array order must therefore follow MsgKind's order: a Stop entry titled Atencion
// becomes "stop|Atencion|Proceso Cancelado".
QStringList messages(const MessageRecorder &recorder)
{
    static const char *const kinds[] = {"info", "stop", "alert", "yesno"};
    QStringList out;
    for (const MessageRecorder::Entry &e : recorder.entries())
        out.append(QStringLiteral("%1|%2|%3")
                       .arg(QLatin1String(kinds[static_cast<int>(e.kind)]), e.title, e.text));
    return out;
}

// The title memo mixes two variables and one field; the master band prints each row's first two
// fields. Field names carry the three-digit position suffix that reportFieldList produces. A
// variable the caller does not supply comes out wrapped as ¿...? in the expected pages.
const QByteArray kListTemplate =
    "<TfrxReport><TfrxReportPage Name=\"P\">"
    "<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"20\"><TfrxMemoView Width=\"400\" Height=\"18\" "
    "Text=\"[ZUNT.&quot;Nombre.Empresa&quot;] "
    "[REPORTE.&quot;Imprime.Titulo&quot;] [Datos.&quot;codigo.001&quot;]\"/></TfrxReportTitle>"
    "<TfrxMasterData Name=\"MD\" Top=\"30\" Height=\"20\" DataSet=\"Datos\">"
    "<TfrxMemoView Width=\"400\" Height=\"18\" Text=\"[Datos.&quot;codigo.001&quot;] "
    "[Datos.&quot;nombre.002&quot;]\"/>"
    "</TfrxMasterData></TfrxReportPage></TfrxReport>";

} // namespace

// All slots share one temporary work folder held by the object, so templates written by one slot
// stay there for the later ones. For example, lista.fr3 is written in initTestCase and read by
// most tests.
class TestReportBridge : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // cleanupTestCase sets the current directory back to this value after the tests have run.
    QString m_previousDir;

    // Creates the parent folders first, so names like FReports/x.fr3 work in a fresh temporary
    // folder. A failing QVERIFY returns only from this helper, so the calling test carries on
    // unless the write error shows up later.
    void writeTemplate(const QString &relative, const QByteArray &xml)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }

private slots:
    void initTestCase()
    {
        m_previousDir = QDir::currentPath();
        // Templates are looked up under FReports in this work folder, which is where writeTemplate
        // puts them.
        Paths::setWorkDir(m_dir.path());
        writeTemplate(QStringLiteral("FReports/lista.fr3"), kListTemplate);
    }
    void cleanupTestCase() { QDir::setCurrent(m_previousDir); }

    // Each column gets its 1-based position as a three-digit suffix. The twelve-column row shows
    // that numbers past 9 stay zero-padded (c10.010). The last row shows dots and blanks inside
    // names are kept as written.
    void fieldList_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two columns") << QStringList{"codigo", "nombre"} << "codigo.001;nombre.002;";
        QStringList twelve;
        for (int i = 1; i <= 11; ++i)
            twelve.append(QStringLiteral("c%1").arg(i));
        twelve.append(QStringLiteral("total"));
        QTest::newRow("twelfth column")
            << twelve
            << "c1.001;c2.002;c3.003;c4.004;c5.005;c6.006;c7.007;c8.008;c9.009;c10.010;"
               "c11.011;total.012;";
        QTest::newRow("names with points and blanks")
            << QStringList{"Sueldo.Base", "Día 1"} << "Sueldo.Base.001;Día 1.002;";
    }
    void fieldList()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, expected);
        // The free function's list ends in ';'. The data set's fields are checked against the same
        // text once a ';' is added.
        QCOMPARE(reportFieldList(columns), expected);
        auto q = query(columns, {});
        frReportManager oFr;
        // A single query source becomes exactly one data set named "Datos".
        AssignDataSource(oFr, ReportSource(q.get()));
        QCOMPARE(oFr.dataSets().size(), 1);
        QCOMPARE(oFr.dataSets().first()->name(), QStringLiteral("Datos"));
        QCOMPARE(oFr.dataSets().first()->fields().join(QLatin1Char(';')) + QLatin1Char(';'),
                 expected);
    }

    // The engine reads the query itself, from its first row, whatever
    // position it was handed over in.
    void previewReadsTheQueryFromItsFirstRow()
    {
        ScopedMessageRecorder recorder;
        Capture capture;
        ScopedReportPresenter scoped(&capture);
        auto q = query({"codigo", "nombre"}, {{1, "Ana"}, {2, "Luis"}});
        // After this the query sits at Eof, so the preview below only finds rows if the engine
        // rewinds it itself.
        q->GetRows(); // the row-set-or-query shape leaves it past its last row
        QCOMPARE(q->Eof(), true);
        const bool ok =
            GeneraFastReports(QStringLiteral("lista.fr3"), std::nullopt, ReportSource(q.get()),
                              false, {{"ZUNT", "Nombre.Empresa", "'ACME'"}});
        QCOMPARE(ok, true);
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(capture.shown, QStringList{"preview"});
        QCOMPARE(capture.pages, QStringList{"ACME ¿REPORTE.\"Imprime.Titulo\"? 1|1 Ana|2 Luis"});
        QCOMPARE(q->isClosed(), false); // the caller closes it
    }

    // Two columns of the same name each show their own values.
    void sameNamedColumnsKeepTheirOwnValues()
    {
        ScopedMessageRecorder recorder;
        Capture capture;
        ScopedReportPresenter scoped(&capture);
        writeTemplate(
            QStringLiteral("FReports/dobles.fr3"),
            "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData Name=\"MD\" Height=\"20\" "
            "DataSet=\"Datos\"><TfrxMemoView Width=\"400\" Height=\"18\" "
            "Text=\"[Datos.&quot;total.001&quot;]/[Datos.&quot;total.002&quot;]\"/></"
            "TfrxMasterData>"
            "</TfrxReportPage></TfrxReport>");
        // Two columns both named total become total.001 and total.002, so the template can address
        // each one: row {10, 20} prints 10/20.
        auto q = query({"total", "total"}, {{10, 20}});
        QVERIFY(
            GeneraFastReports(QStringLiteral("dobles.fr3"), std::nullopt, ReportSource(q.get())));
        QCOMPARE(capture.pages, QStringList{"10/20"});
    }

    void emptyVariableEntries()
    {
        ScopedMessageRecorder recorder;
        Capture capture;
        ScopedReportPresenter scoped(&capture);
        auto q = query({"codigo", "nombre"}, {{7, "Eva"}});
        // Starts with five default-constructed entries, then appends two real ones, giving seven
        // in all. The engine receives the empty ones unchanged in front and still resolves the two
        // named variables.
        ReportVariables vars(5);
        vars.append({"ZUNT", "Nombre.Empresa", "'Quelvaro'"});
        vars.append({"REPORTE", "Imprime.Titulo", "'Listado'"});
        QVERIFY(GeneraFastReports(QStringLiteral("lista.fr3"), std::nullopt, ReportSource(q.get()),
                                  false, vars));
        QCOMPARE(capture.variables.size(), 7);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(capture.variables[i], (Report::TemplateVariable{}));
        QCOMPARE(capture.variables[5],
                 (Report::TemplateVariable{"ZUNT", "Nombre.Empresa", "'Quelvaro'"}));
        QCOMPARE(capture.pages, QStringList{"Quelvaro Listado 7|7 Eva"});
        QCOMPARE(messages(recorder), QStringList());
    }

    void multipleSkipsEntriesWithNothing()
    {
        ScopedMessageRecorder recorder;
        Capture capture;
        ScopedReportPresenter scoped(&capture);
        auto q1 = query({"a"}, {{1}});
        auto q3 = query({"b"}, {{3}});
        auto q4 = query({"c"}, {{4}});
        auto q5 = query({"d"}, {{5}});
        // The null second entry is skipped, but numbering follows position rather than count,
        // giving Datos1, Datos3, Datos4, Datos5. Each query has one column, so each field list
        // restarts at .001.
        const QList<ReportSource> entries = {q1.get(), nullptr, q3.get(), q4.get(), q5.get()};
        QVERIFY(GeneraFastReportsMultiple(QStringLiteral("lista.fr3"), std::nullopt, entries));
        QCOMPARE(capture.dataSets, (QStringList{"Datos1", "Datos3", "Datos4", "Datos5"}));
        QCOMPARE(capture.fields, (QStringList{"a.001", "b.001", "c.001", "d.001"}));
    }

    void pdfWithARelativeName()
    {
        ScopedMessageRecorder recorder;
        Capture capture;
        ScopedReportPresenter scoped(&capture);
        // The target folder is created beforehand. The name uses a backslash and has no extension,
        // and the file appears as recibos/0001_2024.PDF with an upper-case extension and nothing
        // else beside it.
        QDir(m_dir.path()).mkpath(QStringLiteral("recibos"));
        auto q = query({"codigo", "nombre"}, {{1, "Ana"}});
        QVERIFY(GeneraFastReportsPDF(QStringLiteral("lista.fr3"), std::nullopt,
                                     ReportSource(q.get()), false, {},
                                     QStringLiteral("recibos\\0001_2024")));
        QFile pdf(m_dir.filePath(QStringLiteral("recibos/0001_2024.PDF")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        QCOMPARE(QDir(m_dir.filePath(QStringLiteral("recibos"))).entryList(QDir::Files),
                 QStringList{"0001_2024.PDF"});
        // Writing the PDF goes through neither preview nor design on the presenter.
        QCOMPARE(capture.shown, QStringList()); // no window on this path
        QCOMPARE(messages(recorder), QStringList());
    }

    // Saying the PDF is there when it is not would send the user looking for it.
    void pdfThatCannotBeWrittenIsAFailure()
    {
        ScopedMessageRecorder recorder;
        auto q = query({"codigo", "nombre"}, {{1, "Ana"}});
        const bool ok =
            GeneraFastReportsPDF(QStringLiteral("lista.fr3"), std::nullopt, ReportSource(q.get()),
                                 false, {}, QStringLiteral("no-existe/recibo"));
        QCOMPARE(ok, false);
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().kind, MsgKind::Stop);
        QVERIFY(
            recorder.last().text.startsWith(QStringLiteral("No se pudo escribir el archivo PDF ")));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("no-existe/recibo.PDF"))));
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("data"); // 0 nothing, 1 a query, 2 an empty list, 3 a null query
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("messages");
        // The yes/no question asked when the template is missing. scriptAnswers below supplies the
        // reply: false gives the extra cancel message and a false result, true opens the designer.
        const QString ask =
            QStringLiteral("yesno|Seleccione|¿ No Existe el reporte, desea crear uno nuevo ?");
        QTest::newRow("preview") << "lista.fr3" << false << 1 << true << QStringList{"preview"}
                                 << QStringList{};
        QTest::newRow("empty list shows the template without data")
            << "lista.fr3" << false << 2 << true << QStringList{"preview"} << QStringList{};
        QTest::newRow("template found whatever its case")
            << "LISTA.FR3" << false << 1 << true << QStringList{"preview"} << QStringList{};
        QTest::newRow("a name written the old way, with backslashes")
            << "..\\Freports\\Lista.fr3" << false << 1 << true << QStringList{"preview"}
            << QStringList{};
        QTest::newRow("missing template, declined")
            << "nuevo.fr3" << false << 1 << false << QStringList{}
            << QStringList{ask, "stop|Atencion|Proceso Cancelado"};
        QTest::newRow("missing template, accepted")
            << "nuevo.fr3" << true << 1 << true << QStringList{"design"} << QStringList{ask};
        QTest::newRow("no data") << "lista.fr3" << false << 0 << false << QStringList{}
                                 << QStringList{"stop|Proceso cancelado|No paso datos a imprimir"};
        QTest::newRow("a null query is no data")
            << "lista.fr3" << false << 3 << false << QStringList{}
            << QStringList{"stop|Proceso cancelado|No paso datos a imprimir"};
    }
    void outcomes()
    {
        QFETCH(QString, templateName);
        QFETCH(bool, answer);
        QFETCH(int, data);
        QFETCH(bool, result);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, messages);
        ScopedMessageRecorder recorder;
        // One scripted answer is enough, since at most one question is asked per row.
        recorder.scriptAnswers({answer});
        Capture capture;
        ScopedReportPresenter scoped(&capture);
        auto q = query({"codigo", "nombre"}, {{1, "Ana"}});
        // Row data 0 leaves rs default-constructed, which the bridge treats as no data, just like
        // a null query in row 3.
        ReportRecordSet rs;
        if (data == 1)
            rs = ReportSource(q.get());
        else if (data == 2)
            rs = ReportDataPairs{};
        else if (data == 3)
            rs = ReportSource(nullptr);
        QCOMPARE(GeneraFastReports(templateName, std::nullopt, rs), result);
        QCOMPARE(capture.shown, shown);
        QCOMPARE(::messages(recorder), messages);
        // Even when designing a new template, the query is attached as Datos. The file name is
        // normalised with cleanPath so it can be compared with the absolute path under the work
        // folder.
        if (shown == QStringList{"design"}) {
            QCOMPARE(capture.dataSets, QStringList{"Datos"});
            QCOMPARE(QDir::cleanPath(capture.fileName),
                     QDir(m_dir.path()).filePath(QStringLiteral("FReports/nuevo.fr3")));
        }
    }

    void pairsAndArrayData()
    {
        ScopedMessageRecorder recorder;
        Capture capture;
        ScopedReportPresenter scoped(&capture);
        auto q = query({"x"}, {{1}});
        // Named sources come through the second argument while the record set is empty. Each pair
        // key becomes a data-set name, so the inline row set is Datos and the query is Extra. No
        // variables are given, so both title variables stay unresolved.
        const ReportDataPairs pairs = {
            {QStringLiteral("Datos"),
             ReportSource({"codigo", "nombre"}, {{5, "Rita"}, {6, "Omar"}})},
            {QStringLiteral("Extra"), ReportSource(q.get())}};
        QVERIFY(GeneraFastReports(QStringLiteral("lista.fr3"), pairs, std::monostate()));
        QCOMPARE(capture.dataSets, (QStringList{"Datos", "Extra"}));
        QCOMPARE(
            capture.pages,
            QStringList{"¿ZUNT.\"Nombre.Empresa\"? ¿REPORTE.\"Imprime.Titulo\"? 5|5 Rita|6 Omar"});
    }

    // On the command line a preview becomes a PDF named after its template.
    void pdfPresenterWritesEachPreview()
    {
        ScopedMessageRecorder recorder;
        QTemporaryDir out;
        // Each preview is written as a PDF in this folder. A second preview of the same template
        // gets a -2 suffix instead of replacing the first file.
        PdfReportPresenter pdf(out.path());
        ScopedReportPresenter scoped(&pdf);
        auto q = query({"codigo", "nombre"}, {{1, "Ana"}});
        QVERIFY(
            GeneraFastReports(QStringLiteral("lista.fr3"), std::nullopt, ReportSource(q.get())));
        QVERIFY(
            GeneraFastReports(QStringLiteral("lista.fr3"), std::nullopt, ReportSource(q.get())));
        QCOMPARE(pdf.written(), (QStringList{out.filePath(QStringLiteral("lista.pdf")),
                                             out.filePath(QStringLiteral("lista-2.pdf"))}));
        QCOMPARE(messages(recorder), QStringList());
    }

    // A template that cannot be read is reported, not previewed as a blank page.
    void brokenTemplateIsReported()
    {
        ScopedMessageRecorder recorder;
        Capture capture;
        ScopedReportPresenter scoped(&capture);
        // The XML is cut off, so reading fails. The expectation is a false result, no preview, and
        // one message naming the file and the first line of the parser's complaint.
        writeTemplate(QStringLiteral("FReports/roto.fr3"), "<TfrxReport><TfrxReportPage>");
        auto q = query({"codigo"}, {{1}});
        QCOMPARE(GeneraFastReports(QStringLiteral("roto.fr3"), std::nullopt, ReportSource(q.get())),
                 false);
        QCOMPARE(capture.shown, QStringList());
        QCOMPARE(recorder.count(), 1);
        QVERIFY(recorder.last().text.startsWith(
            QStringLiteral("La plantilla no es un XML válido. (roto.fr3)\nlínea 1")));
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the generated moc file is included below
// for QTEST_MAIN to run its slots.
QTEST_MAIN(TestReportBridge)
#include "tst_reportbridge.moc"

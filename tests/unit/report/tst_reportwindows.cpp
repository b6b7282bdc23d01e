// The preview window, printing, mailing the PDF and the designer's start,
// offscreen.

#include "support/PdfText.h"

#include "ReportTestSupport.h"

#include "core/Messages.h"
#include "core/Paths.h"
#include "output/report/GeneraFastReports.h"
#include "output/report/ReportDesignerWindow.h"
#include "output/report/ReportMailSender.h"
#include "output/report/ReportPreviewWindow.h"
#include "output/report/ReportWindows.h"
#include "output/report/TabularTemplate.h"
#include "output/report/frReportManager.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Report;
using ReportTest::band;
using ReportTest::memo;

namespace {

// Three pages of twenty rows each on a small page.
struct ThreePages
{
    // Builds a report whose MasterData band (18 high) repeats one memo per row of "Datos", with a
    // page footer placed at top 100 and the paper cut to 120 high, so the 55 rows of table() need
    // the three pages that navigation() checks. The footer's "Página [Page#] de [TotalPages#]" is
    // the text printingMatchesThePdf() searches for in the extracted PDF text.
    ThreePages()
        : run(ReportTest::report(
                  band("MasterData", "MD", 0, 18, "DataSet=\"Datos\"", memo("fila [Datos.\"n\"]")) +
                      band("PageFooter", "PF", 100, 20, "",
                           memo("Página [Page#] de [TotalPages#]")),
                  "PaperHeight=\"120\""),
              {table()})
    {
    }
    // Fills column "n" with the values 1 to 55. The row count and the short paper together fix the
    // page count at three, so changing either one shifts every expected page index in the
    // navigation tests.
    static ReportTest::Table table()
    {
        ReportTest::Table t{"Datos", {"n"}, {}};
        for (int i = 1; i <= 55; ++i)
            t.rows.append(Row{i});
        return t;
    }
    // Holds the prepared document (run.doc) that each test hands to the windows; it is built in
    // the initializer, so a test sees a finished layout.
    ReportTest::Run run;
};

// Records each call to sendReport as "recipient|subject|first five bytes of the attached file", so
// the mail test can check that a real PDF ("%PDF-") already existed on disk when sending was asked
// for.
class FakeSender : public ReportMailSender
{
public:
    // Always answers true, so the preview window goes on to call sendReport; the "not configured"
    // case installs no sender at all rather than a sender that answers false.
    bool isConfigured() const override { return true; }
    // The unnamed third argument is the body, which is not recorded.
    Result<void> sendReport(const QString &recipient, const QString &subject, const QString &,
                            const QString &pdf) override
    {
        // The attachment is read during the call itself; if it cannot be opened, the third field
        // is empty and the expected "%PDF-" no longer matches.
        QFile f(pdf);
        sent.append(
            QStringLiteral("%1|%2|%3")
                .arg(recipient, subject,
                     f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.read(5)) : QString()));
        // The call is recorded before the error is returned, which is why the "server fails" row
        // still expects one sent entry. The message and the detail reach the user joined by a
        // newline, as mail_data() shows.
        if (fail)
            return Error{QStringLiteral("El servidor de correo no respondió."),
                         QStringLiteral("tiempo agotado")};
        return {};
    }
    // One entry per sendReport call, in call order.
    QStringList sent;
    // Set by the mail test for the "server fails" row.
    bool fail = false;
};

} // namespace

// Each private slot is one test; a slot with a matching _data slot runs once per row of that
// table.
class TestReportWindows : public QObject
{
    Q_OBJECT
private slots:
    // Each row clicks the named button after starting on page `from` (0-based) and expects page
    // `to`. The last row checks that Next does not move past index 2 on the three-page document.
    void navigation_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("next") << "btnSiguiente" << 0 << 1;
        QTest::newRow("last") << "btnUltima" << 0 << 2;
        QTest::newRow("previous") << "btnAnterior" << 2 << 1;
        QTest::newRow("first") << "btnPrimera" << 2 << 0;
        QTest::newRow("next stays on the last page") << "btnSiguiente" << 2 << 2;
    }
    void navigation()
    {
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(int, to);
        ThreePages doc;
        // Guards the fixture: the page indexes in the table only make sense while the document has
        // exactly three pages.
        QCOMPARE(doc.run.doc.pageCount(), 3);
        ReportPreviewWindow window(doc.run.doc, QStringLiteral("prueba"));
        window.show();
        // Sets the start page before the click, so the row tests a move from `from` and not from
        // page 0.
        window.showPage(from);
        auto *b = window.findChild<QPushButton *>(button);
        QVERIFY(b);
        b->click();
        QCOMPARE(window.currentPage(), to);
        // The page box counts from 1 while currentPage() counts from 0; for example, index 2 shows
        // 3.
        QCOMPARE(window.findChild<QSpinBox *>(QStringLiteral("txtPagina"))->value(), to + 1);
        // Next is enabled only below the last index (2), and Previous only above index 0, so both
        // buttons follow the page reached after the click.
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("btnSiguiente"))->isEnabled(),
                 to < 2);
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("btnAnterior"))->isEnabled(),
                 to > 0);
    }

    // PageDown moves one page forward, Ctrl+End jumps to the last page, and putting 1 in the page
    // box returns to index 0, which shows that the box value is converted back to 0-based.
    void keysAndPageNumberBox()
    {
        ThreePages doc;
        ReportPreviewWindow window(doc.run.doc, QStringLiteral("prueba"));
        window.show();
        QTest::keyClick(&window, Qt::Key_PageDown);
        QCOMPARE(window.currentPage(), 1);
        QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(window.currentPage(), 2);
        window.findChild<QSpinBox *>(QStringLiteral("txtPagina"))->setValue(1);
        QCOMPARE(window.currentPage(), 0);
    }

    // The mode is stored as an int; zoom() also checks that the zoom combo's index equals that
    // same value.
    void zoom_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("factor");
        QTest::newRow("100%") << static_cast<int>(ReportPreviewWindow::Percent100) << 1.0;
        QTest::newRow("50%") << static_cast<int>(ReportPreviewWindow::Percent50) << 0.5;
        QTest::newRow("200%") << static_cast<int>(ReportPreviewWindow::Percent200) << 2.0;
    }
    // Expects the page view's width to be A4's 210 mm, which is the width ThreePages leaves unset,
    // times kPixelsPerMm times the zoom factor times the screen scale, rounded up, plus 24 pixels.
    // For example, at 96 logical DPI and 50%, that is ceil(105 × kPixelsPerMm) + 24.
    void zoom()
    {
        QFETCH(int, mode);
        QFETCH(double, factor);
        ThreePages doc;
        ReportPreviewWindow window(doc.run.doc, QStringLiteral("prueba"));
        window.show();
        window.setZoomMode(static_cast<ReportPreviewWindow::ZoomMode>(mode));
        QWidget *view = window.findChild<QWidget *>(QStringLiteral("vistaPagina"));
        // The screen's logical DPI relative to 96; this keeps the expected width right on screens
        // that are not at 96 DPI.
        const double screen = window.logicalDpiX() / 96.0;
        QCOMPARE(view->width(),
                 static_cast<int>(std::ceil(210 * kPixelsPerMm * factor * screen)) + 24);
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("cmbZoom"))->currentIndex(), mode);
    }

    // PageWidth is recomputed when the window is resized, so halving the width must lower the
    // zoom; WholePage must shrink the page until its height fits the scroll area's viewport.
    void fitModesFollowTheWindow()
    {
        ThreePages doc;
        ReportPreviewWindow window(doc.run.doc, QStringLiteral("prueba"));
        window.show();
        window.setZoomMode(ReportPreviewWindow::PageWidth);
        const double wide = window.zoom();
        window.resize(window.width() / 2, window.height());
        QVERIFY(window.zoom() < wide);
        window.setZoomMode(ReportPreviewWindow::WholePage);
        QWidget *view = window.findChild<QWidget *>(QStringLiteral("vistaPagina"));
        QVERIFY(view->height() <= window.findChild<QScrollArea *>()->viewport()->height());
    }

    // The page on the screen shows the report's ink, not a blank sheet.
    void pageIsDrawn()
    {
        ThreePages doc;
        ReportPreviewWindow window(doc.run.doc, QStringLiteral("prueba"));
        window.show();
        window.setZoomMode(ReportPreviewWindow::Percent100);
        QWidget *view = window.findChild<QWidget *>(QStringLiteral("vistaPagina"));
        // Grabs the page widget at 100% and counts pixels darker than gray 100, leaving out a
        // 20-pixel band on each edge; more than 200 such pixels means the rows and the footer were
        // drawn.
        const QImage shot = view->grab().toImage();
        int dark = 0;
        for (int y = 20; y < shot.height() - 20; ++y) {
            for (int x = 20; x < shot.width() - 20; ++x)
                dark += qGray(shot.pixel(x, y)) < 100;
        }
        QVERIFY(dark > 200);
    }

    // Printing draws what the PDF export draws.
    void printingMatchesThePdf()
    {
        // pdfText() depends on the external pdftotext tool, so the test is skipped rather than
        // failed when the tool is absent.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        ThreePages doc;
        QTemporaryDir dir;
        // The exported PDF is the reference that the printed PDF is compared with.
        QVERIFY(exportPdf(doc.run.doc, dir.filePath(QStringLiteral("export.pdf"))).ok());
        // Printing to a PDF file keeps the printer offscreen and gives output that can be read
        // back as text.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        QVERIFY(printReport(doc.run.doc, printer));
        const QString exported = pdfText(dir.filePath(QStringLiteral("export.pdf")));
        QVERIFY(exported.contains(QStringLiteral("Página 3 de 3")));
        // The two texts must match exactly, footers with their page numbers included.
        QCOMPARE(pdfText(dir.filePath(QStringLiteral("printed.pdf"))), exported);

        printer.setOutputFileName(dir.filePath(QStringLiteral("range.pdf")));
        // QPrinter page ranges count from 1, so this prints only the second page. Its footer must
        // still read "de 3", because the total counts the whole document.
        printer.setFromTo(2, 2);
        QVERIFY(printReport(doc.run.doc, printer));
        const QString range = pdfText(dir.filePath(QStringLiteral("range.pdf")));
        QVERIFY(range.contains(QStringLiteral("Página 2 de 3")));
        QVERIFY(!range.contains(QStringLiteral("Página 1 de 3")));
    }

    // Checks the PDF magic bytes and that a path inside directories that do not exist gives a
    // failed Result.
    void savesPdf()
    {
        ThreePages doc;
        ReportPreviewWindow window(doc.run.doc, QStringLiteral("prueba"));
        QTemporaryDir dir;
        QVERIFY(window.savePdfTo(dir.filePath(QStringLiteral("copia.pdf"))).ok());
        QFile f(dir.filePath(QStringLiteral("copia.pdf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(5), QByteArray("%PDF-"));
        const Result<void> bad = window.savePdfTo(dir.filePath(QStringLiteral("no/existe/x.pdf")));
        QVERIFY(!bad.ok());
    }

    void mail_data()
    {
        // 0 installs no sender, 1 a FakeSender that succeeds, and 2 a FakeSender that fails.
        // "sent" is what the fake recorded, and "message" is the title and the text of the single
        // message shown, joined by '|'.
        QTest::addColumn<int>("sender"); // 0 none, 1 works, 2 fails
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("message");
        QTest::newRow("not configured") << 0 << false << QStringList{}
                                        << "Atención!!!|El envío por correo no está configurado.";
        QTest::newRow("sent") << 1 << true << QStringList{"ana@demo.mx|Nómina|%PDF-"}
                              << "Quelvaro|El reporte se envió a ana@demo.mx.";
        QTest::newRow("server fails")
            << 2 << false << QStringList{"ana@demo.mx|Nómina|%PDF-"}
            << "Atención!!!|El servidor de correo no respondió.\ntiempo agotado";
    }
    void mail()
    {
        QFETCH(int, sender);
        QFETCH(bool, result);
        QFETCH(QStringList, sent);
        QFETCH(QString, message);
        // Captures the messages the window shows, so no dialog blocks the test.
        ScopedMessageRecorder recorder;
        FakeSender fake;
        fake.fail = sender == 2;
        // Row 0 passes nullptr, which is the unconfigured case.
        setReportMailSender(sender ? &fake : nullptr);
        ThreePages doc;
        ReportPreviewWindow window(doc.run.doc, QStringLiteral("prueba"));
        QCOMPARE(window.mailTo(QStringLiteral("ana@demo.mx"), QStringLiteral("Nómina"),
                               QStringLiteral("Adjunto.")),
                 result);
        // Cleared before the remaining checks, because a failing QCOMPARE returns at once and
        // would leave the global sender pointing at `fake` after it is destroyed.
        setReportMailSender(nullptr);
        QCOMPARE(fake.sent, sent);
        // Each case must show exactly one message: either the confirmation or the error.
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().title + QLatin1Char('|') + recorder.last().text, message);
    }

    void tabularTemplate()
    {
        // Four columns whose names carry numeric suffixes; the values decide which columns are
        // numeric.
        const RowSet rows = {{1001, "LÓPEZ ANA", 12500.5, 15}, {1002, "RUIZ LUIS", 9800.25, 14}};
        ReportDataSet ds(
            QStringLiteral("Datos"), {"codigo.001", "nombre.002", "sueldo_base.003", "dias.004"},
            tableCallbacks({"codigo.001", "nombre.002", "sueldo_base.003", "dias.004"}, rows));
        // Shows how captions and column kinds are derived: "sueldo_base.003" loses its suffix and
        // underscore and becomes "Sueldo base"; the only text column is the name.
        const QList<FieldInfo> fields = analyseFields(ds);
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[2].caption, QStringLiteral("Sueldo base"));
        QCOMPARE(QList<bool>(
                     {fields[0].numeric, fields[1].numeric, fields[2].numeric, fields[3].numeric}),
                 QList<bool>({true, false, true, true}));
        // A key is not summed; amounts and counts are.
        QCOMPARE(QList<bool>({fields[0].total, fields[1].total, fields[2].total, fields[3].total}),
                 QList<bool>({false, false, true, true}));

        // Category and variable pairs that the template prints under the title.
        const QList<TemplateVariable> vars = {{"ZUNT", "Nombre.Empresa", "'Demo S.A.'"},
                                              {"ZUNT", "RFC.Empresa", "'DEM010101AAA'"}};
        TabularOptions options;
        options.title = QStringLiteral("Plantilla nueva");
        // Builds a tabular template from the data set, the company variables and the title; the
        // expected page texts below show its layout, from the title and the headers through the
        // rows, the total line, the print stamp and the footer.
        const ReportTemplate t = makeTabularTemplate({&ds}, vars, options);
        LoadLog log;
        const PreparedReport doc =
            prepareReport(t, {&ds}, vars, log, QDateTime(QDate(2024, 5, 2), QTime(8, 5)));
        // An empty log means the generated template uses nothing that the reader skips or only
        // reports.
        QCOMPARE(log.lines(), QStringList());
        // The totals are 12500.5 + 9800.25 = 22,300.75 and 15 + 14 = 29; the code column is
        // numeric but is not summed.
        QCOMPARE(doc.pageTexts(0), (QStringList{"Plantilla nueva",
                                                "Demo S.A.",
                                                "RFC: DEM010101AAA",
                                                "Codigo",
                                                "Nombre",
                                                "Sueldo base",
                                                "Dias",
                                                "1001",
                                                "LÓPEZ ANA",
                                                "12,500.50",
                                                "15",
                                                "1002",
                                                "RUIZ LUIS",
                                                "9,800.25",
                                                "14",
                                                "Total (2 registros)",
                                                "22,300.75",
                                                "29",
                                                "Impreso el 02/05/2024 08:05",
                                                "Página 1 de 1"}));
    }

    void designerSavesWhatItShows()
    {
        ScopedMessageRecorder recorder;
        QTemporaryDir dir;
        frReportManager oFr;
        // The FReports folder does not exist yet in the new temporary directory, so the later save
        // has to create it.
        oFr.setFileName(dir.filePath(QStringLiteral("FReports/nuevo.fr3")));
        AssignArrayDataSourceMultiple(oFr,
                                      ReportSource({"clave", "importe"}, {{"A", 1.5}, {"B", 2.25}}),
                                      QStringLiteral("Datos"));
        oFr.AddVariable(QStringLiteral("ZUNT"), QStringLiteral("Nombre.Empresa"),
                        QStringLiteral("'Demo'"));
        ReportDesignerWindow window(oFr);
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("arbolCampos"));
        // The field tree lists the data set, then its two fields; the second field shows the type
        // "número" because its values are numbers.
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Datos"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(1), QStringLiteral("número"));
        // Unchecking "clave" removes that column, so the preview below must not contain "A" but
        // must still total 1.5 + 2.25 = 3.75.
        tree->topLevelItem(0)->child(0)->setCheckState(0, Qt::Unchecked);

        QStringList previewed;
        // The handler replaces the real preview window and keeps the first page's texts.
        window.setPreviewHandler(
            [&](const PreparedReport &doc, const QStringList &) { previewed = doc.pageTexts(0); });
        window.findChild<QPushButton *>(QStringLiteral("btnVistaPrevia"))->click();
        QVERIFY(previewed.contains(QStringLiteral("3.75")));
        QVERIFY(!previewed.contains(QStringLiteral("A")));

        // The saved file is read back with readTemplate and prepared through the manager; its
        // first five texts must match what the designer previewed.
        QVERIFY(window.saveTemplate());
        LoadLog log;
        const Result<ReportTemplate> back = readTemplate(oFr.fileName(), log);
        QVERIFY(back.ok());
        oFr.setReportTemplate(*back);
        QVERIFY(oFr.PrepareReport());
        QCOMPARE(oFr.prepared().pageTexts(0).mid(0, 5), previewed.mid(0, 5));
        // The confirmation names the file with native separators.
        QCOMPARE(recorder.last().text, QStringLiteral("Se guardó la plantilla %1.")
                                           .arg(QDir::toNativeSeparators(oFr.fileName())));

        // An existing template is replaced only when the user says so.
        recorder.scriptAnswers({false});
        QVERIFY(!window.saveTemplate());
        QCOMPARE(recorder.last().kind, MsgKind::YesNo);
    }

    // Covers tituloLegible: capitalised words from all-caps headings, short joining words kept in
    // lower case, accented capitals, camelCase file names split into words, mixed-case text kept
    // as is, a single lower-case word kept as is, and extra blanks collapsed.
    void readableTitles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a printed heading") << "PASIVO LABORAL"
                                           << "Pasivo Laboral";
        QTest::newRow("small words stay small") << "PASIVO LABORAL POR CENTRO DE COSTOS"
                                                << "Pasivo Laboral por Centro de Costos";
        QTest::newRow("accents") << "ÍNDICES Y ESTADÍSTICAS"
                                 << "Índices y Estadísticas";
        QTest::newRow("a file name") << "pasivoLaboral"
                                     << "Pasivo Laboral";
        QTest::newRow("already words") << "Bitácora de accesos"
                                       << "Bitácora de accesos";
        QTest::newRow("one lower-case word") << "vista"
                                             << "vista";
        QTest::newRow("blanks") << "  PASIVO   LABORAL "
                                << "Pasivo Laboral";
    }
    void readableTitles()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(tituloLegible(text), expected);
    }

    // The preview's caption and the mail's subject name the report as its user reads it.
    void captionAndSubject_data()
    {
        QTest::addColumn<QString>("file");
        // The second row's heading is an expression that the ZUNT "titulo" variable, passed to
        // GeneraFastReports, turns into "Bitácora de accesos".
        QTest::addColumn<QString>("titulo"); // the template's "Titulo" memo; none when empty
        QTest::addColumn<QString>("expected");
        QTest::newRow("the heading of the template") << "pasivoLaboral.fr3"
                                                     << "PASIVO LABORAL"
                                                     << "Pasivo Laboral";
        QTest::newRow("a heading the program passes") << "bitacoraAccesos.fr3"
                                                      << "[ZUNT.\"titulo\"]"
                                                      << "Bitácora de accesos";
        QTest::newRow("no heading: the file name spelled out") << "pasivoLaboral.fr3"
                                                               << ""
                                                               << "Pasivo Laboral";
    }
    void captionAndSubject()
    {
        QFETCH(QString, file);
        QFETCH(QString, titulo);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Kept because the current directory is restored with QDir::setCurrent once
        // GeneraFastReports has returned.
        const QString previous = QDir::currentPath();
        Paths::setWorkDir(dir.path());
        QDir().mkpath(dir.filePath(QStringLiteral("FReports")));
        QFile f(dir.filePath(QStringLiteral("FReports/") + file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The memo is named "Titulo" so that it is the heading the caption and the subject are
        // taken from; with no memo, the file name is spelled out instead.
        const QString heading = titulo.isEmpty()
                                    ? QString()
                                    : memo(titulo, 0, 0, 300, QStringLiteral("Name=\"Titulo\""));
        f.write(ReportTest::report(
            band("PageHeader", "PH", 0, 20, "", heading) +
            band("MasterData", "MD", 20, 18, "DataSet=\"Datos\"", memo("[Datos.\"n.001\"]"))));
        f.close();
        ScopedReportPresenter keep(reportPresenter());
        installReportWindows();
        FakeSender sender;
        setReportMailSender(&sender);
        QString caption;
        QString subject;
        // GeneraFastReports shows the preview modally and blocks, so the checks are queued to run
        // inside that modal loop. The outer callback reads the caption, queues the inner one and
        // then clicks the mail button; the mail dialog is modal too, so the inner callback runs in
        // its loop, reads the subject and closes the dialog. Closing the preview afterwards lets
        // GeneraFastReports return.
        QTimer::singleShot(0, [&] {
            QWidget *preview = QApplication::activeModalWidget();
            // With no modal preview the callback returns, leaving caption and subject empty so
            // that the comparisons fail instead of crashing.
            if (!preview)
                return;
            caption = preview->windowTitle();
            QTimer::singleShot(0, [&] {
                QWidget *dialog = QApplication::activeModalWidget();
                if (auto *edit = dialog ? dialog->findChild<QLineEdit *>("txtAsunto") : nullptr)
                    subject = edit->text();
                if (dialog)
                    dialog->close();
            });
            preview->findChild<QPushButton *>(QStringLiteral("btnCorreo"))->click();
            preview->close();
        });
        const bool ok =
            GeneraFastReports(file, std::nullopt, ReportSource({"n"}, {{1}}), false,
                              {{"ZUNT", "titulo", QStringLiteral("'Bitácora de accesos'")}});
        // Cleared before the assertions, which may return early, so the global sender is not left
        // pointing at the local fake.
        setReportMailSender(nullptr);
        QDir::setCurrent(previous);
        QVERIFY(ok);
        QCOMPARE(caption, QStringLiteral("Vista previa - ") + expected);
        QCOMPARE(subject, expected);
    }

    // A laptop's screen (offscreen: 800 × 600) holds the whole preview window.
    void previewFitsTheScreen()
    {
        ThreePages doc;
        ReportPreviewWindow window(doc.run.doc, QStringLiteral("prueba"));
        window.show();
        // The window's whole frame, title bar included, must lie inside the screen's available
        // area.
        QVERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
    }

    // With the windows installed, the bridge shows the preview modally and
    // returns once it is closed.
    void bridgeShowsThePreviewWindow()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        Paths::setWorkDir(dir.path());
        QDir().mkpath(dir.filePath(QStringLiteral("FReports")));
        QFile f(dir.filePath(QStringLiteral("FReports/vista.fr3")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ReportTest::report(
            band("MasterData", "MD", 0, 18, "DataSet=\"Datos\"", memo("[Datos.\"n.001\"]"))));
        f.close();
        ScopedReportPresenter keep(reportPresenter());
        installReportWindows();
        QString seen;
        // Runs inside the modal loop, records the modal widget's object name and title, or "none",
        // and closes the widget so that GeneraFastReports can return.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            seen = modal ? modal->objectName() + QLatin1Char('|') + modal->windowTitle()
                         : QStringLiteral("none");
            if (modal)
                modal->close();
        });
        const bool ok = GeneraFastReports(QStringLiteral("vista.fr3"), std::nullopt,
                                          ReportSource({"n"}, {{1}, {2}}));
        QDir::setCurrent(previous);
        QVERIFY(ok);
        // With no heading memo, the caption is built from the file name without its extension.
        QCOMPARE(seen, QStringLiteral("frmVistaPrevia|Vista previa - vista"));
    }
};

// QTEST_MAIN creates the QApplication that every widget in these tests needs.
QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"

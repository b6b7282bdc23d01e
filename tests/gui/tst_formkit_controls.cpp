// The kit's controls the report folders and dialogs still need: list boxes,
// hyperlinks, images, masked edits, rich text, progress bars and the chart
// picture. Each is built like the others: named, at its design bounds, in
// its first state.

#include "core/Platform.h"
#include "output/report/ReportChart.h"
#include "ui/ChartView.h"
#include "ui/FormKit.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

// Qt Test case that builds each kit control on a bare parent widget and checks what the factory
// functions set up (object name, exact class, parent and geometry), then each control's own
// behaviour. initTestCase loads the kit's resources and fixes the scale before any row runs,
// because the geometry rows expect the design bounds back unchanged. Each _data slot feeds rows
// into the test slot of the same name. The masked-edit and hyperlink checks drive real key and
// mouse input. The chart check compares the view's picture with one painted directly by the report
// engine.
class TestFormKitControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before every test in the case, so each row sees the same loaded resources and
        // the same scale.
        FormKit::initResources();
        // The geometry comparisons expect the bounds exactly as passed in, which holds only with a
        // scale of 1.0.
        FormKit::setScale(1.0);
    }

    void controlsCarryNameAndBounds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("className");
        QTest::newRow("list box") << "list"
                                  << "QListWidget";
        QTest::newRow("hyperlink") << "link"
                                   << "QLabel";
        QTest::newRow("image") << "image"
                               << "QLabel";
        QTest::newRow("masked edit") << "masked"
                                     << "QLineEdit";
        QTest::newRow("rich edit") << "rich"
                                   << "QTextEdit";
        QTest::newRow("progress bar") << "progress"
                                      << "QProgressBar";
        QTest::newRow("chart") << "chart"
                               << "ChartView";
    }

    void controlsCarryNameAndBounds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, className);
        QWidget form;
        // The name comes from the row's kind, so "list" gives "ctllist" and each row checks a
        // distinct object name.
        const QString name = QStringLiteral("ctl") + kind;
        const int l = 12, t = 16, w = 120, h = 40;
        QWidget *control = nullptr;
        // Any kind not matched by an earlier branch falls through to the chart, so the "chart" row
        // takes the final else.
        if (kind == QLatin1String("list"))
            control = FormKit::listBox(&form, name, l, t, w, h);
        else if (kind == QLatin1String("link"))
            control = FormKit::hyperlink(&form, name, "Ayuda", "https://x.mx", l, t, w, h);
        else if (kind == QLatin1String("image"))
            control = FormKit::image(&form, name, "aceptar", l, t, w, h);
        else if (kind == QLatin1String("masked"))
            control = FormKit::maskedEdit(&form, name, "999", "0", l, t, w, h);
        else if (kind == QLatin1String("rich"))
            control = FormKit::richEdit(&form, name, l, t, w, h);
        else if (kind == QLatin1String("progress"))
            control = FormKit::progressBar(&form, name, l, t, w, h);
        else
            control = FormKit::chart(&form, name, l, t, w, h);
        QCOMPARE(control->objectName(), name);
        // className() reports the most-derived class with its own Q_OBJECT, so the exact name must
        // match, not just a base class.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        QCOMPARE(control->parentWidget(), &form);
        // Geometry is relative to the parent, so (12, 16, 120, 40) must come back exactly as
        // given.
        QCOMPARE(control->geometry(), QRect(l, t, w, h));
    }

    // "999" takes up to three digits and nothing else; other pictures take a
    // beginning of themselves; "@!" turns to upper case.
    void maskedEdit_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // A maxLength of 0 leaves only the picture's own limit in force: "99-99" still stops at
        // five characters, while "@!" takes the whole of "abc-d".
        QTest::newRow("digits only") << "999" << 3 << "1a2-3"
                                     << "123";
        QTest::newRow("no more than the picture") << "999" << 3 << "12345"
                                                  << "123";
        QTest::newRow("fewer digits") << "999" << 0 << "7"
                                      << "7";
        QTest::newRow("a shorter maximum") << "999" << 2 << "123"
                                           << "12";
        // The hyphen is accepted where the picture has one; the fifth character ends input, so
        // "12-345" becomes "12-34".
        QTest::newRow("fixed characters") << "99-99" << 0 << "12-345"
                                          << "12-34";
        // The third digit lands where the picture wants '-', so it is refused and only "12"
        // remains.
        QTest::newRow("a fixed character out of place") << "99-99" << 0 << "123"
                                                        << "12";
        // The leading '1' cannot fill a letter position and is dropped; "xB" fill the letters and
        // "34" the digits.
        QTest::newRow("letters") << "AA99" << 0 << "1xB34" << "xB34";
        QTest::newRow("upper case, any length") << "@!" << 0 << "abc-d" << "ABC-D";
        QTest::newRow("upper case, at most") << "@!" << 4 << "abcdef"
                                             << "ABCD";
    }

    void maskedEdit()
    {
        QFETCH(QString, picture);
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QWidget form;
        QLineEdit *edit = FormKit::maskedEdit(&form, "txtIEAltas", picture, QString(), 124, 36, 66,
                                              20, maxLength);
        // The form is shown and the edit focused before typing, as a user would do.
        form.show();
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), text);
    }

    void maskedEditStartsWithItsText()
    {
        QWidget form;
        QLineEdit *edit =
            FormKit::maskedEdit(&form, "txtIEAsegurados", "999", "0", 124, 16, 66, 20);
        // The initial "0" is acceptable input for "999", and the picture's three digits become the
        // maximum length.
        QCOMPARE(edit->text(), QStringLiteral("0"));
        QCOMPARE(edit->maxLength(), 3);
        QVERIFY(edit->hasAcceptableInput());
    }

    // A click on the link opens its address through the desktop shell.
    void hyperlinkOpensThroughTheShell()
    {
        // Installed process-wide, so the link's open request lands in shell.opened; it must be
        // uninstalled before shell goes out of scope.
        Platform::RecordingShell shell;
        Platform::setShell(&shell);
        QWidget form;
        // The caption holds markup characters and the address holds '&', so escaping is checked on
        // both sides.
        QLabel *link = FormKit::hyperlink(&form, "lnkSitio", "Sitio <web> & más",
                                          "https://www.ejemplo.mx/ayuda?a=1&b=2", 8, 8, 200, 16);
        QLabel *bare = FormKit::hyperlink(&form, "lnkNada", "Nada", QString(), 8, 30, 200, 16);
        // A link with no address still reaches the form's handler on a click.
        int bareClicks = 0;
        QObject::connect(bare, &QLabel::linkActivated, &form, [&bareClicks] { ++bareClicks; });
        form.resize(240, 60);
        form.show();
        // Clicks need the labels mapped and laid out, so the test waits for the window to be
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // '<', '>' and '&' in the caption must be escaped in the label's rich text, so the caption
        // shows literally instead of being parsed.
        QVERIFY(link->text().contains(QStringLiteral("Sitio &lt;web&gt; &amp; más")));
        // x = 6 at half the height lands on the start of the caption, inside the link.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(6, link->height() / 2));
        QTest::mouseClick(bare, Qt::LeftButton, {}, QPoint(6, bare->height() / 2));
        // Uninstalled before any comparison, because a failing QCOMPARE returns early and would
        // leave the global pointing at a destroyed object.
        Platform::setShell(nullptr);
        // Exactly one address is expected: the bare link sends nothing to the shell, and the
        // query's '&' arrives unescaped.
        QCOMPARE(shell.opened, (QList<QUrl>{QUrl("https://www.ejemplo.mx/ayuda?a=1&b=2")}));
        QCOMPARE(bareClicks, 1);
    }

    // An image by the program's picture name in any letter case, or from a file;
    // nothing when neither exists.
    void images_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a picture of the program") << "Aceptar" << true;
        // '@' is replaced by the temporary directory in images(); the backslash row checks that
        // paths written with '\' are accepted too.
        QTest::newRow("a picture file") << "@/logo.png" << true;
        QTest::newRow("a picture file written with backslashes") << "@\\logo.png" << true;
        QTest::newRow("no such picture") << "GraficaInexistente" << false;
        // A .png name whose content is plain text must give no pixmap.
        QTest::newRow("a file that is no picture") << "@/texto.png" << false;
        QTest::newRow("nothing") << "" << false;
    }

    void images()
    {
        QFETCH(QString, picture);
        QFETCH(bool, shown);
        // Each row gets a fresh directory, which is removed when dir goes out of scope.
        QTemporaryDir dir;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(dir.filePath("logo.png")));
        QFile text(dir.filePath("texto.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no es una imagen");
        text.close();
        // Rows without '@' keep their picture name unchanged.
        picture.replace(QLatin1Char('@'), dir.path());

        QWidget form;
        QLabel *image = FormKit::image(&form, "oImage6", picture, 20, 14, 58, 46);
        QCOMPARE(!image->pixmap().isNull(), shown);
        if (shown) {
            // Within the bounds, proportions kept.
            QVERIFY(image->pixmap().deviceIndependentSize().width() <= 58);
            QVERIFY(image->pixmap().deviceIndependentSize().height() <= 46);
        }
        // setImage must report success exactly when the factory produced a pixmap for the same
        // name.
        QCOMPARE(FormKit::setImage(image, picture), shown);
    }

    void listBox()
    {
        QWidget form;
        QListWidget *list = FormKit::listBox(&form, "oListbox1", 0, 16, 254, 290,
                                             {"01 Ausentismos e Incapacidades", "02 Póliza"});
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 0); // the first item shown as current
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        // An empty list has no current row, so it reports -1 rather than 0.
        QCOMPARE(FormKit::listBox(&form, "vacia", 0, 0, 10, 10)->currentRow(), -1);
    }

    void richEdit()
    {
        QWidget form;
        QTextEdit *shown = FormKit::richEdit(&form, "txtTexto", 12, 24, 814, 442);
        QTextEdit *typed = FormKit::richEdit(&form, "txtMensaje", 4, 284, 738, 62, true);
        // Without the trailing true the edit is read-only; with it the user can type, and rich
        // text inserted is taken as plain.
        QCOMPARE(shown->isReadOnly(), true);
        QCOMPARE(typed->isReadOnly(), false);
        QCOMPARE(typed->acceptRichText(), false);
        // setPlainText keeps markup characters as literal text.
        shown->setPlainText(QStringLiteral("<b>Recibo</b>\nNómina"));
        QCOMPARE(shown->toPlainText(), QStringLiteral("<b>Recibo</b>\nNómina"));
    }

    void progressSteps_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("value");
        QTest::newRow("one by one") << 10 << 1 << 3 << 3;
        // Five steps of 4 would reach 20, but the value is clamped at the maximum of 10.
        QTest::newRow("stops at the maximum") << 10 << 4 << 5 << 10;
        // The bar starts at 0, so two steps of -3 stay at 0 instead of going negative.
        QTest::newRow("back to the start, no further") << 10 << -3 << 2 << 0;
    }

    void progressSteps()
    {
        QFETCH(int, maximum);
        QFETCH(int, step);
        QFETCH(int, steps);
        QFETCH(int, value);
        QWidget form;
        QProgressBar *bar = FormKit::progressBar(&form, "oProgreso", 112, 228, 294, 14, maximum);
        for (int i = 0; i < steps; ++i)
            FormKit::stepProgress(bar, step);
        QCOMPARE(bar->value(), value);
    }

    // The chart picture shows what the report engine draws for the same figures.
    void chartShowsTheReportEnginesDrawing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("pie") << int(Report::ChartKind::Pie);
        QTest::newRow("lines") << int(Report::ChartKind::Lines);
        QTest::newRow("bars") << int(Report::ChartKind::Bars);
        QTest::newRow("points") << int(Report::ChartKind::Points);
    }

    void chartShowsTheReportEnginesDrawing()
    {
        QFETCH(int, kind);
        Report::ChartData data;
        data.kind = Report::ChartKind(kind);
        data.title = QStringLiteral("Faltas");
        // One series: three labels with the values 3, 7 and 2.
        data.series.append({QStringLiteral("Faltas"), {"Enero", "Febrero", "Marzo"}, {3, 7, 2}});

        QWidget form;
        ChartView *view = FormKit::chart(&form, "oGrafica", 0, 0, 320, 200);
        // With no chart set, the view's picture is a white image of its own size.
        QImage blank(view->size(), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        QCOMPARE(view->hasChart(), false);
        QCOMPARE(view->picture(), blank);

        // The lambda holds a copy of data, so the view can paint it independently of this local.
        view->setChart([data](QPainter &p, const QRectF &r) { Report::drawChart(p, r, data); });
        QImage expected(view->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            // The expected image is painted with antialiasing over the full 320×200 rectangle; the
            // view's picture must match it pixel for pixel.
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            Report::drawChart(painter, QRectF(0, 0, 320, 200), data);
        }
        QCOMPARE(view->hasChart(), true);
        QVERIFY(view->picture() != blank);
        QCOMPARE(view->picture(), expected);

        // Clearing must bring back the same blank picture as before any chart was set.
        view->clearChart();
        QCOMPARE(view->picture(), blank);
    }
};

QTEST_MAIN(TestFormKitControls)
#include "tst_formkit_controls.moc"

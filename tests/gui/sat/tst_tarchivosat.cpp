// The SAT listing window offscreen at scale 1 on the demo database: every
// control with its kind, parent, caption and bounds; the grid's columns;
// "Cargar" filling the grid for the movement type chosen; "Generar Archivo"
// writing the files named after today; "Salir" closing the window, opened
// without waiting.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "core/Messages.h"
#include "core/Platform.h"
#include "folders/sat/Sat.h"
#include "folders/sat/TarchivoSAT.h"
#include "output/report/ReportPresenter.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

// Checks the SAT listing window at scale 1 against fixed expectations: the kind, parent, caption
// and bounds of each control, the grid's thirteen columns, and what its three buttons do. Before
// each test, init builds a fresh TestSession, installs the ListadoSatPP.fr3 template, chooses
// companies 1 and 2 under 45678 and pins the clock. cleanup undoes the clock first and then drops
// the session. The button tests read the statements the session recorded, the rows Sat::carga
// returns, the message boxes and the report previews, so the window and the folder code are
// checked against each other.
class TestTarchivoSAT : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    // Set once for the whole run, so the pixel bounds in controls_data and the sizes in controls
    // compare exactly as written.
    void initTestCase() { FormKit::setScale(1.0); }
    void init()
    {
        // A new session for every test, so the statements that cargar takes come only from that
        // test's clicks.
        m_session = std::make_unique<TestSession>();
        m_session->installTemplates({"ListadoSatPP.fr3"});
        // If choosing fails, every test fails at init. The 45678 passed here comes back as the
        // last argument of the listing statement in cargar_data.
        QVERIFY(m_session->choose(45678, {1, 2}));
        // The fixed clock makes the file names in generarYSalir predictable: 1 July 2024 gives the
        // 01072024 that follows each company prefix, as in CVB050314K22 + 01072024 + _01.TXT.
        Platform::setClock([] { return QDateTime(QDate(2024, 7, 1), QTime(9, 0)); });
    }
    void cleanup()
    {
        // An empty function puts the clock back before the session goes, so the pinned date never
        // reaches a later test.
        Platform::setClock({});
        m_session.reset();
    }

    // The window draws itself whole; with QUELVARO_SNAPSHOTS a picture of it is
    // left in that folder, for looking at it.
    void snapshot()
    {
        TarchivoSAT form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage image = form.grab().toImage();
        QSet<QRgb> colours;
        // Samples every seventh pixel in both directions. More than three distinct colours among
        // the samples counts as the window having drawn itself.
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() > 3, "the window drew nothing");
        // With the variable unset or empty, no file is written and the test only checks the
        // colours.
        const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(image.save(QDir(folder).filePath(QStringLiteral("TarchivoSAT.png"))));
        }
    }

    // One row per control. Bounds are relative to the parent named in the row, so oLabel37 at (12,
    // 40) lies inside oGroupBox1, not the window.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("oGroupBox1") << "oGroupBox1"
                                    << "TGroupBox"
                                    << "TarchivoSAT"
                                    << "Parametros:" << QRect(0, 0, 762, 94);
        QTest::newRow("oLabel37") << "oLabel37"
                                  << "TLabel"
                                  << "oGroupBox1"
                                  << "Movimiento" << QRect(12, 40, 54, 15);
        QTest::newRow("oCombobox1") << "oCombobox1"
                                    << "TComboBox"
                                    << "oGroupBox1"
                                    << "ALTAS DEL MES" << QRect(72, 36, 202, 22);
        QTest::newRow("oButton1") << "oButton1"
                                  << "TBtnBmp"
                                  << "oGroupBox1"
                                  << "Cargar" << QRect(284, 28, 166, 38);
        QTest::newRow("oGroupBox2") << "oGroupBox2"
                                    << "TGroupBox"
                                    << "TarchivoSAT"
                                    << "Empleados a considerar:" << QRect(0, 92, 762, 562);
        // The grid sits 16 pixels down inside oGroupBox2, which itself starts at y 92 of the
        // window. It has no caption, hence the empty string.
        QTest::newRow("oArrayBrowse1") << "oArrayBrowse1"
                                       << "TArrayBrowse"
                                       << "oGroupBox2"
                                       << "" << QRect(0, 16, 762, 546);
        // Both lower buttons are children of the window itself, not of a group box.
        QTest::newRow("oButton2") << "oButton2"
                                  << "TBtnBmp"
                                  << "TarchivoSAT"
                                  << "Generar Archivo" << QRect(76, 672, 290, 46);
        QTest::newRow("oButton3") << "oButton3"
                                  << "TBtnBmp"
                                  << "TarchivoSAT"
                                  << "Salir" << QRect(408, 672, 290, 46);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        TarchivoSAT form;
        // Title and size are checked on every row, even though they do not depend on the control.
        QCOMPARE(form.windowTitle(), QStringLiteral("archivoSAT"));
        QCOMPARE(form.size(), QSize(764, 734));
        QWidget *w = form.findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        // A combo box is compared by the text of its current item, so oCombobox1's row expects the
        // first item, "ALTAS DEL MES"; every other kind goes through PageInspect::caption.
        auto *combo = qobject_cast<QComboBox *>(w);
        QCOMPARE(combo ? combo->currentText() : PageInspect::caption(w), caption);
        QCOMPARE(w->geometry(), bounds);
    }

    // The thirteen columns of a listing row; those the user needs not see hidden.
    void columnas()
    {
        TarchivoSAT form;
        const QList<ArrayBrowseColumn> cols = form.oArrayBrowse1()->model()->columns();
        QStringList shown, hidden;
        // Splits the headers by the hidden flag while keeping column order, so both lists below
        // are compared in order.
        for (const ArrayBrowseColumn &c : cols)
            (c.hidden ? hidden : shown).append(c.header);
        QCOMPARE(cols.size(), 13);
        QCOMPARE(shown,
                 (QStringList{"Codigo", "Nombre", "CURP", "Alta", "RFC Emp.", "+ 400,000.00"}));
        QCOMPARE(hidden, (QStringList{"empresa", "saldiaint", "paterno", "materno", "nombre",
                                      "Incluir", "Column13"}));
        QCOMPARE(cols.at(1).picture, QStringLiteral("99999999"));
        QVERIFY(form.oArrayBrowse1()->hasRecordSelector());
        QVERIFY(!form.oCombobox1()->isEditable());
        // Two items, matching the two rows of cargar_data.
        QCOMPARE(form.oCombobox1()->count(), 2);
    }

    // "Cargar" lists the movement type the user chose, every chosen company at once.
    void cargar_data()
    {
        // Item is the combo index; the movement and the first argument of the statement are index
        // + 1, so item 0 gives movement 1 and "... ListadoSAT 1,'',45678".
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("statement");
        QTest::newRow("hires of the month") << 0 << " exec dbo.QuelvaroObtenListadoSAT 1,'',45678";
        QTest::newRow("every active employee")
            << 1 << " exec dbo.QuelvaroObtenListadoSAT 2,'',45678";
    }
    void cargar()
    {
        QFETCH(int, item);
        QFETCH(QString, statement);
        TarchivoSAT form;
        form.oCombobox1()->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
        // signal is raised by hand to reach the form's handler.
        emit form.oCombobox1()->activated(item);
        // The chosen movement is stored in the form's parameters before anything is loaded.
        QCOMPARE(form.parametros().movimiento, static_cast<ParametrosSat::Movimiento>(item + 1));
        QTest::mouseClick(form.oButton1(), Qt::LeftButton);
        // Exactly one statement per click, leading space included, for both companies together.
        QCOMPARE(m_session->takeStatements(), QStringList{statement});
        QVERIFY(form.oArrayBrowse1()->rowCount() > 0);
        QCOMPARE(form.oArrayBrowse1()->rows(), Sat::carga(form.parametros()));
        // A second click must leave the same row count as one load, so loading replaces the rows
        // rather than appending to them.
        QTest::mouseClick(form.oButton1(), Qt::LeftButton);
        QCOMPARE(form.oArrayBrowse1()->rowCount(), Sat::carga(form.parametros()).size());
    }

    // "Generar Archivo" writes each company's file named after today and
    // prints its listing; "Salir" closes the window, which goes with it.
    void generarYSalir()
    {
        // abreArchivoSAT opens the window shown and not modal and returns at once. The QPointer
        // turns null once the window is deleted.
        QPointer<TarchivoSAT> form = abreArchivoSAT(nullptr);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        ScopedMessageRecorder messages;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QTest::mouseClick(form->oButton2(), Qt::LeftButton);
        // One file per chosen company, named from the company's prefix, the pinned date and
        // _01.TXT, and placed in the session's folder.
        const QStringList files{m_session->path(QStringLiteral("CVB050314K2201072024_01.TXT")),
                                m_session->path(QStringLiteral("IMN980815QX401072024_01.TXT"))};
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgKind::Info);
        // A single Info box: the text from Sat::mensajeArchivos, then "\r", then each path
        // followed by "\r\n".
        QCOMPARE(messages.last().text,
                 Sat::mensajeArchivos() + QStringLiteral("\r%1\r\n%2\r\n").arg(files[0], files[1]));
        for (const QString &f : files)
            QVERIFY2(QFileInfo(f).isFile(), qPrintable(f));
        // One preview per company file.
        QCOMPARE(presenter.previews.size(), 2);
        QTest::mouseClick(form->oButton3(), Qt::LeftButton);
        // The window may be deleted only after the click returns, so the check polls with events
        // processed until the pointer is null.
        QTRY_VERIFY(form.isNull());
    }
};

QTEST_MAIN(TestTarchivoSAT)
#include "tst_tarchivosat.moc"

// The page of users, HR and training, offscreen, on the demo database
// (companies 1 and 2: June 2024): its controls, the statements and figures of
// the opening, the page without an operating month, and each "Ver año" link
// and the print button reaching their report when the user clicks them.

#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "folders/ejecutivootros/InformeEjecutivoOtros.h"
#include "folders/ejecutivootros/TFldInformeEjecutivoOtros.h"
#include "output/report/ReportPresenter.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

namespace IEO = InformeEjecutivoOtros;

// Each test gets a fresh page from init and loses it in cleanup. Tests that need the opening's
// statements reopen the page after draining.
class TestTFldInformeEjecutivoOtros : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Collects the messages the page raises; init clears it before each test.
    ScopedMessageRecorder m_messages;
    // Owns the page; deleting it destroys the page and its controls.
    QTabWidget *m_tabs = nullptr;
    TFldInformeEjecutivoOtros *m_page = nullptr;

    template <typename T = QWidget> T *control(const QString &name)
    {
        // A recursive search by object name; an unknown name gives null.
        return m_page->findChild<T *>(name);
    }

    // Opens the page through the factory registered under "InformeEjecutivoOtros", in a tab widget
    // sized 770 by 579, the size the bounds below assume.
    void abre()
    {
        m_tabs = new QTabWidget;
        m_tabs->resize(770, 579);
        const FolderRegistry::Factory factory =
            FolderRegistry::busca(QStringLiteral("InformeEjecutivoOtros"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldInformeEjecutivoOtros *>(factory());
        QVERIFY(m_page);
        // New loads the page and sends its eight opening statements.
        m_page->New(m_tabs);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        m_session = std::make_unique<TestSession>();
        // Key 55 with companies 1 and 2, the same demo period of June 2024.
        QVERIFY(m_session->choose(55, {1, 2}));
        m_session->installTemplates(
            {"listadoInformeEjecutivoAccesos.fr3", "listadoInformeEjecutivoRH.fr3",
             "listadoInformeEjecutivoCapa.fr3", "listadoInformeEjecutivoTopNomina.fr3",
             "listadoInformeEjecutivoTopUsuarios.fr3", "listadoInformeEjecutivoTopRH.fr3",
             "listadoInformeEjecutivoTopCapa.fr3", "listadoInformeEjecutivoOtros.fr3"});
        // Forgets any earlier registration first, so abre finds the factory this registration
        // installs.
        FolderRegistry::olvida(QStringLiteral("InformeEjecutivoOtros"));
        registraCarpetaInformeEjecutivoOtros();
    }

    void init()
    {
        // withoutOperatingMonth leaves the key as " 9999"; this restores it before each opening.
        TestSession::useKey(55);
        m_session->takeStatements();
        m_messages.clear();
        abre();
    }

    void cleanup()
    {
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    void cleanupTestCase() { m_session.reset(); }

    // The page, loaded, draws itself whole; with QUELVARO_SNAPSHOTS a picture
    // of it is left there, for looking at it.
    void snapshot()
    {
        const QPixmap picture = m_tabs->grab();
        // The pixmap's size is divided by the device pixel ratio, so it compares with the widget's
        // logical size on any screen.
        QCOMPARE(picture.size() / picture.devicePixelRatio(), m_tabs->size());
        const QImage image = picture.toImage();
        QSet<QRgb> colours;
        // Every seventh pixel: at 770 by 579 that is 110 columns by 83 rows, 9130 samples.
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() > 3, "the page drew nothing");
        const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(picture.save(
                QDir(folder).filePath(QStringLiteral("TFldInformeEjecutivoOtros.png"))));
        }
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("bounds");
        // These rows check only the parent and bounds; neither kind nor caption is compared here.
        const auto row = [](const char *name, const char *parent, QRect bounds) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                                << bounds;
        };
        row("lblMes", "TFldInformeEjecutivoOtros", {164, 8, 50, 21});
        row("lblYear", "TFldInformeEjecutivoOtros", {304, 8, 42, 21});
        row("grpIEUsuarios", "TFldInformeEjecutivoOtros", {4, 32, 458, 182});
        row("arregloIEUsuarios", "grpIEUsuarios", {4, 16, 446, 138});
        row("hlUsuarios", "grpIEUsuarios", {396, 160, 47, 14});
        row("txtSolicitudesRegistradas", "groIERH", {156, 16, 80, 20});
        row("txtEntrevistas", "groIERH", {156, 36, 80, 20});
        row("txtNoDevueltoDin", "groIERH", {248, 116, 90, 20});
        row("hiAcumRH", "groIERH", {396, 119, 43, 14});
        row("txtIEInstituciones", "grpIEHabilidad", {160, 16, 54, 20});
        row("txtCostoIE", "grpIEHabilidad", {383, 76, 54, 20});
        row("arrayIETopNomina", "grpTopnomi", {8, 16, 234, 86});
        row("arrayIETopCapa", "grpTopCapa", {8, 16, 234, 90});
        row("hlTopRh", "grpTopRH", {192, 108, 47, 14});
        row("btnImprimirIEreporte", "TFldInformeEjecutivoOtros", {136, 488, 206, 42});
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, bounds);
        QWidget *w = control(name);
        QVERIFY2(w, qPrintable(name));
        // A control sits either on the page itself or in one of its group boxes, and the parent is
        // checked by object name.
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->geometry(), bounds);
    }

    // The month, then the users, HR, training and the four lists by code;
    // "Solicitudes Registradas" is column 2 of the HR row, "Entrevistas" column 3.
    void opening()
    {
        // Draining after the close and then reopening leaves only this opening's statements in the
        // session.
        delete m_tabs;
        m_session->takeStatements();
        abre();
        const QStringList sent = m_session->takeStatements();
        QCOMPARE(sent.size(), 8);
        // The last of the eight statements is the top-ten list, sent with the flag 'N' like the
        // rest of the opening.
        QCOMPARE(sent.last(),
                 QStringLiteral(" exec getInformeEjecutivoTop10 2024,6,'NO',   55,'N'"));
        QCOMPARE(control<QLabel>(QStringLiteral("lblMes"))->text(), QStringLiteral("Junio"));
        // Reads the HR row for June 2024 straight from the payroll object, so the fields are
        // compared with the database's own values; value(1) and value(2) are the columns counted
        // from zero.
        const Row rh = appData().oNomina->obtenInformeEjecutivo(2024, 6, "RH").rows.value(0);
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtSolicitudesRegistradas"))->text(),
                 rh.value(1).toString());
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtEntrevistas"))->text(),
                 rh.value(2).toString());
        // Only asks that the list is not empty, because its entries depend on the data.
        QVERIFY(control<ArrayBrowse>(QStringLiteral("arrayIETopNomina"))->rowCount() > 0);
        QCOMPARE(m_messages.count(), 0);
    }

    void withoutOperatingMonth()
    {
        delete m_tabs;
        // A key for which no operating month is found; init puts 55 back.
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        m_session->takeStatements();
        abre();
        // Only the month statement goes out, so none of the sections is read.
        QCOMPARE(m_session->takeStatements(), QStringList{"exec getInformeEjecutivoMes  9999"});
        QCOMPARE(m_messages.count(), 1);
        // The message is the one the payroll summary module provides, the same one that page
        // gives.
        QCOMPARE(m_messages.last().text, InformeEjecutivoNomina::mensajeSinPeriodo());
        // Every link and the button must be disabled, hiAcumRH included, although its name does
        // not start with "hl".
        for (const char *name : {"hlUsuarios", "hiAcumRH", "hlCapa", "hlTopNomina", "hlTopUsuarios",
                                 "hlTopRh", "hlTopCapa", "btnImprimirIEreporte"})
            QVERIFY2(!control(QString::fromLatin1(name))->isEnabled(), name);
    }

    void outputs_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("plantilla");
        // Each row pairs a control with the template its click must preview; unlike on the payroll
        // page, no statement is checked.
        QTest::newRow("hlUsuarios") << "hlUsuarios"
                                    << "listadoInformeEjecutivoAccesos.fr3";
        QTest::newRow("hiAcumRH") << "hiAcumRH"
                                  << "listadoInformeEjecutivoRH.fr3";
        QTest::newRow("hlCapa") << "hlCapa"
                                << "listadoInformeEjecutivoCapa.fr3";
        QTest::newRow("hlTopNomina") << "hlTopNomina"
                                     << "listadoInformeEjecutivoTopNomina.fr3";
        QTest::newRow("hlTopUsuarios") << "hlTopUsuarios"
                                       << "listadoInformeEjecutivoTopUsuarios.fr3";
        QTest::newRow("hlTopRh") << "hlTopRh"
                                 << "listadoInformeEjecutivoTopRH.fr3";
        QTest::newRow("hlTopCapa") << "hlTopCapa"
                                   << "listadoInformeEjecutivoTopCapa.fr3";
        QTest::newRow("btnImprimirIEreporte") << "btnImprimirIEreporte"
                                              << "listadoInformeEjecutivoOtros.fr3";
    }

    void outputs()
    {
        QFETCH(QString, control);
        QFETCH(QString, plantilla);
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QWidget *w = this->control(control);
        QVERIFY(w);
        // A link's text starts at the left edge of its label, so the click goes 8 pixels in; the
        // button is clicked in its middle.
        const QPoint at =
            qobject_cast<QLabel *>(w) ? QPoint(8, w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        // One click must produce exactly one preview.
        QCOMPARE(presenter.previews.size(), 1);
        QVERIFY2(presenter.previews.first().fileName.endsWith(plantilla),
                 qPrintable(presenter.previews.first().fileName));
        QCOMPARE(m_messages.count(), 0);
    }
};

QTEST_MAIN(TestTFldInformeEjecutivoOtros)
#include "tst_tfldinformeejecutivootros.moc"

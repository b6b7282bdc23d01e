// The executive payroll summary page, offscreen, on the demo database
// (companies 1 and 2: June 2024): its controls with their captions, parents
// and bounds, the statements and figures of the opening, the page when the
// database gives no operating month, and each "Ver año" link and the print
// button reaching their report when the user clicks them.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "folders/ejecutivo/InformeEjecutivoNomina.h"
#include "folders/ejecutivo/TFldInformeEjecutivoNomina.h"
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

namespace IE = InformeEjecutivoNomina;

// Each test works on a freshly opened page: init opens it and cleanup destroys it. Tests that must
// read the opening's own statements close the page and open it again after draining.
class TestTFldInformeEjecutivoNomina : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Records the messages the page raises. init clears it, so each count covers one test only.
    ScopedMessageRecorder m_messages;
    // Deleting this tab widget, in cleanup or inside a test, destroys the page that New placed in
    // it.
    QTabWidget *m_tabs = nullptr;
    // Points into m_tabs and is never deleted on its own; it is cleared together with m_tabs.
    TFldInformeEjecutivoNomina *m_page = nullptr;

    template <typename T = QWidget> T *control(const QString &name)
    {
        // findChild searches recursively, so a control inside a group box is found by its name
        // alone; an unknown name gives null, which callers check.
        return m_page->findChild<T *>(name);
    }

    // Opens the page as the program does, through the factory registered under
    // "InformeEjecutivoNomina", inside a tab widget sized 733 by 582, the size at which the bounds
    // and the picture are checked.
    void abre()
    {
        m_tabs = new QTabWidget;
        m_tabs->resize(733, 582);
        const FolderRegistry::Factory factory =
            FolderRegistry::busca(QStringLiteral("InformeEjecutivoNomina"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldInformeEjecutivoNomina *>(factory());
        QVERIFY(m_page);
        // New loads the page and sends its opening statements; callers that want to read them
        // drain the session before calling abre.
        m_page->New(m_tabs);
        m_tabs->show();
        // Waits until the window is on screen, so grabs and clicks reach painted widgets.
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        // At scale 1.0 the bounds in controls_data are plain pixels.
        FormKit::setScale(1.0);
        m_session = std::make_unique<TestSession>();
        // Key 55 with companies 1 and 2 chosen; every statement expected below carries this key.
        QVERIFY(m_session->choose(55, {1, 2}));
        m_session->installTemplates(
            {"listadoInformeEjecutivoMopers.fr3", "listadoInformeEjecutivoIntegracion.fr3",
             "listadoInformeEjecutivoPagosyDescuentos.fr3",
             "listadoInformeEjecutivoTrabajadores.fr3", "listadoInformeEjecutivoVariables.fr3",
             "listadoInformeEjecutivoNomina.fr3"});
        // Any earlier registration under this name is forgotten first, so the factory abre finds
        // is the one registraCarpetaInformeEjecutivoNomina installs.
        FolderRegistry::olvida(QStringLiteral("InformeEjecutivoNomina"));
        registraCarpetaInformeEjecutivoNomina();
    }

    void init()
    {
        // withoutOperatingMonth replaces the key with " 9999", so each test puts 55 back before
        // opening.
        TestSession::useKey(55);
        // Drains whatever earlier tests left in the session.
        m_session->takeStatements();
        m_messages.clear();
        abre();
    }

    void cleanup()
    {
        // Both pointers are cleared so that no later step reaches a destroyed page.
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    void cleanupTestCase() { m_session.reset(); }

    void tab()
    {
        QCOMPARE(m_tabs->count(), 1);
        QCOMPARE(m_tabs->tabText(0), QStringLiteral("Informe Ejecutivo Nómina"));
        QCOMPARE(m_page->palette().color(QPalette::Window), QColor(Qt::white));
    }

    // Kind, parent, caption (the figure, once loaded) and bounds at scale 1.
    // The page, loaded, draws itself whole; with QUELVARO_SNAPSHOTS a picture
    // of it is left there, for looking at it.
    void snapshot()
    {
        const QPixmap picture = m_tabs->grab();
        // The pixmap is measured in device pixels. Dividing by the ratio compares it with the
        // widget's logical size, so the check also holds on high-density screens.
        QCOMPARE(picture.size() / picture.devicePixelRatio(), m_tabs->size());
        const QImage image = picture.toImage();
        QSet<QRgb> colours;
        // Samples every seventh pixel in each direction. At 733 by 582 that gives 105 columns by
        // 84 rows, 8820 samples, enough to tell a drawn page from a blank one.
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() > 3, "the page drew nothing");
        const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
        // Without the variable no file is written, and only the drawing is checked.
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(picture.save(
                QDir(folder).filePath(QStringLiteral("TFldInformeEjecutivoNomina.png"))));
        }
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("bounds");
        // Each row is named after its control, so a failure names it. For line edits the text
        // column holds the figure the demo database gives for June 2024.
        const auto row = [](const char *name, const char *kind, const char *parent,
                            const QString &text, QRect bounds) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << text << bounds;
        };
        row("oGroupBox1", "QGroupBox", "TFldInformeEjecutivoNomina", "", {4, 4, 706, 534});
        row("lblMes", "QLabel", "oGroupBox1", "Junio", {268, 8, 50, 21});
        row("lblYear", "QLabel", "oGroupBox1", "2024", {408, 8, 42, 21});
        row("grupoMopers", "QGroupBox", "oGroupBox1", "MOVIMIENTOS DE PERSONAL  -   MOPERS",
            {4, 28, 434, 114});
        row("oLabel141", "QLabel", "grupoMopers", "Avisos Var. Bim.", {224, 39, 78, 14});
        row("txtIEVigentes", "QLineEdit", "grupoMopers", "214", {124, 76, 66, 20});
        row("txtIEModSalario", "QLineEdit", "grupoMopers", "0", {304, 16, 66, 20});
        row("grupoIntegracion", "QGroupBox", "oGroupBox1", "INFORME DE INTEGRACION DE SALARIOS",
            {4, 148, 434, 246});
        row("arrayIEClases", "ArrayBrowse", "grupoIntegracion", "", {8, 16, 422, 198});
        row("grupoPagosyDescuentos", "QGroupBox", "oGroupBox1", "PAGOS Y DESCUENTOS",
            {4, 400, 434, 110});
        row("txtIEPercepciones", "QLineEdit", "grupoPagosyDescuentos", "3020977.09",
            {88, 80, 90, 20});
        row("txtIEDeducciones1", "QLineEdit", "grupoPagosyDescuentos", "686268.78",
            {180, 56, 90, 20});
        row("txtIEPErcepciones2", "QLineEdit", "grupoPagosyDescuentos", "2979283.55",
            {88, 32, 90, 20});
        row("txtIEProvisiones2", "QLineEdit", "grupoPagosyDescuentos", "634435.64",
            {272, 32, 90, 20});
        row("grupoTrabajadores", "QGroupBox", "oGroupBox1", "TRABAJADORES", {448, 32, 246, 110});
        row("oLabel125", "QLabel", "grupoTrabajadores", "Con crédito Infonavit", {12, 68, 112, 14});
        row("txtIECreditoInfo", "QLineEdit", "grupoTrabajadores", "30", {128, 64, 90, 20});
        row("oGroupBox57", "QGroupBox", "oGroupBox1", "Incidencias del Mes", {448, 148, 246, 122});
        row("txtIEFAltas", "QLineEdit", "oGroupBox57", "58", {128, 90, 90, 20});
        row("grupoVariables", "QGroupBox", "oGroupBox1", "Tiempo Extra", {448, 272, 246, 138});
        row("txtIETET", "QLineEdit", "grupoVariables", "142.00", {132, 85, 90, 20});
        row("btnImprimirIEreporte", "QPushButton", "oGroupBox1", "Imprimir", {468, 432, 206, 42});
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, text);
        QFETCH(QRect, bounds);
        QWidget *w = control(name);
        QVERIFY2(w, qPrintable(name));
        // inherits also accepts subclasses, so a control derived from the listed kind passes.
        QVERIFY(w->inherits(kind.toLatin1().constData()));
        QCOMPARE(w->parentWidget()->objectName(), parent);
        // PageInspect::caption gives one comparable text for every kind, from a group box's title
        // to an edit's figure; grids give an empty one.
        QCOMPARE(PageInspect::caption(w), text);
        QCOMPARE(w->geometry(), bounds);
        // Line edits only show figures, so each must be read-only; controls of other kinds skip
        // this check.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            QVERIFY(e->isReadOnly());
    }

    // Opening asks for the month, then seven sections; the figures are the
    // sections' and the grid holds the two companies.
    void opening()
    {
        // Draining after the close and then opening again leaves in the session only this one
        // opening's statements, with nothing from init or from the close.
        delete m_tabs;
        m_session->takeStatements();
        abre();
        const QStringList sent = m_session->takeStatements();
        QCOMPARE(sent.size(), 8);
        // The key appears as the session stores it, padded to five characters, so "   55" follows
        // the procedure name.
        QCOMPARE(sent.first(), QStringLiteral("exec getInformeEjecutivoMes    55"));
        // The sections at opening go out with the flag 'N', where the print statements in
        // outputs_data carry 'S'.
        QCOMPARE(sent.at(4),
                 QStringLiteral(" exec getInformeEjecutivoPagosyDescuentos 2024,5,   55,'N'"));
        QCOMPARE(m_page->periodo(), std::optional<IE::Periodo>(IE::Periodo{2024, 6}));
        // One grid row per chosen company.
        QCOMPARE(control<ArrayBrowse>(QStringLiteral("arrayIEClases"))->rowCount(), 2);
        // The figures are computed independently through the same loader for June 2024, so the
        // fields are checked against its result rather than against fixed numbers.
        const IE::Cifras c = IE::CargaInformacion(IE::Periodo{2024, 6});
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtIEAsegurados"))->text(),
                 c.mopers[0].toString());
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtIENoImss"))->text(),
                 c.trabajadores[1].toString());
        // Every label whose name starts with "hl" must be enabled once a period is known;
        // withoutOperatingMonth checks the opposite.
        for (QLabel *l : m_page->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^hl"))))
            QVERIFY(l->isEnabled());
        QCOMPARE(m_messages.count(), 0);
    }

    // A count of a thousand or more is shown whole.
    void countsAreWhole()
    {
        QLineEdit *e = control<QLineEdit>(QStringLiteral("txtIEAsegurados"));
        // "1258" must come back unchanged, with no separator between the thousands.
        e->setText(QStringLiteral("1258"));
        QCOMPARE(e->text(), QStringLiteral("1258"));
    }

    // Without an operating month the page says so and leaves its links and
    // its button disabled; no section is asked for.
    void withoutOperatingMonth()
    {
        delete m_tabs;
        // A key for which no operating month is found; init restores 55 for the next test.
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        m_session->takeStatements();
        abre();
        // Only the month statement goes out, with the key again as stored, " 9999", after the
        // name.
        QCOMPARE(m_session->takeStatements(), QStringList{"exec getInformeEjecutivoMes  9999"});
        QCOMPARE(m_page->periodo(), std::nullopt);
        QCOMPARE(control<QLabel>(QStringLiteral("lblMes"))->text(), QString());
        QCOMPARE(m_messages.count(), 1);
        // The single message is the one the loader module provides for a missing period.
        QCOMPARE(m_messages.last().text, IE::mensajeSinPeriodo());
        for (const char *name : {"hlMopers", "hlIESalarios", "hlPagos", "hlIEvariables",
                                 "hlIETrabajadores", "btnImprimirIEreporte"})
            QVERIFY2(!control(QString::fromLatin1(name))->isEnabled(), name);
        // Figure fields keep their zero text.
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtIEPercepciones"))->text(),
                 QStringLiteral("0.00"));
    }

    // Each link prints its section, the button the whole summary.
    void outputs_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("statement");
        QTest::newRow("hlMopers") << "hlMopers"
                                  << "listadoInformeEjecutivoMopers.fr3"
                                  << " exec getInformeEjecutivoMopers 2024,6,   55,'S'";
        QTest::newRow("hlIESalarios") << "hlIESalarios"
                                      << "listadoInformeEjecutivoIntegracion.fr3"
                                      << " exec getInformeEjecutivoIntegracion 2024,6,   55,'S'";
        QTest::newRow("hlPagos") << "hlPagos"
                                 << "listadoInformeEjecutivoPagosyDescuentos.fr3"
                                 << " exec getInformeEjecutivoPagosyDescuentos 2024,6,   55,'S'";
        QTest::newRow("hlIEvariables") << "hlIEvariables"
                                       << "listadoInformeEjecutivoVariables.fr3"
                                       << " exec getInformeEjecutivoVariables 2024,6,   55,'S'";
        QTest::newRow("hlIETrabajadores")
            << "hlIETrabajadores"
            << "listadoInformeEjecutivoTrabajadores.fr3"
            << " exec getInformeEjecutivoTrabajadores 2024,6,   55,'S'";
        // Five rows expect the first statement of their own section, all for June 2024 with 'S'.
        // The button's expected first statement is the MOPERS one.
        QTest::newRow("btnImprimirIEreporte") << "btnImprimirIEreporte"
                                              << "listadoInformeEjecutivoNomina.fr3"
                                              << " exec getInformeEjecutivoMopers 2024,6,   55,'S'";
    }

    void outputs()
    {
        QFETCH(QString, control);
        QFETCH(QString, plantilla);
        QFETCH(QString, statement);
        // The recording presenter keeps each preview request, so its template file name can be
        // checked; scoped installs it for the click below.
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // Drained so that value(0) below is the first statement the click sends. If the click
        // sends nothing, value(0) of the empty list gives an empty string and the compare fails.
        m_session->takeStatements();
        QWidget *w = this->control(control);
        QVERIFY(w);
        // The link text starts at the left edge of the label, the button's caption in its middle.
        const QPoint at =
            qobject_cast<QLabel *>(w) ? QPoint(8, w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        QCOMPARE(presenter.previews.size(), 1);
        // Only the end of the path is compared, whatever folder the template sits in.
        QVERIFY2(presenter.previews.first().fileName.endsWith(plantilla),
                 qPrintable(presenter.previews.first().fileName));
        QCOMPARE(m_session->takeStatements().value(0), statement);
        QCOMPARE(m_messages.count(), 0);
    }
};

QTEST_MAIN(TestTFldInformeEjecutivoNomina)
#include "tst_tfldinformeejecutivonomina.moc"

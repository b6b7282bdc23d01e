// The labour liability page, offscreen: every control with its caption,
// bounds and first state, the picker usable exactly while "Calcular con otra
// fecha" is chosen by the user, the controls read into the parameters, and
// each button reaching its action on the demo database. QUELVARO_SNAPSHOTS
// names a folder where a picture of the page is left, for looking at it.

#include "support/PageInspect.h"
#include "unit/folders/pasivo/PasivoSession.h"

#include "app/FolderRegistry.h"
#include "app/TFrmMainMaster.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "folders/pasivo/Pasivo.h"
#include "folders/pasivo/TFldPasivo.h"
#include "output/report/ReportPresenter.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

// Q_DECLARE_METATYPE lets ParametrosPasivo travel as a QTest data column in parametros_data, and
// QCOMPARE on two of them relies on the type's own operator==.
Q_DECLARE_METATYPE(ParametrosPasivo)

namespace {

using P = ParametrosPasivo;

// The page's own controls, in creation order.
QStringList controlNames(QWidget *page)
{
    // Gathers the object names of every widget below the page, at any depth, in the order
    // findChildren yields them. Unnamed widgets and names starting with "qt_", which Qt gives to
    // the inner parts of its own widgets, are skipped, so the list holds only the page's controls.
    QStringList names;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            names.append(name);
    }
    return names;
}

// A main window with nothing but its tab strip.
class MainWindow : public TFrmMainMaster
{
public:
    // The tab widget is both the central widget and the folder control, so OpenFolderPage, oFolder
    // and CloseTab in openedByName all work on this one tab strip.
    MainWindow()
    {
        auto *tabs = new QTabWidget(this);
        setCentralWidget(tabs);
        setFolderControl(tabs);
    }
};

} // namespace

class TestTFldPasivo : public QObject
{
    Q_OBJECT

    QTabWidget *m_tabs = nullptr;
    TFldPasivo *m_page = nullptr;

    // Looks a control up by object name among all of the page's descendants and returns null when
    // none has that name and type T.
    template <typename T = QWidget> T *control(const char *name)
    {
        return m_page->findChild<T *>(QString::fromLatin1(name));
    }

    // "click:NAME" as the user clicks it, "code:NAME" checked from the program.
    void act(const QStringList &actions)
    {
        // Each action is "click:" or "code:" followed by an object name, and section(':', 1) takes
        // the name. A click goes through QTest 6 pixels from the left edge at half height, so the
        // handlers a user's click reaches run. "code:" only calls setChecked, and the picker rows
        // expect that to leave the date picker as it was.
        for (const QString &action : actions) {
            auto *button =
                m_page->findChild<QAbstractButton *>(action.section(QLatin1Char(':'), 1));
            QVERIFY2(button, qPrintable(action));
            if (action.startsWith(QLatin1String("click:")))
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            else
                button->setChecked(true);
        }
    }

private slots:
    void initTestCase()
    {
        // Loads the form resources and fixes the scale at 1.0, so the bounds in controls_data are
        // compared unscaled. The earlier registration under "Pasivo" is forgotten before
        // registraCarpetaPasivo registers the folder again, so lookups below reach this
        // registration.
        FormKit::initResources();
        FormKit::setScale(1.0);
        FolderRegistry::olvida(QStringLiteral("Pasivo"));
        registraCarpetaPasivo();
    }

    // A fresh page on a tab strip for every test, as the main window opens it.
    void init()
    {
        // Each test gets a new 786×566 tab strip, and the page is built through the factory
        // registered under the folder name, looked up here as "PASIVO". New places the page as a
        // tab, and waiting for exposure lets visibility and geometry settle before any check.
        m_tabs = new QTabWidget;
        m_tabs->resize(786, 566);
        const FolderRegistry::Factory factory = FolderRegistry::busca(QStringLiteral("PASIVO"));
        // QVERIFY ends the test here when no factory is registered, or when the folder it builds
        // is not a TFldPasivo.
        QVERIFY(bool(factory));
        TFormFolder *folder = factory();
        m_page = qobject_cast<TFldPasivo *>(folder);
        QVERIFY(m_page);
        m_page->New(m_tabs);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }
    void cleanup()
    {
        // The page goes with the tab strip that holds it, so both pointers are cleared and the
        // next init starts from nothing.
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    void tab()
    {
        // One tab titled "Pasivo Laboral", the page reports itself open, and its window colour is
        // white.
        QCOMPARE(m_tabs->count(), 1);
        QCOMPARE(m_tabs->tabText(0), QStringLiteral("Pasivo Laboral"));
        QVERIFY(m_page->lOpen());
        QCOMPARE(m_page->palette().color(QPalette::Window), QColor(Qt::white));
    }

    // The page at the program's own scale shows itself whole: a picture of the
    // size of the tabs, not blank. With QUELVARO_SNAPSHOTS it is also written
    // there, for looking at it.
    void snapshot()
    {
        // Scale 0 holds only while the size and the page are made, so the page lays itself out at
        // the program's own scale. The scale goes back to 1.0 before showing, so later tests keep
        // comparing unscaled bounds.
        FormKit::setScale(0);
        QTabWidget tabs;
        // The expected picture size is the 786×566 tab strip passed through FormKit::scaled under
        // that scale.
        const QSize size(FormKit::scaled(786), FormKit::scaled(566));
        tabs.resize(size);
        (new TFldPasivo)->New(&tabs);
        FormKit::setScale(1.0);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QCOMPARE(tabs.count(), 1);
        QVERIFY(tabs.currentWidget()->isVisible());
        const QPixmap picture = tabs.grab();
        // grab returns a pixmap in device pixels, and dividing by devicePixelRatio gives the
        // logical size, so the comparison also holds on high-density screens.
        QCOMPARE(picture.size() / picture.devicePixelRatio(), size);
        const QImage image = picture.toImage();
        QSet<QRgb> colours;
        // Every seventh pixel in each direction is sampled. A blank or one-colour page yields only
        // a few distinct colours, so more than three means the controls were drawn.
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() > 3, "the page drew nothing");
        // Only when QUELVARO_SNAPSHOTS is set is the picture written, as TFldPasivo.png, into that
        // folder, which is created first if absent.
        const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("TFldPasivo.png"))));
        }
    }

    // The main window opens the page by its name, once; closed, it comes back anew at the end.
    void openedByName()
    {
        // Opening by "Pasivo" and then by "PASIVO" must return the same page and still leave one
        // tab. The lookup therefore ignores case, and a second open reuses the open page rather
        // than adding a tab.
        MainWindow window;
        TFormFolder *first = window.OpenFolderPage(QStringLiteral("Pasivo"));
        QVERIFY(qobject_cast<TFldPasivo *>(first));
        QCOMPARE(window.OpenFolderPage(QStringLiteral("PASIVO")), first);
        QCOMPARE(window.oFolder()->count(), 1);
        QCOMPARE(window.oFolder()->tabText(0), QStringLiteral("Pasivo Laboral"));
        // Closing the only tab empties the strip. Reopening then builds a new TFldPasivo, which is
        // open and becomes the current tab.
        window.CloseTab(0);
        QCOMPARE(window.oFolder()->count(), 0);
        TFormFolder *again = window.OpenFolderPage(QStringLiteral("Pasivo"));
        QVERIFY(qobject_cast<TFldPasivo *>(again));
        QVERIFY(again->lOpen());
        QCOMPARE(window.oFolder()->currentWidget(), again);
    }

    // The print button's hint carries the information icon in front of its text.
    void infoToolTip()
    {
        // A synthetic ToolTip help event at (5,5) on the print button asks Qt to show the hint as
        // hovering would. QTRY_VERIFY polls until the tip window is visible, instead of checking
        // once right after sendEvent.
        QWidget *button = control("btnImprimirPasivo");
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &event);
        QTRY_VERIFY(QToolTip::isVisible());
        // The rendered tip holds an inline PNG as a data URI together with the button's plain
        // tooltip text, and both are checked.
        QVERIFY(QToolTip::text().contains(QStringLiteral("data:image/png;base64,")));
        QVERIFY(QToolTip::text().contains(
            QStringLiteral("Imprime el pasivo laboral ordenado por codigo de empleado.")));
        const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
        // QTipLabel is the class of Qt's tooltip window, and its picture is saved only when
        // QUELVARO_SNAPSHOTS is set. The tip is hidden afterwards so it does not stay up into
        // later tests.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!folder.isEmpty() && w->inherits("QTipLabel"))
                w->grab().save(QDir(folder).filePath(QStringLiteral("TFldPasivo-tooltip.png")));
        }
        QToolTip::hideText();
    }

    void creationOrder()
    {
        // Names are expected in the order controlNames yields them. Each group box comes before
        // its own radios and labels, and the three buttons come last.
        QCOMPARE(controlNames(m_page), QStringList({"oLabel23",
                                                    "oGroupBox1",
                                                    "optHoy",
                                                    "optOtraFecha",
                                                    "dtpFecha",
                                                    "oGroupBox2",
                                                    "optTodos",
                                                    "optSindicalizados",
                                                    "optConfianza",
                                                    "oGroupBox58",
                                                    "optSueldoPasivo",
                                                    "optIntegralPasivo",
                                                    "optLaboralPasivo",
                                                    "oGroupBox59",
                                                    "optConsiderarP",
                                                    "optNoConsiderarP",
                                                    "oLabel19",
                                                    "oLabel20",
                                                    "oLabel21",
                                                    "oGroupBox17",
                                                    "opt304",
                                                    "opt30",
                                                    "oGroupBox60",
                                                    "optIndemnizacionSi",
                                                    "optIndemnizacionNo",
                                                    "oGroupBox18",
                                                    "oLabel41",
                                                    "optConsiderar",
                                                    "optNoConsiderar",
                                                    "btnImprimirPasivo",
                                                    "btnPasivoCC",
                                                    "btnExcel"}));
    }

    void controls_data()
    {
        // Each row names one control and gives its kind as PageInspect reports it, its parent's
        // object name, its caption and its geometry within that parent. The row lambda defaults
        // checked to false and enabled to true.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        const auto row = [](const char *name, const char *kind, const char *parent,
                            const char *caption, QRect bounds, bool checked = false,
                            bool enabled = true) {
            // Captions are read with fromUtf8 because several contain accented letters, while
            // names, kinds and parents are plain Latin-1.
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << QString::fromUtf8(caption)
                                << bounds << checked << enabled;
        };
        row("oLabel23", "TLabel", "TFldPasivo",
            "El pasivo laboral es la deuda implícita acumulada por cada trabajador en caso que la "
            "empresa tuviera que despedirle en un determinado momento.",
            QRect(44, 28, 645, 27));
        row("oGroupBox1", "TGroupBox", "TFldPasivo", "Fecha de Calculo", QRect(44, 64, 306, 114));
        // In the date group only optHoy starts checked, and dtpFecha starts disabled, which
        // matches the first row of picker_data.
        row("optHoy", "TRadio", "oGroupBox1", "Calcular a la fecha de hoy", QRect(80, 28, 182, 18),
            true);
        row("optOtraFecha", "TRadio", "oGroupBox1", "Calcular con otra fecha",
            QRect(80, 54, 138, 18));
        row("dtpFecha", "TDatePicker", "oGroupBox1", "", QRect(100, 74, 106, 20), false, false);
        row("oGroupBox2", "TGroupBox", "TFldPasivo", "Empleados", QRect(44, 184, 142, 98));
        row("optTodos", "TRadio", "oGroupBox2", "Todos", QRect(16, 24, 102, 18), true);
        row("optSindicalizados", "TRadio", "oGroupBox2", "Sindicalizados", QRect(16, 44, 106, 18));
        row("optConfianza", "TRadio", "oGroupBox2", "Confianza", QRect(16, 64, 98, 18));
        row("oGroupBox58", "TGroupBox", "TFldPasivo",
            "Considerar para el cálculo:", QRect(192, 184, 158, 98));
        row("optSueldoPasivo", "TRadio", "oGroupBox58", "Ultimo Sueldo", QRect(24, 24, 90, 18),
            true);
        row("optIntegralPasivo", "TRadio", "oGroupBox58", "Ultimo Integrado",
            QRect(24, 44, 110, 18));
        row("optLaboralPasivo", "TRadio", "oGroupBox58", "Ultimo Laboral", QRect(24, 64, 110, 18));
        row("oGroupBox59", "TGroupBox", "TFldPasivo", "Prima de Antigüedad",
            QRect(44, 292, 306, 166));
        row("optConsiderarP", "TRadio", "oGroupBox59", "Considerar Prima de Antigüedad",
            QRect(12, 28, 198, 18), true);
        row("optNoConsiderarP", "TRadio", "oGroupBox59", "No Considerar Prima de Antigüedad",
            QRect(12, 48, 206, 18));
        row("oLabel19", "TLabel", "oGroupBox59",
            "La Prima de Antigüedad se calcula en base a lo establecido", QRect(8, 88, 283, 14));
        row("oLabel20", "TLabel", "oGroupBox59", "en el Articulo 162 de la Ley Federal del Trabajo",
            QRect(8, 100, 223, 14));
        row("oLabel21", "TLabel", "oGroupBox59",
            "El monto del salario se calcula conforme a lo dispuesto", QRect(8, 116, 258, 14));
        row("oGroupBox17", "TGroupBox", "TFldPasivo",
            "Considerar mes de:", QRect(356, 64, 146, 70));
        row("opt304", "TRadio", "oGroupBox17", "30.4 días", QRect(44, 24, 90, 18), true);
        row("opt30", "TRadio", "oGroupBox17", "30 días", QRect(44, 44, 74, 18));
        row("oGroupBox60", "TGroupBox", "TFldPasivo",
            "Pagar Indemnización:", QRect(560, 64, 138, 70));
        row("optIndemnizacionSi", "TRadio", "oGroupBox60", "Si", QRect(44, 24, 90, 18), true);
        row("optIndemnizacionNo", "TRadio", "oGroupBox60", "No", QRect(44, 44, 90, 18));
        row("oGroupBox18", "TGroupBox", "TFldPasivo", "20 Días por año", QRect(356, 136, 342, 322));
        row("optConsiderar", "TRadio", "oGroupBox18", "Considerar", QRect(33, 20, 90, 18), true);
        row("optNoConsiderar", "TRadio", "oGroupBox18", "No Considerar", QRect(152, 20, 90, 18));
        row("btnImprimirPasivo", "TBtnBmp", "TFldPasivo", "Imprimir Reporte",
            QRect(44, 472, 158, 42));
        row("btnPasivoCC", "TBtnBmp", "TFldPasivo", "Imprimir Por Centro de Costos",
            QRect(256, 472, 234, 42));
        row("btnExcel", "TBtnBmp", "TFldPasivo", "Imprimir en Excel", QRect(540, 472, 158, 42));
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        // checked is compared as "is a button and is checked", so rows for labels, group boxes and
        // the picker must say false. Bounds are compared unscaled because initTestCase set the
        // scale to 1.0.
        auto *w = m_page->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(PageInspect::caption(w), caption);
        QCOMPARE(w->geometry(), bounds);
        auto *button = qobject_cast<QAbstractButton *>(w);
        QCOMPARE(button && button->isChecked(), checked);
        QCOMPARE(w->isEnabled(), enabled);
    }

    void details()
    {
        // The picker is expected to open on 1 June 2023 in this test, where no clock has been set.
        QCOMPARE(control<DatePicker>("dtpFecha")->date(), QDate(2023, 6, 1));
        // oLabel41's text keeps its carriage-return line-feed pairs exactly as they stand, and
        // both long labels must wrap.
        QCOMPARE(control<QLabel>("oLabel41")->text(),
                 QStringLiteral(
                     "Articulo 49 de la Ley Federal del Trabajo.-\r\n"
                     "El Patrón quedará eximido de la obligación de reinstalar al trabajador, "
                     "mediante el pago de las indemnizaciones que se determinan en el articulo 50 "
                     "en los casos siguientes:\r\n\r\n"
                     "I. Cuando se trate de trabajadores que tengan un antigüedad menor de un "
                     "año;\r\n\r\n"
                     "II. Si comprueba ante la Junta de Conciliación y Arbitraje, que el "
                     "trabajador, por razón del trabajo que desempeña o por las características de "
                     "sus labores, está en contacto directo y permanente con él y la Junta estima, "
                     "tomando en consideración las circunstancias del caso, que no es posible el "
                     "desarrollo normal de la relación de trabajo;\r\n\r\n"
                     "III. En los casos de trabajadores de confianza;\r\n\r\n"
                     "IV. En el servicio doméstico; \r\n\r\n"
                     "V. Cuando se trate de trabajadores eventuales."));
        QVERIFY(control<QLabel>("oLabel41")->wordWrap());
        QVERIFY(control<QLabel>("oLabel23")->wordWrap());
        // btnExcel has an empty tooltip while the two print buttons carry theirs. All three still
        // need an icon, and QVERIFY2 names whichever one lacks it.
        QCOMPARE(control("btnImprimirPasivo")->toolTip(),
                 QStringLiteral("Imprime el pasivo laboral ordenado por codigo de empleado."));
        QCOMPARE(control("btnPasivoCC")->toolTip(),
                 QStringLiteral("Imprime el pasivo laboral agrupado por centros de costos."));
        QCOMPARE(control("btnExcel")->toolTip(), QString());
        for (const char *name : {"btnImprimirPasivo", "btnPasivoCC", "btnExcel"})
            QVERIFY2(!control<QPushButton>(name)->icon().isNull(), name);
    }

    // Usable exactly while the user has chosen "Calcular con otra fecha".
    void picker_data()
    {
        // Each row lists the actions taken after the page opens and whether the date picker should
        // then be enabled.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("as the page opens") << QStringList{} << false;
        QTest::newRow("another date") << QStringList{"click:optOtraFecha"} << true;
        QTest::newRow("another date, then today again")
            << QStringList{"click:optOtraFecha", "click:optHoy"} << false;
        // Clicking optHoy while it is already checked leaves the picker disabled as well.
        QTest::newRow("today clicked while chosen") << QStringList{"click:optHoy"} << false;
        // Checking optOtraFecha from code leaves the picker disabled. In the next row, checking
        // optHoy from code after a user's click on optOtraFecha leaves it enabled. Only user
        // clicks move the picker's state.
        QTest::newRow("checked from the program: no handler runs")
            << QStringList{"code:optOtraFecha"} << false;
        QTest::newRow("today from the program after the user's choice")
            << QStringList{"click:optOtraFecha", "code:optHoy"} << true;
    }
    void picker()
    {
        QFETCH(QStringList, actions);
        QFETCH(bool, enabled);
        act(actions);
        QCOMPARE(control("dtpFecha")->isEnabled(), enabled);
    }

    // What the handlers read: the controls as they stand at the press.
    void parametros_data()
    {
        // Rows give the actions, a date to set afterwards (an invalid date leaves the picker
        // alone) and the parameters parametros() should return.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<P>("expected");
        // with starts from a default P, which equals the page as it opens, and changes only the
        // fields a row names.
        const auto with = [](const std::function<void(P &)> &change) {
            P p;
            change(p);
            return p;
        };
        QTest::newRow("as the page opens") << QStringList{} << QDate() << P();
        QTest::newRow("another date")
            << QStringList{"click:optOtraFecha"} << QDate(2024, 6, 20) << with([](P &p) {
                   p.fecha = P::Fecha::Otra;
                   p.otraFecha = QDate(2024, 6, 20);
               });
        // The date is set after both clicks, so it reaches the picker while the picker is
        // disabled. parametros still copies it into otraFecha, but fecha keeps its default.
        QTest::newRow("a date picked, then today: the date stays but counts no more")
            << QStringList{"click:optOtraFecha", "click:optHoy"} << QDate(2024, 6, 20)
            << with([](P &p) { p.otraFecha = QDate(2024, 6, 20); });
        QTest::newRow("unionised")
            << QStringList{"click:optSindicalizados"} << QDate()
            << with([](P &p) { p.empleados = P::Empleados::Sindicalizados; });
        QTest::newRow("trusted staff") << QStringList{"click:optConfianza"} << QDate()
                                       << with([](P &p) { p.empleados = P::Empleados::Confianza; });
        QTest::newRow("last integrated salary")
            << QStringList{"click:optIntegralPasivo"} << QDate()
            << with([](P &p) { p.salario = P::Salario::Integrado; });
        QTest::newRow("last labour salary") << QStringList{"click:optLaboralPasivo"} << QDate()
                                            << with([](P &p) { p.salario = P::Salario::Laboral; });
        // Clicking the "No" radio of prima, 20 days and indemnización turns each matching bool
        // false, and opt30 turns mes304 false.
        QTest::newRow("every part left out, months of 30 days")
            << QStringList{"click:optNoConsiderarP", "click:optNoConsiderar",
                           "click:optIndemnizacionNo", "click:opt30"}
            << QDate() << with([](P &p) {
                   p.primaAntiguedad = false;
                   p.veinteDias = false;
                   p.indemnizacion = false;
                   p.mes304 = false;
               });
        // Leaving prima and the 30.4-day month out and then putting them back gives the default
        // parameters again, so only each group's current choice is read.
        QTest::newRow("and back in")
            << QStringList{"click:optNoConsiderarP", "click:optConsiderarP", "click:opt30",
                           "click:opt304"}
            << QDate() << P();
    }
    void parametros()
    {
        QFETCH(QStringList, actions);
        QFETCH(QDate, date);
        QFETCH(P, expected);
        act(actions);
        // setDate runs after act, so the row's date is what the picker holds when parametros is
        // read.
        if (date.isValid())
            control<DatePicker>("dtpFecha")->setDate(date);
        QCOMPARE(m_page->parametros(), expected);
    }

    // Each button reaches its action with what the controls say.
    void buttons_data()
    {
        // Each row gives the actions, an optional date, the button to press, the last statement
        // the session should receive, the one file shown and the one message expected, with an
        // empty string meaning none. An empty statement stands for the operating-month check
        // query, with no procedure call after it.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        // With the clock at 10 July 2024 and every control at its default, the call carries key
        // 4471, date 20240710, '0' for all employees, three 'S' flags and '30.4' for the month.
        QTest::newRow("Imprimir Reporte as the page opens")
            << QStringList{} << QDate() << "btnImprimirPasivo"
            << "exec GetPasivoLaboralCorporate '4471','20240710','0','S','S','S','30.4','1',1,'F'"
            << "pasivoLaboral.fr3"
            << "";
        // With every choice changed, the date becomes 20240702 from the picker, Sindicalizados
        // gives '2' in the employee field, the three flags become 'N' and the month becomes '30'.
        QTest::newRow("Imprimir Por Centro de Costos on another date, every control changed")
            << QStringList{"click:optOtraFecha",
                           "click:optSindicalizados",
                           "click:optLaboralPasivo",
                           "click:optNoConsiderarP",
                           "click:optNoConsiderar",
                           "click:optIndemnizacionNo",
                           "click:opt30"}
            << QDate(2024, 7, 2) << "btnPasivoCC"
            << "exec GetPasivoLaboralCorporate '4471','20240702','2','N','N','N','30','4',2,'A'"
            << "pasivoLaboralxCC.fr3"
            << "";
        // Confianza gives '1' in the employee field. The Excel output is reached through the
        // shell, which records pasivoLaboral.xls as opened.
        QTest::newRow("Imprimir en Excel, trusted staff")
            << QStringList{"click:optConfianza"} << QDate() << "btnExcel"
            << "exec GetPasivoLaboralCorporate '4471','20240710','1','S','S','S','30.4','1',1,'F'"
            << "pasivoLaboral.xls"
            << "";
        // 20 May 2024 comes before company 1's operating month, 6 of 2024, so the page shows the
        // message listing both chosen companies and makes no procedure call. The last statement is
        // then the check itself, with @Fecha 20240520 and key 4471.
        QTest::newRow("a date before company 1's operating month")
            << QStringList{"click:optOtraFecha"} << QDate(2024, 5, 20) << "btnImprimirPasivo"
            << ""
            << ""
            << "La fecha seleccionada debe ser mayor o igual al ejercicio y mes de operación "
               "vigentes.\r\rEmpresa:         1 Mes operación: 6 Ejercicio: 2024\rEmpresa:         "
               "3 Mes operación: 5 Ejercicio: 2024\r";
    }
    void buttons()
    {
        QFETCH(QStringList, actions);
        QFETCH(QDate, date);
        QFETCH(QString, button);
        QFETCH(QString, statement);
        QFETCH(QString, output);
        QFETCH(QString, message);
        // The fixed clock at noon on 10 July 2024 makes "today" the 20240710 seen in the
        // statements.
        Platform::setClock([] { return QDateTime(QDate(2024, 7, 10), QTime(12, 0)); });
        // The session chooses key 4471 with companies 1 and 3, which are the llave and the
        // companies the statements and the message show.
        const auto session = pasivoSession();
        QVERIFY(session->choose(4471, {1, 3}));
        // Messages, report previews and files opened by the shell are recorded instead of shown,
        // each for the length of this row.
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        Platform::RecordingShell shell;
        Platform::setShell(&shell);

        act(actions);
        if (date.isValid())
            control<DatePicker>("dtpFecha")->setDate(date);
        // The row's button gets a real mouse click at its centre.
        QTest::mouseClick(control(button.toLatin1().constData()), Qt::LeftButton);

        // Shell and clock are removed before the comparisons, because a failing QCOMPARE returns
        // from the test and would otherwise leave them installed for the next row.
        Platform::setShell(nullptr);
        Platform::setClock({});
        // Only the last statement sent is compared, and an empty list compares as an empty string.
        const QStringList sent = session->takeStatements();
        QCOMPARE(sent.isEmpty() ? QString() : sent.last(),
                 statement.isEmpty() ? QStringLiteral("Declare @Fecha datetime = '20240520' "
                                                      "select a.empresa,a.mes_operacion, "
                                                      "MONTH(@Fecha) as MesFecha, a.ayo_operacion, "
                                                      "Year(@Fecha) as AyoFecha, case when "
                                                      "year(@Fecha)=a.ayo_operacion and "
                                                      "MONTH(@Fecha)>=a.mes_operacion then 'S'  "
                                                      "when year(@Fecha)>a.ayo_operacion then 'S' "
                                                      "else 'N' end as Aplica from dbo.empresas as "
                                                      "a  inner join dbo.tmpAccesoQuelvaro as b on "
                                                      "b.empresa=a.empresa where b.llave= 4471")
                                     : statement);
        QCOMPARE(recorder.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(recorder.last().text, message);
        // Report previews and files opened through the shell are gathered by file name alone, so a
        // row's one expected output may come from either path.
        QStringList shown;
        for (const auto &p : presenter.previews)
            shown.append(QFileInfo(p.fileName).fileName());
        for (const QUrl &url : shell.opened)
            shown.append(QFileInfo(url.toLocalFile()).fileName());
        QCOMPARE(shown, output.isEmpty() ? QStringList() : QStringList{output});
    }
};

QTEST_MAIN(TestTFldPasivo)
#include "tst_tfldpasivo.moc"

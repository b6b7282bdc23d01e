// The IMSS excess page, offscreen at scale 1: every control with its caption,
// bounds and first state, the main window opening it by name, the pickers read
// into the parameters, and "Imprimir" reaching its action on the demo database.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "app/TFrmMainMaster.h"
#include "core/Messages.h"
#include "folders/excedentes/TFldExcedentesIMSS.h"
#include "output/report/ReportPresenter.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Collects the object names of all descendants, depth first with each parent before its children.
// It skips unnamed widgets and Qt's own children whose names start with "qt_". This way
// creationOrder sees only the page's controls, in the order they were added.
QStringList controlNames(QWidget *page)
{
    QStringList names;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            names.append(name);
    }
    return names;
}

// A bare main window: one tab widget is both its central widget and its folder control, and
// openedByName then inspects it through oFolder().
class MainWindow : public TFrmMainMaster
{
public:
    MainWindow()
    {
        auto *tabs = new QTabWidget(this);
        setCentralWidget(tabs);
        setFolderControl(tabs);
    }
};

} // namespace

// initTestCase registers the page once. Before each test, init builds a new page from that
// registration on its own tab widget, and cleanup destroys that widget, so no test sees another's
// page.
class TestTFldExcedentesIMSS : public QObject
{
    Q_OBJECT

    QTabWidget *m_tabs = nullptr;
    // Set by init for each test and cleared in cleanup.
    TFldExcedentesIMSS *m_page = nullptr;

    // Searches all descendants of the page. It returns null when no object has that name or the
    // object is not a T, so callers that dereference at once rely on the control existing.
    template <typename T = QWidget> T *control(const char *name)
    {
        return m_page->findChild<T *>(QString::fromLatin1(name));
    }

private slots:
    // Runs once before all tests. Scale 1.0 makes the bounds in controls_data exact pixels.
    // Forgetting the name before registering lets init find this registration even if one already
    // existed.
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        FolderRegistry::olvida(QStringLiteral("ExcedentesIMSS"));
        registraCarpetaExcedentesIMSS();
    }

    void init()
    {
        m_tabs = new QTabWidget;
        m_tabs->resize(786, 520);
        const FolderRegistry::Factory factory =
            FolderRegistry::busca(QStringLiteral("ExcedentesIMSS"));
        QVERIFY(bool(factory));
        // qobject_cast gives null when the factory builds another page type, which the next check
        // reports.
        m_page = qobject_cast<TFldExcedentesIMSS *>(factory());
        QVERIFY(m_page);
        m_page->New(m_tabs);
        m_tabs->show();
        // Waits for the expose so that layout and show events have run before any control is
        // measured.
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }
    void cleanup()
    {
        // m_page is cleared along with the tab widget because the page was placed on it.
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    // "ExcedentesIMSS" and then "excedentesimss" must return the same page and leave one tab. So
    // the name is matched regardless of case, and an open page is reused instead of opened twice.
    void openedByName()
    {
        MainWindow window;
        TFormFolder *first = window.OpenFolderPage(QStringLiteral("ExcedentesIMSS"));
        QVERIFY(qobject_cast<TFldExcedentesIMSS *>(first));
        QCOMPARE(window.OpenFolderPage(QStringLiteral("excedentesimss")), first);
        QCOMPARE(window.oFolder()->count(), 1);
        QCOMPARE(window.oFolder()->tabText(0), QStringLiteral("Excedentes del IMSS"));
    }

    void creationOrder()
    {
        // Parents precede children: grpPeriodos and its four controls sit between the note label
        // and the button, all inside oGroupBox2.
        QCOMPARE(controlNames(m_page),
                 QStringList({"oGroupBox2", "oLabel92", "grpPeriodos", "oLabel89", "dtpExDe",
                              "oLabel91", "dtpExA", "btnTodosExcedentes"}));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        // The caption uses fromUtf8 because the note contains "liquidación".
        const auto row = [](const char *name, const char *kind, const char *parent,
                            const char *caption, QRect bounds) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << QString::fromUtf8(caption)
                                << bounds;
        };
        row("oGroupBox2", "TGroupBox", "TFldExcedentesIMSS", "", QRect(4, 4, 742, 466));
        row("oLabel92", "TLabel", "oGroupBox2",
            "Recuerde que debe tener generada la liquidación para generar este reporte.",
            QRect(196, 96, 360, 14));
        row("grpPeriodos", "TGroupBox", "oGroupBox2", "Fechas", QRect(288, 152, 170, 114));
        row("oLabel89", "TLabel", "grpPeriodos", "De", QRect(32, 36, 15, 14));
        row("dtpExDe", "TDatePicker", "grpPeriodos", "", QRect(60, 32, 90, 20));
        row("oLabel91", "TLabel", "grpPeriodos", "A", QRect(32, 76, 8, 14));
        row("dtpExA", "TDatePicker", "grpPeriodos", "", QRect(60, 72, 90, 20));
        row("btnTodosExcedentes", "TBtnBmp", "oGroupBox2", "Imprimir", QRect(288, 312, 170, 38));
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        // geometry() is relative to the direct parent named in the row, not to the page.
        auto *w = m_page->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(PageInspect::caption(w), caption);
        QCOMPARE(w->geometry(), bounds);
        QVERIFY(w->isEnabled());
    }

    // Both pickers open on the fixed date 24 October 2012, and parametros() then equals a
    // default-constructed ParametrosExcedentesIMSS.
    void firstState()
    {
        QCOMPARE(control<DatePicker>("dtpExDe")->date(), QDate(2012, 10, 24));
        QCOMPARE(control<DatePicker>("dtpExA")->date(), QDate(2012, 10, 24));
        QVERIFY(!control<QPushButton>("btnTodosExcedentes")->icon().isNull());
        QCOMPARE(m_page->parametros(), ParametrosExcedentesIMSS());
    }

    // What the pickers say when the button is pressed reaches the database,
    // in the order entered; two years are refused before anything is asked.
    void imprimir_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("a");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // The statement passes 4403 and then both dates as 'yyyyMMdd'. The two spaces after the
        // procedure name belong to the exact text compared.
        QTest::newRow("May 2024")
            << QDate(2024, 5, 1) << QDate(2024, 5, 31)
            << QStringList{"exec CalcularExcedentesImss  4403,'20240501','20240531'"}
            << "excedentesIMSS.fr3"
            << "";
        // The statement has the same form, but this period previews noExcedentesIMSS.fr3 instead.
        QTest::newRow("March 2021, before any settlement")
            << QDate(2021, 3, 1) << QDate(2021, 3, 31)
            << QStringList{"exec CalcularExcedentesImss  4403,'20210301','20210331'"}
            << "noExcedentesIMSS.fr3"
            << "";
        // 2023-12-01 to 2024-01-31 spans two years, so the row expects no statement, no preview
        // and only this message.
        QTest::newRow("December to January")
            << QDate(2023, 12, 1) << QDate(2024, 1, 31) << QStringList() << ""
            << "El rango de fechas no puede pertenecer a años distintos.";
    }
    void imprimir()
    {
        QFETCH(QDate, de);
        QFETCH(QDate, a);
        QFETCH(QStringList, sent);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        TestSession session;
        session.installTemplates({"excedentesIMSS.fr3", "noExcedentesIMSS.fr3"});
        // 4403 is the number that then opens the statement's arguments.
        QVERIFY(session.choose(4403, {3}));
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);

        control<DatePicker>("dtpExDe")->setDate(de);
        control<DatePicker>("dtpExA")->setDate(a);
        // The parameters follow the pickers as soon as the dates are set, before any press.
        QCOMPARE(m_page->parametros().de, de);
        QCOMPARE(m_page->parametros().a, a);
        QTest::mouseClick(control("btnTodosExcedentes"), Qt::LeftButton);

        QCOMPARE(session.takeStatements(), sent);
        // One message for the refused range, none for the others.
        QCOMPARE(recorder.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(recorder.last().text, message);
        // Only the file name is compared, since the directory depends on where the session
        // installed the templates.
        QStringList templates;
        for (const auto &p : presenter.previews)
            templates.append(QFileInfo(p.fileName).fileName());
        QCOMPARE(templates, shown.isEmpty() ? QStringList() : QStringList{shown});
    }
};

QTEST_MAIN(TestTFldExcedentesIMSS)
#include "tst_tfldexcedentesimss.moc"

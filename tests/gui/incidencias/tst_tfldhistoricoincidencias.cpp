// The incident history page, offscreen on the demo database: every control
// with its caption, bounds and first state, the grid's columns, the lists
// filled once as the page opens, the boxes read over the lists, and each
// button reaching its action: the screen list with "Consulta Terminada." only
// after a query that ran, and the report.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "app/TFrmMainMaster.h"
#include "core/Messages.h"
#include "folders/incidencias/Incidencias.h"
#include "folders/incidencias/TFldHistoricoIncidencias.h"
#include "output/report/ReportPresenter.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using P = ParametrosIncidencias;

// Collects the objectName of each descendant whose parent widget is the page itself or a
// QGroupBox. Unnamed widgets and Qt's own "qt_" children are skipped. So are the inner widgets of
// the grid, because their parent is the grid and not a group box. findChildren walks depth-first,
// so each group box is listed before its own controls; creationOrder relies on that order.
QStringList controlNames(QWidget *page)
{
    QStringList names;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && w->parentWidget() &&
            (w->parentWidget() == page || qobject_cast<QGroupBox *>(w->parentWidget())))
            names.append(name);
    }
    return names;
}

// Flattens each recorded message to "Info|title|text" or "Other|title|text". Any kind other than
// Info collapses to "Other", and the text is cut to its first 40 characters before the comparison.
QStringList messages(const MessageRecorder &recorder)
{
    QStringList list;
    for (const MessageRecorder::Entry &e : recorder.entries())
        list.append((e.kind == MsgKind::Info ? QStringLiteral("Info|") : QStringLiteral("Other|")) +
                    e.title + QLatin1Char('|') + e.text.left(40));
    return list;
}

// A main window with nothing but its tab strip.
class MainWindow : public TFrmMainMaster
{
public:
    // The one tab widget is both the central widget and the folder control, so pages opened
    // through OpenFolderPage become its tabs; openedByName counts and reads them through
    // oFolder().
    MainWindow()
    {
        auto *tabs = new QTabWidget(this);
        setCentralWidget(tabs);
        setFolderControl(tabs);
    }
};

} // namespace

class TestTFldHistoricoIncidencias : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Recreated by init for every test and deleted by cleanup; the page lives under it after New.
    QTabWidget *m_tabs = nullptr;
    // Not owned here: cleanup deletes only m_tabs and then clears this pointer.
    TFldHistoricoIncidencias *m_page = nullptr;

    // Searches every descendant of the page by objectName; the result is null when no widget has
    // that name or the widget is not a T.
    template <typename T = QWidget> T *control(const char *name)
    {
        return m_page->findChild<T *>(QString::fromLatin1(name));
    }
    // A missing button fails the test with its name as the message. The press lands 6 pixels from
    // the left edge, half way down, instead of at the widget's centre.
    void click(const char *name)
    {
        auto *button = control<QAbstractButton>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

private slots:
    // Scale 1.0 keeps the pixel bounds checked in controls_data exact. The registry entry is
    // forgotten and then registered again, so this run builds pages from a fresh registration.
    // 4471 reappears as the last argument of every history query below.
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        m_session = std::make_unique<TestSession>();
        m_session->installTemplates({"listadoIncidencias.fr3"});
        QVERIFY(m_session->choose(4471, {1, 3}));
        FolderRegistry::olvida(QStringLiteral("HistoricoIncidencias"));
        registraCarpetaHistoricoIncidencias();
    }
    void cleanupTestCase() { m_session.reset(); }

    // Each test gets a fresh 770x582 tab widget and a new page from the registered factory.
    // Pending statements are taken before New, so abre sees only what opening the page sent.
    void init()
    {
        m_tabs = new QTabWidget;
        m_tabs->resize(770, 582);
        const FolderRegistry::Factory factory =
            FolderRegistry::busca(QStringLiteral("HISTORICOINCIDENCIAS"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldHistoricoIncidencias *>(factory());
        QVERIFY(m_page);
        m_session->takeStatements();
        m_page->New(m_tabs);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }
    void cleanup()
    {
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    // The tab, and the lists as the page opens: the concepts, then the years.
    void abre()
    {
        // The tab caption keeps its trailing "\r\n".
        QCOMPARE(m_tabs->tabText(0), QStringLiteral("Historico de Incidencias\r\n"));
        // Opening runs exactly two statements, concepts first and then years, and nothing more.
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{"exec QuelvaroGetConceptosDeIncidencias ",
                              "exec QuelvaroGetOperationYears "}));
        auto *years = control<QComboBox>("cmbYearIncidencias");
        auto *conceptos = control<QComboBox>("cmbConcIncidencias");
        QCOMPARE(years->count(), 3);
        QCOMPARE(conceptos->count(), 5);
        QVERIFY(!years->isEditable());
        QVERIFY(!conceptos->isEditable());
        // The parameters are the combos' current items with their padding kept, " 2024" and "
        // 30". Every other field of P stays at its default.
        P p;
        p.ayo = QStringLiteral(" 2024");
        p.concepto = QStringLiteral("   30");
        QCOMPARE(m_page->parametros(), p);
    }

    // The main window opens the page by its name, once; closed, it comes back anew.
    void openedByName()
    {
        // The name lookup ignores case: the second open, in capitals, returns the same page and
        // adds no tab.
        MainWindow window;
        TFormFolder *first = window.OpenFolderPage(QStringLiteral("HistoricoIncidencias"));
        QVERIFY(qobject_cast<TFldHistoricoIncidencias *>(first));
        QCOMPARE(window.OpenFolderPage(QStringLiteral("HISTORICOINCIDENCIAS")), first);
        QCOMPARE(window.oFolder()->count(), 1);
        QCOMPARE(window.oFolder()->tabText(0), QStringLiteral("Historico de Incidencias\r\n"));
        // After the only tab closes, opening by name again yields a page of the same class.
        window.CloseTab(0);
        QCOMPARE(window.oFolder()->count(), 0);
        QVERIFY(qobject_cast<TFldHistoricoIncidencias *>(
            window.OpenFolderPage(QStringLiteral("HistoricoIncidencias"))));
    }

    void creationOrder()
    {
        // The names in the order the walk in controlNames finds them: group box, its controls,
        // next group box, the grid, then the print button.
        QCOMPARE(controlNames(m_page),
                 QStringList({"oGroupBox1", "oLabel37", "oLabel38", "cmbYearIncidencias",
                              "chkTodosYears", "cmbConcIncidencias", "chkTodosConceptos",
                              "btnFiltrarInc", "oGroupBox2", "arrayIncidencias", "btnImprimir"}));
    }

    // One row per control: its kind as PageInspect reports it, its parent's objectName, its
    // caption and its geometry at scale 1.0.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        const auto row = [](const char *name, const char *kind, const char *parent,
                            const char *caption, QRect bounds) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << QString::fromUtf8(caption)
                                << bounds;
        };
        const char *page = "TFldHistoricoIncidencias";
        row("oGroupBox1", "TGroupBox", page, "", QRect(4, 4, 742, 58));
        row("oLabel37", "TLabel", "oGroupBox1", "Concepto", QRect(116, 36, 47, 14));
        row("oLabel38", "TLabel", "oGroupBox1", "Año", QRect(116, 13, 20, 14));
        row("cmbYearIncidencias", "TComboBox", "oGroupBox1", "", QRect(176, 8, 102, 21));
        row("chkTodosYears", "TCheckBox", "oGroupBox1", "Todos los años", QRect(296, 12, 130, 18));
        row("cmbConcIncidencias", "TComboBox", "oGroupBox1", "", QRect(176, 32, 102, 21));
        row("chkTodosConceptos", "TCheckBox", "oGroupBox1", "Todas las Incidencias",
            QRect(296, 36, 202, 18));
        row("btnFiltrarInc", "TBtnBmp", "oGroupBox1", "Consultar Datos", QRect(548, 12, 138, 41));
        row("oGroupBox2", "TGroupBox", page, "", QRect(4, 64, 742, 434));
        row("arrayIncidencias", "TArrayBrowse", "oGroupBox2", "", QRect(8, 8, 722, 418));
        row("btnImprimir", "TBtnBmp", page, "Imprimir Reporte", QRect(308, 504, 154, 33));
    }
    // Besides kind, parent, caption and bounds, no button may start checked and every control must
    // start enabled.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        auto *w = m_page->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(PageInspect::caption(w), caption);
        QCOMPARE(w->geometry(), bounds);
        auto *button = qobject_cast<QAbstractButton *>(w);
        QVERIFY(!button || !button->isChecked());
        QVERIFY(w->isEnabled());
    }

    // The grid's headings, and the search button's picture.
    void details()
    {
        // The grid shows a record selector and a filter bar, but clicking a heading must not sort
        // it.
        auto *grid = control<ArrayBrowse>("arrayIncidencias");
        QVERIFY(grid->hasRecordSelector());
        QVERIFY(grid->isFilterBarVisible());
        QVERIFY(!grid->view()->isSortingEnabled());
        QStringList headings;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headings << grid->model()->headerData(c, Qt::Horizontal).toString();
        // The eleven headings must appear in exactly this order.
        QCOMPARE(headings, (QStringList{"Empresa", "Nombre Empresa", "Código", "Nombre", "Mes",
                                        "Periodo", "Año Operación", "Fecha Inicio",
                                        "Numero Concepto", "Concepto", "Justificar"}));
        // The "buscar2" picture must exist among the resources and the search button must carry a
        // non-null icon.
        QVERIFY(FormKit::hasPicture(QStringLiteral("buscar2")));
        QVERIFY(!control<QPushButton>("btnFiltrarInc")->icon().isNull());
    }

    // "Consultar Datos" with what the user ticked and chose: the boxes over the
    // lists, the items sent as they are; "Consulta Terminada." after the query.
    void consultar_data()
    {
        // Worked rows. Untouched combos give "   30" and " 2024", sent as "   30, 2024". Both
        // boxes ticked send "0,0" whatever is chosen. With only the years ticked, concept index 4
        // sends its item "  111" followed by ",0". A ticked box replaces its value with 0, without
        // the leading space the year item carries.
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<int>("concepto");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("filas");
        QTest::newRow("as the page opens")
            << QStringList{} << 0 << " exec QuelvaroGetHistoricoIncidencias    30, 2024, 4471"
            << true;
        QTest::newRow("both boxes ticked")
            << QStringList{"chkTodosYears", "chkTodosConceptos"} << 4
            << " exec QuelvaroGetHistoricoIncidencias 0,0, 4471" << true;
        QTest::newRow("every year of one concept")
            << QStringList{"chkTodosYears"} << 4
            << " exec QuelvaroGetHistoricoIncidencias   111,0, 4471" << true;
    }
    // Ticks are clicked before the concept index is set, and earlier statements are discarded.
    // That way only the query from "Consultar Datos" is compared.
    void consultar()
    {
        QFETCH(QStringList, ticks);
        QFETCH(int, concepto);
        QFETCH(QString, statement);
        QFETCH(bool, filas);
        for (const QString &name : ticks)
            click(name.toLatin1().constData());
        control<QComboBox>("cmbConcIncidencias")->setCurrentIndex(concepto);
        ScopedMessageRecorder recorder;
        m_session->takeStatements();

        click("btnFiltrarInc");

        QCOMPARE(m_session->takeStatements(), QStringList{statement});
        // Exactly one message, the Info box titled "Quelvaro", follows a query that ran.
        QCOMPARE(messages(recorder), QStringList{"Info|Quelvaro|Consulta Terminada."});
        QCOMPARE(control<ArrayBrowse>("arrayIncidencias")->rowCount() > 0, filas);
    }

    // A query the database refused empties the list and shows its error box only.
    void consultaFallida()
    {
        // One row is seeded first, so emptying the grid is visible.
        auto *grid = control<ArrayBrowse>("arrayIncidencias");
        grid->setRows({Row{1, QStringLiteral("antes")}});
        // Renaming the table through storedValue makes the page's query fail; the rename itself
        // yields an empty QVariant.
        QCOMPARE(m_session->storedValue(
                     QStringLiteral("alter table incidencias rename to incidencias_fuera")),
                 QVariant());
        ScopedMessageRecorder recorder;
        click("btnFiltrarInc");
        // The table gets its name back right after the click, so later tests query it normally.
        QCOMPARE(m_session->storedValue(
                     QStringLiteral("alter table incidencias_fuera rename to incidencias")),
                 QVariant());
        // The only message is the data-controls error box; "Consulta Terminada." must not follow
        // it.
        QCOMPARE(recorder.entries().size(), 1);
        QCOMPARE(recorder.entries().first().title, QStringLiteral("Xailer: DataControls error"));
        QCOMPARE(grid->rowCount(), 0);
    }

    // "Imprimir Reporte" reaches its action with the controls' values.
    void imprimir()
    {
        // With the years ticked and concept index 2, printing sends "  109,0", the same form of
        // query as "Consultar Datos".
        click("chkTodosYears");
        control<QComboBox>("cmbConcIncidencias")->setCurrentIndex(2);
        ScopedMessageRecorder recorder;
        // Previews requested while scoped is alive are recorded in presenter and checked below.
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        m_session->takeStatements();

        click("btnImprimir");

        QCOMPARE(m_session->takeStatements(),
                 QStringList{" exec QuelvaroGetHistoricoIncidencias   109,0, 4471"});
        // Printing shows no message, unlike "Consultar Datos".
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.previews.size(), 1);
        // Exactly one preview, of the template installed in initTestCase.
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(),
                 QStringLiteral("listadoIncidencias.fr3"));
    }
};

QTEST_MAIN(TestTFldHistoricoIncidencias)
#include "tst_tfldhistoricoincidencias.moc"

// The IMSS movement history page, offscreen at scale 1, on the demo database
// with the three companies chosen: every control with its caption, bounds and
// first state, the grid's columns, the statements each user action sends (one
// reload per change of a list or of the salary-changes box, the box hidden and
// unticked before the flag is read), dates that wait for "Consultar Datos",
// the report, and "Archivo SAT" through its hook.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "app/TFrmMainMaster.h"
#include "core/Messages.h"
#include "folders/movimientosimss/TFldHistoricoMovimientosIMSS.h"
#include "folders/sat/TarchivoSAT.h"
#include "output/report/ReportPresenter.h"
#include "ui/ArrayBrowse.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Lists named descendants in the order findChildren returns them: depth-first, each child before
// its own children, in the order the children were added. Names starting with "qt_" or "filter"
// are skipped, as are the inner widgets of a grid or a scroll area, so only the page's own
// controls remain.
QStringList controlNames(QWidget *page)
{
    QStringList names;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && w->parentWidget() &&
            !qobject_cast<ArrayBrowse *>(w->parentWidget()) &&
            !w->parentWidget()->inherits("QAbstractScrollArea") &&
            !name.startsWith(QLatin1String("filter")))
            names.append(name);
    }
    return names;
}

// A main window whose tab widget is both the central widget and the folder control, so
// OpenFolderPage has a place to add pages.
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

QString movs(const QString &args)
{
    return QStringLiteral("exec Obten_QuelvaroHistoricoMovimientos %1,4471").arg(args);
}

} // namespace

class TestTFldHistoricoMovimientosIMSS : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    QTabWidget *m_tabs = nullptr;
    TFldHistoricoMovimientosIMSS *m_page = nullptr;

    template <typename T = QWidget> T *control(const char *name)
    {
        // Names are plain ASCII, so fromLatin1 is enough.
        return m_page->findChild<T *>(QString::fromLatin1(name));
    }

    // "type:LIST:TEXT" types the first letters of an item into a closed list,
    // as a user picks it from the keyboard; "click:NAME" clicks a control.
    void act(const QStringList &actions)
    {
        // Remembers the list typed into last, so a second typing into it waits past the interval.
        QWidget *typed = nullptr;
        for (const QString &action : actions) {
            // Example: "type:cmbMovimientos:M" splits into the action, the control name and the
            // text to type.
            const QStringList parts = action.split(QLatin1Char(':'));
            auto *w = m_page->findChild<QWidget *>(parts.at(1));
            QVERIFY2(w, qPrintable(action));
            if (parts.at(0) == QLatin1String("type")) {
                // Letters typed into the same list within the keyboard
                // interval make one search ("T" then "M" would look for "TM"):
                // a user picking again pauses first.
                if (typed == w)
                    QTest::qWait(QApplication::keyboardInputInterval() + 100);
                typed = w;
                w->setFocus();
                QTest::keyClicks(w, parts.at(2));
            } else {
                // The click lands near the left edge at mid height, where a check box's indicator
                // sits. It uses the widget's own coordinates.
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
            }
        }
    }

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        // Every letter typed into a list starts a new search.
        QApplication::setKeyboardInputInterval(0);
        m_session = std::make_unique<TestSession>();
        // Any earlier registration is dropped so that busca returns the one made here.
        FolderRegistry::olvida(QStringLiteral("HistoricoMovimientosIMSS"));
        registraCarpetaHistoricoMovimientosIMSS();
    }
    void cleanupTestCase() { m_session.reset(); }

    // A fresh page for every test, opened with companies 1, 2 and 3 chosen.
    void init()
    {
        // The selection is made for every test rather than once, so each page opens on the same
        // key and companies.
        QVERIFY(m_session->choose(4471, {1, 2, 3}));
        m_tabs = new QTabWidget;
        // The size 786x600 is the one the bounds in controls_data were taken at.
        m_tabs->resize(786, 600);
        const FolderRegistry::Factory factory =
            FolderRegistry::busca(QStringLiteral("HistoricoMovimientosIMSS"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldHistoricoMovimientosIMSS *>(factory());
        QVERIFY(m_page);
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

    void openedByName()
    {
        MainWindow window;
        TFormFolder *first = window.OpenFolderPage(QStringLiteral("HistoricoMovimientosIMSS"));
        QVERIFY(qobject_cast<TFldHistoricoMovimientosIMSS *>(first));
        // Asking again, with the name in upper case, gives back the same page without adding a
        // tab. The lookup ignores case and reuses a page that is already open.
        QCOMPARE(window.OpenFolderPage(QStringLiteral("HISTORICOMOVIMIENTOSIMSS")), first);
        QCOMPARE(window.oFolder()->count(), 1);
        QCOMPARE(window.oFolder()->tabText(0), QStringLiteral("Historico de Movimientos del IMSS"));
    }

    // Opening fills the payroll types, chooses the first and loads its movements.
    void opening()
    {
        // Opening sends only the payroll types and one load with the defaults: both dates
        // 2015-10-26, every movement, no flag, payroll type 1 and every employee type.
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{"exec dbo.Obten_QuelvaroTiposNomina 4471",
                              movs("'20151026','20151026',1,0,1,1")}));
        QCOMPARE(control<QComboBox>("oCombobox1")->currentText(), QStringLiteral("01 Semanal"));
        // The parameters equal default-constructed ones apart from tipoNomina, which is 1.
        QCOMPARE(m_page->parametros(), ([] {
                     ParametrosHistoricoMovimientosIMSS p;
                     p.tipoNomina = 1;
                     return p;
                 })());
    }

    void creationOrder()
    {
        // This depends on controlNames keeping the creation order.
        QCOMPARE(controlNames(m_page),
                 QStringList({"oGroupBox1", "oLabel36", "dtpMovDe", "dtpMovA", "oLabel35",
                              "oCombobox1", "cmbMovimientos", "lblmov", "oCheckbox1", "oCheckbox2",
                              "oLabel37", "oCombobox2", "oLabel38", "oGroupBox2",
                              "arrayHistoricoMov", "btnImprimir", "btnFiltrarMov", "oBtnBmp1"}));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("hidden");
        // Controls are taken as shown unless a row says otherwise. Only the salary-changes box
        // starts hidden.
        const auto row = [](const char *name, const char *kind, const char *parent,
                            const char *caption, QRect bounds, bool hidden = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << QString::fromUtf8(caption)
                                << bounds << hidden;
        };
        const char *page = "TFldHistoricoMovimientosIMSS";
        row("oGroupBox1", "TGroupBox", page, "Movimientos:", QRect(4, 0, 742, 110));
        row("oLabel36", "TLabel", "oGroupBox1", "a", QRect(228, 32, 7, 14));
        row("dtpMovDe", "TDatePicker", "oGroupBox1", "", QRect(128, 28, 90, 20));
        row("dtpMovA", "TDatePicker", "oGroupBox1", "", QRect(244, 28, 90, 20));
        row("oLabel35", "TLabel", "oGroupBox1", "Fechas de Movimiento", QRect(16, 32, 108, 14));
        row("oCombobox1", "TComboBox", "oGroupBox1", "", QRect(448, 24, 202, 21));
        row("cmbMovimientos", "TComboBox", "oGroupBox1", "", QRect(448, 52, 202, 21));
        row("lblmov", "TLabel", "oGroupBox1", "Movimiento", QRect(388, 56, 55, 14));
        row("oCheckbox1", "TCheckBox", "oGroupBox1", "Incluir Detalle de Ausentismos",
            QRect(20, 56, 174, 18));
        row("oCheckbox2", "TCheckBox", "oGroupBox1", "Solo incluir cambios de sueldo",
            QRect(20, 80, 182, 18), true);
        row("oLabel37", "TLabel", "oGroupBox1", "Tipo de Nomina", QRect(368, 28, 76, 14));
        row("oCombobox2", "TComboBox", "oGroupBox1", "", QRect(448, 80, 202, 21));
        row("oLabel38", "TLabel", "oGroupBox1", "Tipo de Empleado", QRect(356, 84, 87, 14));
        row("oGroupBox2", "TGroupBox", page, "", QRect(4, 112, 742, 386));
        row("arrayHistoricoMov", "TArrayBrowse", "oGroupBox2", "", QRect(0, 0, 742, 390));
        row("btnImprimir", "TBtnBmp", page, "Imprimir Reporte", QRect(288, 504, 154, 33));
        row("btnFiltrarMov", "TBtnBmp", page, "Consultar Datos", QRect(80, 504, 166, 34));
        row("oBtnBmp1", "TBtnBmp", page, "Archivo SAT", QRect(480, 504, 166, 33));
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        QFETCH(bool, hidden);
        auto *w = m_page->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(PageInspect::caption(w), caption);
        QCOMPARE(w->geometry(), bounds);
        // isHidden reads the widget's own flag and ignores its ancestors.
        QCOMPARE(w->isHidden(), hidden);
        auto *box = qobject_cast<QCheckBox *>(w);
        // Each check box on the page starts unticked.
        QVERIFY(!box || !box->isChecked());
    }

    void lists()
    {
        auto *movimientos = control<QComboBox>("cmbMovimientos");
        QStringList items;
        for (int i = 0; i < movimientos->count(); ++i)
            items << movimientos->itemText(i);
        // The item texts, including their padding, are compared exactly.
        QCOMPARE(items, QStringList({"TODOS", "A    - Altas", "B    - Bajas",
                                     "MS - Modificaciones de Salario", "RI  - Reingresos"}));
        QCOMPARE(movimientos->currentIndex(), 0);
        // The lists are not editable, so typed letters work as a keyboard search, which the reload
        // tests rely on.
        QVERIFY(!movimientos->isEditable());
        auto *empleados = control<QComboBox>("oCombobox2");
        QCOMPARE(empleados->count(), 3);
        QCOMPARE(empleados->currentText(), QStringLiteral("TODOS"));
        QVERIFY(!empleados->isEditable());
        auto *tipos = control<QComboBox>("oCombobox1");
        QCOMPARE(tipos->count(), 6);
        QVERIFY(!tipos->isEditable());
        // Both dates start on 2015-10-26, which is why every expected statement here begins with
        // '20151026','20151026'.
        QCOMPARE(control<DatePicker>("dtpMovDe")->date(), QDate(2015, 10, 26));
        QCOMPARE(control<DatePicker>("dtpMovA")->date(), QDate(2015, 10, 26));
    }

    void gridColumns()
    {
        const ArrayBrowseModel *model = control<ArrayBrowse>("arrayHistoricoMov")->model();
        QStringList got;
        for (const ArrayBrowseColumn &c : model->columns()) {
            // Each column becomes "header|width|right|centred", with an empty field when that
            // alignment is not set. Example: "Sueldo|82|right|".
            got << QStringLiteral("%1|%2|%3|%4")
                       .arg(c.header)
                       .arg(c.width)
                       .arg(c.alignment.testFlag(Qt::AlignRight) ? "right" : "")
                       .arg(c.headerAlignment.testFlag(Qt::AlignHCenter) ? "centred" : "");
        }
        // The header "Fecha " keeps its trailing space.
        QCOMPARE(got, QStringList({"Fecha |79||", "Código|77||", "Nombre|159||", "Mov.|42||",
                                   "Sueldo|82|right|", "SDI|72|right|",
                                   "Sueldo Anterior|90|right|centred",
                                   "Motivo de Baja|90|right|centred"}));
        auto *grid = control<ArrayBrowse>("arrayHistoricoMov");
        QVERIFY(grid->hasRecordSelector());
        QVERIFY(grid->isFilterBarVisible());
    }

    // Each change of a list or of the box reloads once, with what the controls
    // say after the box has been shown or hidden: choosing another movement
    // hides and unticks it, and that very reload already sends 0.
    void reloads_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("ticked");
        // "M" selects "MS - Modificaciones de Salario", the fourth item, so the movement argument
        // is 4 and the box appears unticked.
        QTest::newRow("salary modifications show the box")
            << QStringList{"type:cmbMovimientos:M"}
            << QStringList{movs("'20151026','20151026',4,0,1,1")} << true << false;
        QTest::newRow("ticking it reloads with the flag")
            << QStringList{"type:cmbMovimientos:M", "click:oCheckbox2"}
            << QStringList{movs("'20151026','20151026',4,0,1,1"),
                           movs("'20151026','20151026',4,1,1,1")}
            << true << true;
        QTest::newRow("all again: hidden, unticked, and its reload sends 0")
            << QStringList{"type:cmbMovimientos:M", "click:oCheckbox2", "type:cmbMovimientos:T"}
            << QStringList{movs("'20151026','20151026',4,0,1,1"),
                           movs("'20151026','20151026',4,1,1,1"),
                           movs("'20151026','20151026',1,0,1,1")}
            << false << false;
        // "R" selects RI (5), and "C" on the employee list then sends 3 in the last argument.
        QTest::newRow("and the next reload too")
            << QStringList{"type:cmbMovimientos:M", "click:oCheckbox2", "type:cmbMovimientos:R",
                           "type:oCombobox2:C"}
            << QStringList{movs("'20151026','20151026',4,0,1,1"),
                           movs("'20151026','20151026',4,1,1,1"),
                           movs("'20151026','20151026',5,0,1,1"),
                           movs("'20151026','20151026',5,0,1,3")}
            << false << false;
        QTest::newRow("back to the salary modifications: shown, unticked")
            << QStringList{"type:cmbMovimientos:M", "click:oCheckbox2", "type:cmbMovimientos:T",
                           "type:cmbMovimientos:M"}
            << QStringList{movs("'20151026','20151026',4,0,1,1"),
                           movs("'20151026','20151026',4,1,1,1"),
                           movs("'20151026','20151026',1,0,1,1"),
                           movs("'20151026','20151026',4,0,1,1")}
            << true << false;
        QTest::newRow("unticking reloads without the flag")
            << QStringList{"type:cmbMovimientos:M", "click:oCheckbox2", "click:oCheckbox2"}
            << QStringList{movs("'20151026','20151026',4,0,1,1"),
                           movs("'20151026','20151026',4,1,1,1"),
                           movs("'20151026','20151026',4,0,1,1")}
            << true << false;
        QTest::newRow("trusted staff")
            << QStringList{"type:oCombobox2:C"}
            << QStringList{movs("'20151026','20151026',1,0,1,3")} << false << false;
        QTest::newRow("unionised")
            << QStringList{"type:oCombobox2:S"}
            << QStringList{movs("'20151026','20151026',1,0,1,2")} << false << false;
        // The current item "01 Semanal" already begins with 0, so the search moves to the next
        // payroll type and the fifth argument becomes 2.
        QTest::newRow("typing 0 picks the next payroll type")
            << QStringList{"type:oCombobox1:0"}
            << QStringList{movs("'20151026','20151026',1,0,2,1")} << false << false;
        // The absences box only changes what the report includes. It sends nothing.
        QTest::newRow("the absences box does not reload")
            << QStringList{"click:oCheckbox1"} << QStringList() << false << false;
        QTest::newRow("Consultar Datos reloads")
            << QStringList{"click:btnFiltrarMov"}
            << QStringList{movs("'20151026','20151026',1,0,1,1")} << false << false;
    }
    void reloads()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, sent);
        QFETCH(bool, shown);
        QFETCH(bool, ticked);
        // The statements of the opening are dropped, so only the actions' own reloads are
        // compared.
        m_session->takeStatements();
        ScopedMessageRecorder recorder;

        act(actions);

        QCOMPARE(m_session->takeStatements(), sent);
        QCOMPARE(control("oCheckbox2")->isHidden(), !shown);
        QCOMPARE(control<QCheckBox>("oCheckbox2")->isChecked(), ticked);
        QCOMPARE(recorder.count(), 0);
    }

    // Choosing from code runs no handler: nothing is sent.
    void changesFromCode()
    {
        m_session->takeStatements();
        // Index 3 is the salary changes, yet the box stays hidden, because only user actions run
        // the handlers.
        control<QComboBox>("cmbMovimientos")->setCurrentIndex(3);
        control<QComboBox>("oCombobox2")->setCurrentIndex(2);
        control<QComboBox>("oCombobox1")->setCurrentIndex(1);
        QCOMPARE(m_session->takeStatements(), QStringList());
        QVERIFY(control("oCheckbox2")->isHidden());
    }

    // New dates wait for "Consultar Datos"; the report already takes them.
    void dates()
    {
        // Both report templates are installed. Which one is used depends on the absences box.
        m_session->installTemplates({"HistoricoMovsF.fr3", "HistoricoMovsFD.fr3"});
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        auto *grid = control<ArrayBrowse>("arrayHistoricoMov");
        m_session->takeStatements();
        const int before = grid->rowCount();

        control<DatePicker>("dtpMovDe")->setDate(QDate(2024, 1, 1));
        control<DatePicker>("dtpMovA")->setDate(QDate(2024, 3, 31));
        // Changing a date alone sends no statement and leaves the grid as it was.
        QCOMPARE(m_session->takeStatements(), QStringList());
        QCOMPARE(grid->rowCount(), before);

        act({"click:oCheckbox1", "click:btnImprimir"});
        // Printing queries the new dates for itself; the grid keeps its earlier rows. The absences
        // box is not part of the statement.
        QCOMPARE(m_session->takeStatements(), QStringList{movs("'20240101','20240331',1,0,1,1")});
        QCOMPARE(grid->rowCount(), before);
        QCOMPARE(presenter.previews.size(), 1);
        // With absences included, the report uses the "FD" template.
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(),
                 QStringLiteral("HistoricoMovsFD.fr3"));
        QVERIFY(presenter.previews.first().firstPageTexts.contains(
            QStringLiteral("Del: 01/01/2024 AL: 31/03/2024")));

        act({"click:btnFiltrarMov"});
        QCOMPARE(m_session->takeStatements(), QStringList{movs("'20240101','20240331',1,0,1,1")});
        // The grid must hold exactly as many rows as the database has movements in that range for
        // payroll type 1.
        const qlonglong stored =
            m_session
                ->storedValue(QStringLiteral(
                    "SELECT count(*) FROM movimientos_imss AS m JOIN empleados AS e ON "
                    "e.empresa = m.empresa AND e.codigo = m.codigo WHERE m.fecha BETWEEN "
                    "'2024-01-01' AND '2024-03-31' AND e.tipo_nomina = 1"))
                .toLongLong();
        QVERIFY(stored > 0);
        QCOMPARE(qlonglong(grid->rowCount()), stored);
        QCOMPARE(recorder.count(), 0);
    }

    // Printing with nothing to print: the message, no report.
    void nothingToPrint()
    {
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // At the opening dates the page finds nothing, so printing shows only the message.
        act({"click:btnImprimir"});
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().title, QStringLiteral("Atención!!!"));
        QCOMPARE(recorder.last().text,
                 QStringLiteral("El reporte no puede ser generado, no se encontro información."));
        QCOMPARE(presenter.previews.size(), 0);
    }

    // "Archivo SAT" opens the SAT listing window without waiting for it; the
    // button calls the page's hook with the page.
    void archivoSat()
    {
        // With the default hook the window opens and the click returns, so the test can look for
        // the window right away.
        act({"click:oBtnBmp1"});
        QList<TarchivoSAT *> abiertas;
        // Only visible top-level windows of that class are counted. Exactly one has to be open.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *sat = qobject_cast<TarchivoSAT *>(w); sat && sat->isVisible())
                abiertas.append(sat);
        QCOMPARE(abiertas.size(), 1);
        abiertas.first()->close();
        // Processing events lets the close take effect before the hook is replaced.
        QApplication::processEvents();
        m_session->takeStatements();
        QWidget *owner = nullptr;
        int calls = 0;
        // With the hook replaced, a click runs only the lambda, which records its argument and
        // counts the calls.
        m_page->abreArchivoSat = [&](QWidget *w) {
            owner = w;
            ++calls;
        };
        act({"click:oBtnBmp1"});
        QCOMPARE(calls, 1);
        QCOMPARE(owner, static_cast<QWidget *>(m_page));
        // Going through the hook sends nothing to the database.
        QCOMPARE(m_session->takeStatements(), QStringList());
    }
};

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included here.
QTEST_MAIN(TestTFldHistoricoMovimientosIMSS)
#include "tst_tfldhistoricomovimientosimss.moc"

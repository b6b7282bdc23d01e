// The salary audit page, offscreen on the demo database: every control with
// its caption, bounds and first state, the grid's columns, the lists filled
// as the page opens and the payroll types refilled when the user picks a
// year, the controls read into the parameters, and each button reaching its
// action: the screen list with "Consulta Terminada." only after a query that
// ran, the report and the spreadsheet.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "app/TFrmMainMaster.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "core/SessionFormat.h"
#include "folders/auditoria/Auditoria.h"
#include "folders/auditoria/TFldAuditoria.h"
#include "output/report/ReportPresenter.h"
#include "ui/ArrayBrowse.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// Drives the salary audit page offscreen against the demo session chosen once in initTestCase,
// after its report template and spreadsheet output are set up. Each test gets a new page, built
// into its own tab widget by init and dropped with that widget in cleanup.
// TestSession::takeStatements is drained before each action, so the next call returns only the
// statements that action sent. Message boxes, report previews and opened files are captured by
// recorder objects, so every button is judged by what it sent and what it asked to show. The
// metatype declaration lets ParametrosAuditoria be held in a QVariant.
Q_DECLARE_METATYPE(ParametrosAuditoria)

namespace {

using P = ParametrosAuditoria;

// The statement of the page's first press with the range set to 2024's first seven months.
const QString kAuditoria = QStringLiteral(
    " exec QuelvaroGetAuditoriaDeSueldos 'S','20240101','20240731','T','T','2024','01',4471");

// findChildren walks the tree depth first, so each group box is followed by its own controls. A
// widget counts only when its parent is the page itself or a group box, which leaves out Qt's
// "qt_" internals and the grid's inner parts.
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

// Any kind other than Info is recorded as "Other". The text is cut to 40 characters, so a long
// server error can be matched against kAuditoria.left(40).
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
    // The tab widget is both the central widget and the folder control, so OpenFolderPage has a
    // strip to add pages to and to search.
    MainWindow()
    {
        auto *tabs = new QTabWidget(this);
        setCentralWidget(tabs);
        setFolderControl(tabs);
    }
};

} // namespace

class TestTFldAuditoria : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    QTabWidget *m_tabs = nullptr;
    TFldAuditoria *m_page = nullptr;

    // The search is recursive by object name, and it yields null when the name is missing or the
    // widget is not a T.
    template <typename T = QWidget> T *control(const char *name)
    {
        return m_page->findChild<T *>(QString::fromLatin1(name));
    }
    void click(const char *name)
    {
        // A QVERIFY2 failure here only returns from click; the test is marked failed, but the
        // caller carries on.
        auto *button = control<QAbstractButton>(name);
        QVERIFY2(button, name);
        // The press lands 6 pixels from the left edge at half height, a point inside even the
        // narrowest radio button.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // The user picks an item of a list.
    void pick(const char *name, int index)
    {
        // setCurrentIndex alone does not emit activated. The page reacts only to activated, so
        // emitting it by hand stands in for the user's choice.
        auto *combo = control<QComboBox>(name);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        m_session = std::make_unique<TestSession>();
        m_session->installTemplates({"listadoAuditoriaDeSueldos.fr3"});
        m_session->enableSpreadsheets();
        // The session chosen here is the source of the 4471 that ends every statement the page
        // sends.
        QVERIFY(m_session->choose(4471, {1, 2, 3}));
        // The registry forgets any earlier "Auditoria" entry before the page registers itself, so
        // init's lookup finds this page's factory.
        FolderRegistry::olvida(QStringLiteral("Auditoria"));
        registraCarpetaAuditoria();
    }
    void cleanupTestCase() { m_session.reset(); }

    void init()
    {
        m_tabs = new QTabWidget;
        // The tab widget gets a fixed size, so the bounds compared in controls do not depend on
        // the screen.
        m_tabs->resize(762, 585);
        const FolderRegistry::Factory factory = FolderRegistry::busca(QStringLiteral("AUDITORIA"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldAuditoria *>(factory());
        QVERIFY(m_page);
        // The statements are drained after the factory runs but before New builds the page, so
        // abre sees exactly the statements sent while the page opens.
        m_session->takeStatements();
        m_page->New(m_tabs);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }
    // Only the tab widget is deleted; the page pointer is cleared so that no later test reaches
    // it.
    void cleanup()
    {
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    // The tab, and the lists as the page opens: the years, then the latest year's types.
    void abre()
    {
        QCOMPARE(m_tabs->tabText(0), QStringLiteral(" Auditoría de Sueldos"));
        const auto *years = control<QComboBox>("cmbYear");
        QCOMPARE(years->count(), 3);
        QCOMPARE(years->currentText(), QStringLiteral("2024"));
        QCOMPARE(years->isEditable(), false);
        const auto *tipos = control<QComboBox>("cmbTipoNomina1");
        // Each payroll type item is padded to 48 characters, so the expected text is padded the
        // same way.
        QCOMPARE(tipos->currentText(), QStringLiteral("01 Semanal").leftJustified(48));
        QCOMPARE(tipos->isEditable(), false);
        // The page asks for the years first, then for the types of the year it selects by default,
        // 2024.
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{" exec Obten_QuelvaroAñosReportes 4471,0",
                              " exec Obten_QuelvaroTiposnomReportes 4471,2024,0"}));
        // Apart from the year and the type, every field must still hold ParametrosAuditoria's
        // default.
        QCOMPARE(m_page->parametros(), [] {
            P p;
            p.ayo = QStringLiteral("2024");
            p.tipoNomina = QStringLiteral("01 Semanal").leftJustified(48);
            return p;
        }());
    }

    // The main window opens the page by its name, once; closed, it comes back anew.
    void openedByName()
    {
        MainWindow window;
        TFormFolder *first = window.OpenFolderPage(QStringLiteral("Auditoria"));
        QVERIFY(qobject_cast<TFldAuditoria *>(first));
        // A second request, with the name in capitals, returns the page already open and adds no
        // tab.
        QCOMPARE(window.OpenFolderPage(QStringLiteral("AUDITORIA")), first);
        QCOMPARE(window.oFolder()->count(), 1);
        QCOMPARE(window.oFolder()->tabText(0), QStringLiteral(" Auditoría de Sueldos"));
        window.CloseTab(0);
        QCOMPARE(window.oFolder()->count(), 0);
        // After CloseTab a new request builds a page again.
        QVERIFY(qobject_cast<TFldAuditoria *>(window.OpenFolderPage(QStringLiteral("Auditoria"))));
    }

    void creationOrder()
    {
        // The order is the order in which the controls were created, and the page's tab order
        // follows from it.
        QCOMPARE(controlNames(m_page),
                 QStringList(
                     {"oGroupBox24",       "optSueldo",        "optSDI",           "grpYears",
                      "cmbYear",           "oGroupBox28",      "cmbTipoNomina1",   "oGroupBox25",
                      "oLabel45",          "oLabel42",         "dtpSueldosDe",     "dtpSueldosA",
                      "oGroupBox26",       "optActivo",        "optBaja",          "optTodos",
                      "oGroupBox27",       "optSindicalizado", "optConfianza",     "optTodosSind",
                      "btnCargaAuditoria", "grpAuditoria",     "arregloAuditoria", "btnImprimir",
                      "btnExcell"}));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("checked");
        // checked defaults to false, and the caption is read as UTF-8 because several captions
        // carry accents.
        const auto row = [](const char *name, const char *kind, const char *parent,
                            const char *caption, QRect bounds, bool checked = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << QString::fromUtf8(caption)
                                << bounds << checked;
        };
        row("oGroupBox24", "TGroupBox", "TFldAuditoria", "Variación de:", QRect(4, 4, 178, 98));
        row("optSueldo", "TRadio", "oGroupBox24", "Sueldo", QRect(16, 32, 58, 18), true);
        row("optSDI", "TRadio", "oGroupBox24", "SDI (Salario Diario Integrado)",
            QRect(12, 64, 162, 18));
        row("grpYears", "TGroupBox", "TFldAuditoria", "Año", QRect(184, 4, 122, 50));
        row("cmbYear", "TComboBox", "grpYears", "", QRect(8, 20, 106, 21));
        row("oGroupBox28", "TGroupBox", "TFldAuditoria", "Tipo de Nomina", QRect(184, 56, 122, 46));
        row("cmbTipoNomina1", "TComboBox", "oGroupBox28", "", QRect(8, 16, 106, 21));
        row("oGroupBox25", "TGroupBox", "TFldAuditoria", "Fechas", QRect(308, 8, 126, 94));
        row("oLabel45", "TLabel", "oGroupBox25", "De", QRect(12, 32, 15, 14));
        row("oLabel42", "TLabel", "oGroupBox25", "a", QRect(16, 60, 7, 14));
        row("dtpSueldosDe", "TDatePicker", "oGroupBox25", "", QRect(32, 28, 90, 20));
        row("dtpSueldosA", "TDatePicker", "oGroupBox25", "", QRect(32, 56, 90, 20));
        row("oGroupBox26", "TGroupBox", "TFldAuditoria", "Trabajador", QRect(436, 8, 78, 94));
        row("optActivo", "TRadio", "oGroupBox26", "Activo", QRect(16, 20, 90, 18));
        row("optBaja", "TRadio", "oGroupBox26", "Baja", QRect(16, 44, 54, 18));
        row("optTodos", "TRadio", "oGroupBox26", "Todos", QRect(16, 68, 90, 18), true);
        row("oGroupBox27", "TGroupBox", "TFldAuditoria", "Tipo Trabajador", QRect(516, 8, 94, 94));
        row("optSindicalizado", "TRadio", "oGroupBox27", "Sindicalizado", QRect(4, 20, 90, 18));
        row("optConfianza", "TRadio", "oGroupBox27", "Confianza", QRect(4, 44, 90, 18));
        row("optTodosSind", "TRadio", "oGroupBox27", "Todos", QRect(4, 68, 90, 18), true);
        row("btnCargaAuditoria", "TBtnBmp", "TFldAuditoria", "Consultar Datos",
            QRect(620, 20, 106, 62));
        row("grpAuditoria", "TGroupBox", "TFldAuditoria", "", QRect(4, 104, 726, 438));
        row("arregloAuditoria", "TArrayBrowse", "grpAuditoria", "", QRect(4, 4, 714, 386));
        row("btnImprimir", "TBtnBmp", "grpAuditoria", "Imprimir Reporte", QRect(176, 396, 154, 38));
        row("btnExcell", "TBtnBmp", "grpAuditoria", "Generar en XLS", QRect(392, 396, 154, 38));
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        QFETCH(bool, checked);
        // The search is recursive, so controls inside group boxes are found too.
        auto *w = m_page->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(PageInspect::caption(w), caption);
        QCOMPARE(w->geometry(), bounds);
        auto *button = qobject_cast<QAbstractButton *>(w);
        // Only buttons can be checked, so a row for any other control must expect false.
        QCOMPARE(button && button->isChecked(), checked);
        // Every control starts enabled.
        QVERIFY(w->isEnabled());
    }

    // The pickers open on 4 July 2012; the grid's headings, widths and hidden column.
    void details()
    {
        QCOMPARE(control<DatePicker>("dtpSueldosDe")->date(), QDate(2012, 7, 4));
        QCOMPARE(control<DatePicker>("dtpSueldosA")->date(), QDate(2012, 7, 4));
        auto *grid = control<ArrayBrowse>("arregloAuditoria");
        QVERIFY(grid->hasRecordSelector());
        QVERIFY(grid->isFilterBarVisible());
        QStringList headings;
        QStringList shown;
        // Each model column yields its heading and a "+" or "-" for visibility. "+++++-++" means
        // only the sixth column, "$ Anterior", is hidden.
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            headings << grid->model()->headerData(c, Qt::Horizontal).toString();
            shown << (grid->view()->isColumnHidden(c) ? QStringLiteral("-") : QStringLiteral("+"));
        }
        QCOMPARE(headings, (QStringList{"Empresa", "Nombre Empresa", "Numero Empleado", "Nombre",
                                        "Movimiento", "$ Anterior", "Fecha", "$ Actual"}));
        QCOMPARE(shown.join(QString()), QStringLiteral("+++++-++"));
    }

    // The user's year refills the types for that year; the screen list stays.
    void cambiaAyo()
    {
        // The dates and the first press fill the grid, so the test can show that changing the year
        // leaves the rows alone.
        control<DatePicker>("dtpSueldosDe")->setDate(QDate(2024, 1, 1));
        control<DatePicker>("dtpSueldosA")->setDate(QDate(2024, 7, 31));
        ScopedMessageRecorder recorder;
        click("btnCargaAuditoria");
        auto *grid = control<ArrayBrowse>("arregloAuditoria");
        const int filas = grid->rowCount();
        QVERIFY(filas > 0);
        m_session->takeStatements();

        // Index 2 is the third year in the list, 2022.
        pick("cmbYear", 2);

        QCOMPARE(m_session->takeStatements(),
                 QStringList{" exec Obten_QuelvaroTiposnomReportes 4471,2022,0"});
        // After the refill, the first type of the new year is selected.
        QCOMPARE(control<QComboBox>("cmbTipoNomina1")->currentIndex(), 0);
        QCOMPARE(grid->rowCount(), filas);
        QCOMPARE(m_page->parametros().ayo, QStringLiteral("2022"));
        // Choosing from code runs nothing.
        control<QComboBox>("cmbYear")->setCurrentIndex(1);
        // setCurrentIndex from code emits no activated signal, so the types are not fetched again.
        QCOMPARE(m_session->takeStatements(), QStringList());
    }

    // The radios and pickers as the user sets them, read into the parameters.
    void parametros_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as the page opens") << QStringList{} << "S,T,T";
        QTest::newRow("SDI, left, trusted staff")
            << QStringList{"optSDI", "optBaja", "optConfianza"} << "I,N,C";
        QTest::newRow("active and unionised")
            << QStringList{"optActivo", "optSindicalizado"} << "S,S,S";
        QTest::newRow("back to all") << QStringList{"optActivo",    "optTodos", "optConfianza",
                                                    "optTodosSind", "optSDI",   "optSueldo"}
                                     << "S,T,T";
    }
    void parametros()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, expected);
        // The clicks run in order, and a later click in the same group wins. In "back to all",
        // optActivo, optTodos gives T, optConfianza, optTodosSind gives T, and optSDI, optSueldo
        // gives S.
        for (const QString &name : clicks)
            click(name.toLatin1().constData());
        const Auditoria::ArgumentosAuditoria a = Auditoria::argumentos(m_page->parametros());
        QCOMPARE(QStringList({a.sueldo, a.activo, a.sindicato}).join(QLatin1Char(',')), expected);
    }

    // "Consultar Datos": the rows on screen, then "Consulta Terminada." (also
    // with no rows); after a query the database refused, its error box only.
    void consultar_data()
    {
        // The range runs from de to seven months later less a day: 1 January 2024 gives 31 July
        // 2024, the range in kAuditoria. 2030 has no rows.
        QTest::addColumn<QDate>("de");
        QTest::addColumn<bool>("falla");
        QTest::addColumn<bool>("filas");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("rows") << QDate(2024, 1, 1) << false << true
                              << QStringList{"Info|Quelvaro|Consulta Terminada."};
        QTest::newRow("no rows") << QDate(2030, 1, 1) << false << false
                                 << QStringList{"Info|Quelvaro|Consulta Terminada."};
        QTest::newRow("a query that failed")
            << QDate(2024, 1, 1) << true << false
            << QStringList{QStringLiteral("Other|Xailer: DataControls error|") +
                           kAuditoria.left(40)};
    }
    void consultar()
    {
        QFETCH(QDate, de);
        QFETCH(bool, falla);
        QFETCH(bool, filas);
        QFETCH(QStringList, mensajes);
        auto *grid = control<ArrayBrowse>("arregloAuditoria");
        // A placeholder row makes the test prove that the press clears the grid, even when the
        // query brings nothing or fails.
        grid->setRows({Row{1, QStringLiteral("antes")}});
        control<DatePicker>("dtpSueldosDe")->setDate(de);
        control<DatePicker>("dtpSueldosA")->setDate(de.addMonths(7).addDays(-1));
        // Renaming a table the procedure uses makes the server refuse the statement, while the
        // page still sends it.
        if (falla)
            m_session->stored(QStringLiteral("alter table empleados rename to empleados_fuera"));
        ScopedMessageRecorder recorder;
        m_session->takeStatements();

        click("btnCargaAuditoria");

        if (falla)
            m_session->stored(QStringLiteral("alter table empleados_fuera rename to empleados"));
        const QStringList sent = m_session->takeStatements();
        // Exactly one statement goes out, even when it fails.
        QCOMPARE(sent.size(), 1);
        // Only the 2024 cases can match kAuditoria, whose dates are fixed.
        if (de.year() == 2024)
            QCOMPARE(sent.first(), kAuditoria);
        QCOMPARE(messages(recorder), mensajes);
        // A failed query leaves the grid empty, and so do the placeholder row's removal and an
        // empty result.
        QCOMPARE(grid->rowCount() > 0, filas);
        if (filas) {
            // Names come back padded, so the value is trimmed before the comparison.
            QCOMPARE(grid->rows().first().value(Auditoria::ColNombre).toString().trimmed(),
                     QStringLiteral("FLORES DOMÍNGUEZ ALEJANDRO"));
            // The date column shows the session's format, as its heading no longer names one.
            QCOMPARE(grid->model()->data(grid->model()->index(0, Auditoria::ColFecha)).toString(),
                     SessionFormat::formatDate(QDate(2024, 1, 8)));
        }
    }

    // "Imprimir Reporte" and "Generar en XLS" reach their actions with the controls' values.
    void botones()
    {
        // The same range as kAuditoria, so each button can be checked against that statement.
        control<DatePicker>("dtpSueldosDe")->setDate(QDate(2024, 1, 1));
        control<DatePicker>("dtpSueldosA")->setDate(QDate(2024, 7, 31));
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        Platform::RecordingShell shell;
        // The recording shell takes the place of the platform's shell, so the spreadsheet is only
        // recorded as opened and no application is launched.
        Platform::setShell(&shell);
        m_session->takeStatements();

        click("btnImprimir");
        click("btnExcell");
        // The shell is restored before any comparison can return early, so no later code reaches
        // the local recorder after this test ends.
        Platform::setShell(nullptr);

        // Each button runs the audit query again on its own, so the statement is sent twice.
        QCOMPARE(m_session->takeStatements(), (QStringList{kAuditoria, kAuditoria}));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(),
                 QStringLiteral("listadoAuditoriaDeSueldos.fr3"));
        QCOMPARE(shell.opened.size(), 1);
        QCOMPARE(QFileInfo(shell.opened.first().toLocalFile()).fileName(),
                 QStringLiteral("AuditoriaSueldos.xls"));
        // The spreadsheet must actually be written, in the session's folder, not only be handed to
        // the shell.
        QVERIFY(QFileInfo::exists(m_session->path(QStringLiteral("AuditoriaSueldos.xls"))));
    }
};

// The page is made of widgets, so a full application object is required.
QTEST_MAIN(TestTFldAuditoria)
#include "tst_tfldauditoria.moc"

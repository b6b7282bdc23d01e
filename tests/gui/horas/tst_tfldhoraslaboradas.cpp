// The worked-hours page, offscreen, on the demo database: every control with
// its kind, parent, caption, bounds and first state; the enable rules of
// "Desglozado Directos e Indirectos" and "Ordenado por" by the user's clicks
// (choices made from the program run no handler); the year, type and period
// lists and their cascade; the controls read into the parameters; and the
// print button reaching the template of each combination with its statement.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "folders/horas/HorasLaboradas.h"
#include "folders/horas/TFldHorasLaboradas.h"
#include "output/report/ReportPresenter.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

// Lets ParametrosHorasLaboradas serve as a test data column and be read back with QFETCH in
// parametros.
Q_DECLARE_METATYPE(ParametrosHorasLaboradas)

namespace {

using P = ParametrosHorasLaboradas;

// Returns the item texts in index order, so tests compare a list's order as well as its content.
QStringList items(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list.append(combo->itemText(i));
    return list;
}

} // namespace

// One TestSession, chosen with 777, serves the whole run and holds copies of the page's templates.
// Each test gets a new page from the folder registry on its own tab widget. Expected values come
// largely from HorasLaboradas itself (ayos, filtroInicial, ordenHabilitado, plantillas), so the
// page and those helpers are checked to agree.
class TestTFldHorasLaboradas : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    QTabWidget *m_tabs = nullptr;
    // Replaced by init for each test and cleared in cleanup, like m_tabs.
    TFldHorasLaboradas *m_page = nullptr;

    // Null when no descendant has that name and type.
    template <typename T = QWidget> T *control(const QString &name)
    {
        return m_page->findChild<T *>(name);
    }

    // "click:NAME" as the user clicks it, "code:NAME" checked from the program.
    void act(const QStringList &actions)
    {
        // The text after the first colon names the button. A missing button fails the test and
        // stops the remaining actions.
        for (const QString &action : actions) {
            auto *button =
                m_page->findChild<QAbstractButton *>(action.section(QLatin1Char(':'), 1));
            QVERIFY2(button, qPrintable(action));
            // The press lands 6 pixels from the left at mid-height, on the indicator. A radio or
            // check box only takes presses on its indicator and caption, and the centre of a wide
            // one such as opt3 can lie past its caption.
            if (action.startsWith(QLatin1String("click:")))
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            else
                button->setChecked(true);
        }
    }

    // The user picks the item of a list that reads text.
    void choose(const QString &name, const QString &text)
    {
        auto *combo = control<QComboBox>(name);
        // findText needs the whole text to match. A missing item fails the test before anything is
        // changed.
        const int index = combo->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        combo->setCurrentIndex(index);
        // setCurrentIndex never emits activated, the signal Qt keeps for a user's pick. It is
        // emitted by hand so the page reacts as it would to the user.
        emit combo->activated(index);
    }

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        // Shared by all tests, so statements from earlier tests and from list loading pile up
        // until takeStatements drains them.
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->choose(777, {1, 3}));
        // Each template that plantillas() names is copied into FReports in the session directory.
        // QFile::copy returns false when the target already exists, which fails the check.
        QDir(m_session->dir()).mkpath(QStringLiteral("FReports"));
        for (const QString &name : HorasLaboradas::plantillas())
            QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/") + name,
                                m_session->path(QStringLiteral("FReports/") + name)));
        // Forgetting first makes busca in init return this registration.
        FolderRegistry::olvida(QStringLiteral("HorasLaboradas"));
        registraCarpetaHorasLaboradas();
    }
    // Drops the session after the last test.
    void cleanupTestCase() { m_session.reset(); }

    // A fresh page on a tab strip for every test, as the main window opens it.
    void init()
    {
        m_tabs = new QTabWidget;
        m_tabs->resize(786, 574);
        const FolderRegistry::Factory factory =
            FolderRegistry::busca(QStringLiteral("HorasLaboradas"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldHorasLaboradas *>(factory());
        QVERIFY(m_page);
        // New puts the page on the tab strip; tab() then checks its title and that lOpen() reports
        // it open.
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

    void tab()
    {
        QCOMPARE(m_tabs->count(), 1);
        QCOMPARE(m_tabs->tabText(0), QStringLiteral("Horas Laboradas"));
        QVERIFY(m_page->lOpen());
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("shown");
        // checked, enabled and shown default to false, true and true, so most rows give only name,
        // kind, parent, caption and bounds.
        const auto row = [](const char *name, const char *kind, const char *parent,
                            const char *caption, QRect bounds, bool checked = false,
                            bool enabled = true, bool shown = true) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << QString::fromUtf8(caption)
                                << bounds << checked << enabled << shown;
        };
        row("grpHorasLaboradas", "TGroupBox", "TFldHorasLaboradas", "", {52, 4, 650, 526});
        row("grupoHorarioCC", "TGroupBox", "grpHorasLaboradas", "Reporte por",
            {168, 120, 306, 118});
        row("optPorHorario", "TRadio", "grupoHorarioCC", "Horario", {44, 16, 90, 18}, true);
        row("optHorarioyCC", "TRadio", "grupoHorarioCC", "Por Horario y Centro de Costos",
            {44, 36, 174, 18});
        row("optPorCC", "TRadio", "grupoHorarioCC", "Por Centro de Costos", {44, 56, 162, 18});
        row("optPorPuesto", "TRadio", "grupoHorarioCC", "Por Puesto", {44, 96, 162, 18});
        // Starts unchecked and disabled; enableRules covers what enables it.
        row("chkDesglozado", "TCheckBox", "grupoHorarioCC", "Desglozado Directos e Indirectos",
            {80, 76, 194, 18}, false, false);
        row("oGroupBox13", "TGroupBox", "grpHorasLaboradas", "Imprimir", {168, 48, 306, 70});
        row("optDetalle", "TRadio", "oGroupBox13", "Detalle", {44, 20, 90, 18}, true);
        row("optTotalGeneral", "TRadio", "oGroupBox13", "Total General", {44, 40, 90, 18});
        // optDepartamento, like opt4 to opt6 below, is hidden but stays enabled.
        row("optDepartamento", "TRadio", "oGroupBox13", "Total Por Departamento", {260, 20, 46, 18},
            false, true, false);
        row("oGroupBox12", "TGroupBox", "grpHorasLaboradas", "Parametros", {168, 240, 306, 112});
        row("oLabel32", "TLabel", "oGroupBox12", "Al periodo", {44, 88, 48, 14});
        row("cmbYear", "TComboBox", "oGroupBox12", "", {136, 12, 100, 21});
        row("cmbTipoNomina", "TComboBox", "oGroupBox12", "", {136, 36, 146, 21});
        row("cmbPeriodo1", "TComboBox", "oGroupBox12", "", {136, 60, 100, 21});
        row("cmbPeriodo2", "TComboBox", "oGroupBox12", "", {136, 84, 100, 21});
        row("oLabel31", "TLabel", "oGroupBox12", "Periodo", {44, 64, 37, 14});
        row("oLabel33", "TLabel", "oGroupBox12", "Tipo de Nomina", {44, 40, 76, 14});
        row("oLabel46", "TLabel", "oGroupBox12", "Año", {44, 16, 20, 14});
        row("grupoOrden", "TGroupBox", "grpHorasLaboradas", "Ordenado por", {168, 356, 306, 82});
        row("opt1", "TRadio", "grupoOrden", "Código", {44, 20, 90, 18}, true);
        row("opt2", "TRadio", "grupoOrden", "Nombre", {44, 40, 90, 18});
        row("opt3", "TRadio", "grupoOrden", "Puesto", {44, 60, 242, 18});
        row("opt4", "TRadio", "grupoOrden", "Departamento y  Código", {44, 80, 186, 18}, false,
            true, false);
        row("opt5", "TRadio", "grupoOrden", "Depto. Supervisor y nombre", {44, 100, 230, 18}, false,
            true, false);
        row("opt6", "TRadio", "grupoOrden", "Depto. Supervisor y código", {44, 120, 218, 18}, false,
            true, false);
        row("btnHorasLaboradas", "TBtnBmp", "grpHorasLaboradas", "Imprimir Reporte",
            {208, 464, 214, 38});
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
        QFETCH(bool, shown);
        auto *w = m_page->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(PageInspect::caption(w), caption);
        QCOMPARE(w->geometry(), bounds);
        auto *button = qobject_cast<QAbstractButton *>(w);
        // Labels, combos and group boxes are not buttons, so they yield false here, which matches
        // their rows' default.
        QCOMPARE(button && button->isChecked(), checked);
        QCOMPARE(w->isEnabled(), enabled);
        // isHidden() reads the widget's own hide state, not whether it is on screen, so it does
        // not depend on its parents' visibility.
        QCOMPARE(!w->isHidden(), shown);
    }

    // The two rules, through the controls: the user's clicks run them, the
    // program's choices do not.
    void enableRules_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("desglozado");
        QTest::addColumn<bool>("orden");
        QTest::newRow("as the page opens") << QStringList{} << false << true;
        QTest::newRow("by cost centre") << QStringList{"click:optPorCC"} << true << true;
        QTest::newRow("by cost centre, then by position keeps it")
            << QStringList{"click:optPorCC", "click:optPorPuesto"} << true << true;
        QTest::newRow("by position, then schedule turns it off")
            << QStringList{"click:optPorCC", "click:optPorPuesto", "click:optPorHorario"} << false
            << true;
        // Without optPorCC first, optPorPuesto leaves the check box disabled, as it opened.
        QTest::newRow("by position from the start keeps it off")
            << QStringList{"click:optPorPuesto"} << false << true;
        QTest::newRow("schedule and cost centre turns it off")
            << QStringList{"click:optPorCC", "click:optHorarioyCC"} << false << true;
        QTest::newRow("by cost centre from the program: no handler")
            << QStringList{"code:optPorCC"} << false << true;
        QTest::newRow("Total General") << QStringList{"click:optTotalGeneral"} << false << false;
        QTest::newRow("Total General, then Detalle")
            << QStringList{"click:optTotalGeneral", "click:optDetalle"} << false << true;
        QTest::newRow("Total General from the program: no handler")
            << QStringList{"code:optTotalGeneral"} << false << true;
        // The rules are independent: one click in each group sets both states.
        QTest::newRow("both rules at once")
            << QStringList{"click:optPorCC", "click:optTotalGeneral"} << true << false;
    }
    void enableRules()
    {
        QFETCH(QStringList, actions);
        QFETCH(bool, desglozado);
        QFETCH(bool, orden);
        act(actions);
        QCOMPARE(control("chkDesglozado")->isEnabled(), desglozado);
        QCOMPARE(control("grupoOrden")->isEnabled(), orden);
        // After the user's own clicks the page agrees with the table the actions keep.
        if (!actions.join(QLatin1Char(' ')).contains(QLatin1String("code:")))
            QCOMPARE(HorasLaboradas::ordenHabilitado(m_page->parametros().imprimir), orden);
    }

    // The lists as the page opens and after the user changes year and type;
    // the periods in text order.
    void lists()
    {
        // The year list is exactly HorasLaboradas::ayos(), in the same order.
        QCOMPARE(items(control<QComboBox>("cmbYear")), HorasLaboradas::ayos());
        // The opening year, type and period range are those of filtroInicial().
        const P inicial = HorasLaboradas::filtroInicial();
        QCOMPARE(m_page->parametros().ayo, inicial.ayo);
        QCOMPARE(m_page->parametros().tipoNomina, inicial.tipoNomina);
        QCOMPARE(m_page->parametros().periodoDe, inicial.periodoDe);
        QCOMPARE(m_page->parametros().periodoA, inicial.periodoA);

        // choose emits activated, so picking the year and then the type reloads both period lists.
        choose("cmbYear", QStringLiteral("2024"));
        choose("cmbTipoNomina", QStringLiteral("04 Quincenal"));
        const QStringList periodos = items(control<QComboBox>("cmbPeriodo1"));
        // Periods sort as text, so "10" and "11" come before "2".
        QCOMPARE(periodos.mid(0, 4), (QStringList{"1", "10", "11", "2"}));
        QCOMPARE(items(control<QComboBox>("cmbPeriodo2")), periodos);
        // After the reload both period lists select their first item, "1".
        QCOMPARE(control<QComboBox>("cmbPeriodo1")->currentText(), QStringLiteral("1"));
        QCOMPARE(control<QComboBox>("cmbPeriodo2")->currentText(), QStringLiteral("1"));
    }

    // The controls read into the parameters at the press.
    void parametros_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<P>("expected");
        // Starts from filtroInicial and applies one change, so each row states only what its
        // clicks alter.
        const auto with = [](const std::function<void(P &)> &change) {
            P p = HorasLaboradas::filtroInicial();
            change(p);
            return p;
        };
        QTest::newRow("as the page opens") << QStringList{} << with([](P &) {});
        // Click order matters. chkDesglozado can only be clicked after optPorCC enables it, and
        // opt2 must come before optTotalGeneral, which disables grupoOrden and the radios inside
        // it.
        QTest::newRow("total by cost centre, broken down, by name")
            << QStringList{"click:optPorCC", "click:chkDesglozado", "click:opt2",
                           "click:optTotalGeneral"}
            << with([](P &p) {
                   p.reportePor = P::ReportePor::Centro;
                   p.desglozado = true;
                   p.orden = P::Orden::Nombre;
                   p.imprimir = P::Imprimir::TotalGeneral;
               });
        QTest::newRow("by schedule and cost centre, by position")
            << QStringList{"click:optHorarioyCC", "click:opt3"} << with([](P &p) {
                   p.reportePor = P::ReportePor::HorarioYCentro;
                   p.orden = P::Orden::Puesto;
               });
        // optPorPuesto alone leaves desglozado and the order at their opening values.
        QTest::newRow("by position") << QStringList{"click:optPorPuesto"}
                                     << with([](P &p) { p.reportePor = P::ReportePor::Puesto; });
    }
    void parametros()
    {
        QFETCH(QStringList, actions);
        QFETCH(P, expected);
        act(actions);
        QCOMPARE(m_page->parametros(), expected);
    }

    // The button prints the combination's template with the page's values.
    void imprime_data()
    {
        // ordenes holds three statement values: 1 for Detalle or 2 for Total General, then 1 for
        // Código or 2 for Nombre, then 'S' with Detalle and 'N' with Total General in these rows.
        // So the opening page, Detalle by Código, sends 1,1,'S', and Total General by Nombre sends
        // 2,2,'N'.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("ordenes");
        QTest::newRow("as the page opens") << QStringList{} << "horasLaboradasDetallexHorario.fr3"
                                           << "1,1,'S'";
        // opt2 is clicked before Total General disables grupoOrden, and the statement still
        // carries its 2.
        QTest::newRow("Total General by cost centre, the order still sent")
            << QStringList{"click:opt2", "click:optPorCC", "click:optTotalGeneral"}
            << "horasLaboradasTotalGeneralxCC.fr3"
            << "2,2,'N'";
        QTest::newRow("Detalle by position, by name")
            << QStringList{"click:optPorPuesto", "click:opt2"} << "horasLaboradasDetallexPuesto.fr3"
            << "1,2,'S'";
        QTest::newRow("Total General by schedule and cost centre")
            << QStringList{"click:optHorarioyCC", "click:optTotalGeneral"}
            << "horasLaboradasTotalGeneralxHorarioyCC.fr3"
            << "2,1,'N'";
    }
    void imprime()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, plantilla);
        QFETCH(QString, ordenes);
        act(actions);
        // Year 2024, type 04 and period 6 as the upper bound. The lower period stays "1" after the
        // cascade, which gives 777,04,1,6,2024 in the statement.
        choose("cmbYear", QStringLiteral("2024"));
        choose("cmbTipoNomina", QStringLiteral("04 Quincenal"));
        choose("cmbPeriodo2", QStringLiteral("6"));
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // Drains everything sent so far, including the list loading, so only the press's own
        // statement is compared.
        m_session->takeStatements();
        QTest::mouseClick(control("btnHorasLaboradas"), Qt::LeftButton);
        // None of these combinations may report a message to the user.
        QCOMPARE(recorder.entries().size(), 0);
        // Compared as exact text, with the fixed tail ,'N','','' after the three order values.
        QCOMPARE(m_session->takeStatements(),
                 QStringList{QStringLiteral("exec QuelvaroGetHorasLaboradas   777,04,1,6,2024,") +
                             ordenes + QStringLiteral(",'N','',''")});
        // Exactly one preview, matched to the combination's template by file name only.
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(), plantilla);
    }
};

QTEST_MAIN(TestTFldHorasLaboradas)
#include "tst_tfldhoraslaboradas.moc"

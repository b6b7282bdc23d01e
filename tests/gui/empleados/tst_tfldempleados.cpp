// The employees page, offscreen, on the demo database with the three
// companies chosen: every control with its caption, bounds and first state,
// the list each filter loads (by the user's choice only), the marks a double
// click toggles and their picture, and each option of the list reaching its
// window: the password window for the marked employees, named by company and
// code, which changes only those employees; the access log; the CFDI
// movements hook; the other options. QUELVARO_SNAPSHOTS names a folder where
// a picture of the page is left, for looking at it.

#include "support/GuiSession.h"
#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "app/frmBitacora.h"
#include "app/frmNuevoPassword.h"
#include "app/frmOtrasOpciones.h"
#include "core/Messages.h"
#include "folders/empleados/Empleados.h"
#include "folders/cfdi/frmMovimientosCFDI.h"
#include "folders/empleados/TFldEmpleados.h"
#include "folders/empleados/TFldOrganigrama.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Closes every window an option opened.
void closeWindows()
{
    // Walks every top-level window and closes only the four kinds the options open, leaving the
    // tab widget to cleanup.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmNuevoPassword *>(w) || qobject_cast<frmBitacora *>(w) ||
            qobject_cast<frmOtrasOpciones *>(w) || qobject_cast<frmMovimientosCFDI *>(w))
            w->close();
    }
    // Runs the deletions those closes posted now, so a window from one test is gone before
    // GuiSession::window looks in the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Unlike the summary pages, each test builds a new session and a new page in init and drops both
// in cleanup.
class TestTFldEmpleados : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    QTabWidget *m_tabs = nullptr;
    TFldEmpleados *m_page = nullptr;

    // The grid is reached through the page's accessor, not by a name search.
    ArrayBrowse *grid() const { return m_page->oArrayBrowse1(); }

    // The user clicks an item of the options list.
    void choose(int item)
    {
        // Clicks the middle of the item on the viewport, which receives a list's mouse input.
        // Items 0 to 3 are "Asignar Password", "Reporte de Accesos", "Reporte Movimientos CFDI"
        // and "Mas opciones".
        QListWidget *list = m_page->oOptionList1();
        const QRect rect = list->visualItemRect(list->item(item));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The user double-clicks a row (its position in the list) on its name.
    void doubleClick(int row)
    {
        // Aims at the row's Nombre cell; a single click comes first, as it does in a user's double
        // click.
        QTableView *view = grid()->view();
        const QRect rect = view->visualRect(view->model()->index(row, Empleados::ColNombre));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The list position of an employee; -1 when it is not shown.
    int position(int empresa, int codigo) const
    {
        // Matches on columns 0 and 1, Empresa and Codigo. A code alone is not enough, since 1001
        // appears in companies 1, 2 and 3. Only rows shown under the current filter are searched.
        for (int i = 0; i < grid()->rowCount(); ++i) {
            const Row &r = grid()->rows().at(i);
            if (r.value(0).toInt() == empresa && r.value(1).toInt() == codigo)
                return i;
        }
        return -1;
    }
    // Unmarks every row, as the database may deliver some marked.
    void unmarkAll()
    {
        for (int i = 0; i < grid()->rowCount(); ++i) {
            // Copies each shown row, sets its mark to "N" and writes it back through the model.
            Row r = grid()->rows().at(i);
            r[Empleados::ColMarca] = QStringLiteral("N");
            grid()->model()->setRow(i, r);
        }
    }

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        // Registered once for all tests; otherWindows registers again to restore the CFDI hook
        // that cleanup clears.
        FolderRegistry::olvida(QStringLiteral("Empleados"));
        registraCarpetaEmpleados();
    }

    void init()
    {
        m_session = std::make_unique<TestSession>();
        // Key 733 with all three companies chosen, so the list holds employees of companies 1, 2
        // and 3.
        QVERIFY(m_session->choose(733, {1, 2, 3}));
        m_tabs = new QTabWidget;
        // At 664 by 589 the page lays out at the bounds given in controls_data.
        m_tabs->resize(664, 589);
        const FolderRegistry::Factory factory = FolderRegistry::busca(QStringLiteral("EMPLEADOS"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldEmpleados *>(factory());
        QVERIFY(m_page);
        m_page->New(m_tabs);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }
    void cleanup()
    {
        // Windows are closed while the page that opened them still exists.
        closeWindows();
        // Clears the static hook. otherWindows installs a lambda that refers to its local counter,
        // and it must not be called after that test has returned.
        TFldEmpleados::setAbreMovimientosCfdi({});
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
        // The session goes last, after the page and its windows.
        m_session.reset();
    }

    void tab()
    {
        QCOMPARE(m_tabs->count(), 1);
        QCOMPARE(m_tabs->tabText(0), QStringLiteral("FldEmpleados"));
        QVERIFY(m_page->lOpen());
        GuiSession::snapshot(m_tabs, QStringLiteral("TFldEmpleados"));
    }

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
        row("oExplorerBar1", "TGroupBox", "TFldEmpleados", "Opciones:", QRect(0, 0, 200, 551));
        row("oOptionList1", "QListWidget", "oExplorerBar1", "", QRect(11, 36, 178, 226));
        row("oGroupBox1", "TGroupBox", "TFldEmpleados",
            "Empleados Vigentes:", QRect(192, 28, 454, 522));
        row("oArrayBrowse1", "TArrayBrowse", "oGroupBox1", "", QRect(0, 20, 454, 498));
        row("oLabel1", "TLabel", "TFldEmpleados", "Mostrar:", QRect(244, 8, 39, 14));
        row("oCombobox1", "TComboBox", "TFldEmpleados", "", QRect(296, 4, 100, 21));
    }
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
    }

    void details()
    {
        QListWidget *list = m_page->oOptionList1();
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->item(i)->text());
        QCOMPARE(items, QStringList({"Asignar Password", "Reporte de Accesos",
                                     "Reporte Movimientos CFDI", "Mas opciones", ""}));
        // The blank fifth item has no flags, so it can be neither selected nor clicked into an
        // action.
        QCOMPARE(list->item(4)->flags(), Qt::NoItemFlags); // the separator
        // Only the family is compared, against the font FormKit builds for "Arial Narrow" at size
        // 12.
        QCOMPARE(list->font().family(), FormKit::font("Arial Narrow", 12).family());
        QComboBox *combo = m_page->oCombobox1();
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), QStringLiteral("Activos"));
        QVERIFY(!combo->isEditable());
        QStringList headers;
        QList<int> hidden;
        // Reads the first five headers and which of those columns are hidden; only column 4,
        // "Column5", is.
        for (int c = 0; c < 5; ++c) {
            headers.append(grid()->model()->headerData(c, Qt::Horizontal).toString());
            if (grid()->model()->column(c).hidden)
                hidden.append(c);
        }
        QCOMPARE(headers, QStringList({"Empresa", "Codigo", "Nombre", "Sel.", "Column5"}));
        QCOMPARE(hidden, QList<int>{4});
        QVERIFY(grid()->toolTip().contains(
            QStringLiteral("Para seleccionar a los trabajadores, \"Doble Click\"")));
        // Opening uses default parameters, with the "Activos" filter chosen in the combo.
        QCOMPARE(m_page->parametros(), ParametrosEmpleados());
    }

    // Opening loads the employed of the three companies; a filter the user
    // chooses reloads, one chosen from the program does not.
    void filter_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("filtro");
        // The combo index and the filter number the statement must carry: index 1 gives 2, index 2
        // gives 3, index 0 gives 1.
        QTest::newRow("Bajas") << 1 << 2;
        QTest::newRow("Todos") << 2 << 3;
        QTest::newRow("Activos again") << 0 << 1;
    }
    void filter()
    {
        QFETCH(int, index);
        QFETCH(int, filtro);
        ParametrosEmpleados p;
        // Before any choice, the grid holds what Empleados::lista returns for default parameters.
        QCOMPARE(grid()->rows(), RowSet(Empleados::lista(p)));
        m_session->takeStatements();
        QComboBox *combo = m_page->oCombobox1();
        // A change made from code does not emit activated, so nothing is reloaded and no statement
        // goes out.
        combo->setCurrentIndex(index);
        QCOMPARE(m_session->takeStatements(), QStringList());
        emit combo->activated(index); // as the user's choice arrives
        // The statement carries the key trimmed. For "Bajas" it reads " exec
        // dbo.ObtenAdminDrelmoEmpleadosActivos 2," followed by that key.
        const QString key = appData().oLlaveTemporal->trimmed();
        QCOMPARE(m_session->takeStatements(),
                 QStringList{QStringLiteral(" exec dbo.ObtenAdminDrelmoEmpleadosActivos %1,%2")
                                 .arg(filtro)
                                 .arg(key)});
        // The page's parameters now hold the chosen filter, and the grid matches lista for them.
        p.filtro = static_cast<ParametrosEmpleados::Filtro>(filtro);
        QCOMPARE(m_page->parametros(), p);
        QCOMPARE(grid()->rows(), RowSet(Empleados::lista(p)));
    }

    // A double click marks and unmarks, with its picture; a flag that is
    // neither "S" nor "N" stays; a reload gives the marks as stored.
    void marks()
    {
        // Starting with no marks, the first double click must set "S".
        unmarkAll();
        const int row = position(2, 1001);
        QVERIFY(row >= 0);
        const auto picture = [this](int r) {
            // The mark's picture is the decoration of the Sel column; an unmarked row has none.
            return grid()->model()->data(grid()->model()->index(r, Empleados::ColSel),
                                         Qt::DecorationRole);
        };
        QVERIFY(picture(row).value<QIcon>().isNull());
        doubleClick(row);
        QCOMPARE(grid()->rows().at(row).at(Empleados::ColMarca).toString(), QStringLiteral("S"));
        QVERIFY(!picture(row).value<QIcon>().isNull());
        doubleClick(row);
        QCOMPARE(grid()->rows().at(row).at(Empleados::ColMarca).toString(), QStringLiteral("N"));
        QVERIFY(picture(row).value<QIcon>().isNull());

        // A row flagged "X" keeps that flag through a double click, as the comment above says.
        Row odd = grid()->rows().at(row);
        odd[Empleados::ColMarca] = QStringLiteral("X");
        grid()->model()->setRow(row, odd);
        doubleClick(row);
        QCOMPARE(grid()->rows().at(row).at(Empleados::ColMarca).toString(), QStringLiteral("X"));

        // Choosing "Activos" again reloads from the database, so the local marks, "X" included,
        // give way to lista's rows.
        emit m_page->oCombobox1()->activated(0);
        QCOMPARE(grid()->rows(), RowSet(Empleados::lista(ParametrosEmpleados())));
    }

    void nobodyMarked()
    {
        unmarkAll();
        ScopedMessageRecorder recorder;
        // With nothing marked, "Asignar Password" raises one Stop message and opens no window.
        choose(0);
        QCOMPARE(recorder.entries(),
                 (QList<MessageRecorder::Entry>{
                     {MsgKind::Stop, QStringLiteral("Atención!!!"),
                      QStringLiteral("No ha seleccionado a ningun empleado.")}}));
        QCOMPARE(GuiSession::window<frmNuevoPassword>(), nullptr);
    }

    // Three employees marked, among them the 1001 of companies 1 and 3: the
    // window gets them by company and code in list order; with the RFC box
    // ticked and the question answered yes, exactly they change.
    void assignPassword()
    {
        unmarkAll();
        // Marked in the order company 3, then company 1 twice. The codes string below still comes
        // sorted by company and code.
        const QList<QPair<int, int>> chosen{{3, 1001}, {1, 1001}, {1, 1004}};
        for (const auto &[empresa, codigo] : chosen) {
            const int row = position(empresa, codigo);
            QVERIFY(row >= 0);
            doubleClick(row);
        }
        const QString all = QStringLiteral(
            "select empresa, codigo, password, seleccionado from drelmo_empleados order by 1, 2");
        // Every employee's password and flag before the change, for comparing afterwards.
        const RowSet before = m_session->stored(all);
        choose(0);
        // The format is empresa:codigo, separated by commas.
        QCOMPARE(m_page->cCodigos(), QStringLiteral("1:1001,1:1004,3:1001"));
        auto *window = GuiSession::window<frmNuevoPassword>();
        QVERIFY(window);
        QCOMPARE(window->codigos(), m_page->cCodigos());
        // The window is not modal, so the test can go on clicking in it.
        QVERIFY(!window->isModal());
        // The click lands near the left edge of the RFC box, on its indicator.
        QTest::mouseClick(window->oCheckbox1(), Qt::LeftButton, {}, QPoint(6, 9));
        ScopedMessageRecorder recorder;
        // The confirmation question is answered yes.
        recorder.scriptAnswers({true});
        m_session->takeStatements();
        QTest::mouseClick(window->oButton1(), Qt::LeftButton);
        // Each company's codes alone, under a key that names that company only.
        const QStringList sent = m_session->takeStatements();
        const QStringList calls = sent.filter(QStringLiteral("ModificaAdminDrelmoPassword"));
        // There is one call per company: company 1 sends 1001 and 1004 together, company 3 sends
        // 1001.
        QCOMPARE(calls.size(), 2);
        QVERIFY2(calls.at(0).startsWith(
                     QStringLiteral("exec dbo.ModificaAdminDrelmoPassword '1001,1004','Null',")),
                 qPrintable(calls.at(0)));
        QVERIFY2(calls.at(1).startsWith(
                     QStringLiteral("exec dbo.ModificaAdminDrelmoPassword '1001','Null',")),
                 qPrintable(calls.at(1)));
        // One company selection is inserted for each of the two calls.
        QCOMPARE(sent.filter(QStringLiteral("QuelvaroInsertaEmpresasSeleccionadas")).size(), 2);
        // The call does not end with the session's key, so each call runs under a key of its own.
        QVERIFY(!calls.at(0).endsWith(QLatin1Char(',') + appData().oLlaveTemporal->trimmed()));
        QCOMPARE(recorder.last().text,
                 QStringLiteral("El servidor confirmó el nuevo password de 3 empleados."));
        QCOMPARE(recorder.last().kind, MsgKind::Info);
        RowSet after = m_session->stored(all);
        RowSet unchanged = before;
        const auto marked = [&chosen](const Row &r) {
            return chosen.contains({r.at(0).toInt(), r.at(1).toInt()});
        };
        // Exactly the three marked rows must exist afterwards, and every other row must equal its
        // state before.
        QCOMPARE(qsizetype(std::count_if(after.cbegin(), after.cend(), marked)), 3);
        after.removeIf(marked);
        unchanged.removeIf(marked);
        QCOMPARE(after, unchanged);
        // Company 2's 1001 has the same code but was not marked, so it must have no password
        // stamped within the last minute.
        QCOMPARE(m_session
                     ->stored(QStringLiteral("select count(*) from drelmo_empleados where "
                                             "codigo = 1001 and empresa = 2 and password "
                                             "is not null and fecha_password > "
                                             "datetime('now', 'localtime', '-1 minute')"))
                     .value(0)
                     .value(0)
                     .toInt(),
                 0);
    }

    // The random box and the RFC box exclude each other.
    void passwordKinds()
    {
        unmarkAll();
        // The first shown row is marked so the password window can open at all.
        doubleClick(0);
        choose(0);
        auto *window = GuiSession::window<frmNuevoPassword>();
        QVERIFY(window);
        // Ticking the RFC box and then the random box leaves only the random one checked.
        QTest::mouseClick(window->oCheckbox1(), Qt::LeftButton, {}, QPoint(6, 9));
        QTest::mouseClick(window->oCheckbox2(), Qt::LeftButton, {}, QPoint(6, 9));
        GuiSession::snapshot(window, QStringLiteral("frmNuevoPassword"));
        QCOMPARE(window->oCheckbox1()->isChecked(), false);
        QCOMPARE(window->oCheckbox2()->isChecked(), true);
        QCOMPARE(window->oCheckbox2()->text(), QStringLiteral("Asignar password aleatorio"));
        // Ticking the RFC box again clears the random box.
        QTest::mouseClick(window->oCheckbox1(), Qt::LeftButton, {}, QPoint(6, 9));
        QCOMPARE(window->oCheckbox2()->isChecked(), false);
    }

    // The random box through the window: one password for each marked
    // employee, shown once; the window closes; the third company's 1001 stays.
    void randomPassword()
    {
        unmarkAll();
        // Marks 1001 in companies 1 and 2 and leaves company 3's 1001 unmarked.
        for (int empresa : {1, 2})
            doubleClick(position(empresa, 1001));
        const QString third = QStringLiteral(
            "select password, fecha_password from drelmo_empleados where empresa = 3 and "
            "codigo = 1001");
        const RowSet before = m_session->stored(third);
        choose(0);
        auto *window = GuiSession::window<frmNuevoPassword>();
        QVERIFY(window);
        QTest::mouseClick(window->oCheckbox2(), Qt::LeftButton, {}, QPoint(6, 9));
        ScopedMessageRecorder recorder;
        recorder.scriptAnswers({true});
        QTest::mouseClick(window->oButton1(), Qt::LeftButton);
        // After confirming, the window closes itself.
        QCOMPARE(GuiSession::window<frmNuevoPassword>(), nullptr);
        // There are two messages: the question, then the passwords.
        QCOMPARE(recorder.count(), 2);
        const MessageRecorder::Entry shown = recorder.last();
        QCOMPARE(shown.kind, MsgKind::Info);
        // Lines are separated by '\r'. A first line is followed by one line per employee,
        // "empresa:codigo: " then the password, so two employees make three lines.
        const QStringList lines = shown.text.split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("1:1001: ")));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("2:1001: ")));
        // Company 3's 1001 shares the code but was not marked, so its password and date stay as
        // they were.
        QCOMPARE(m_session->stored(third), before);
    }

    void otherWindows()
    {
        // Item 1 opens the access log and item 3 opens the other options.
        choose(1);
        QVERIFY(GuiSession::window<frmBitacora>());
        choose(3);
        QVERIFY(GuiSession::window<frmOtrasOpciones>());
        // As the program registers the page, the item opens the CFDI movements window.
        FolderRegistry::olvida(QStringLiteral("Empleados"));
        registraCarpetaEmpleados();
        choose(2);
        QVERIFY(GuiSession::window<frmMovimientosCFDI>());
        closeWindows();
        // Without a CFDI movements window installed the item does nothing.
        TFldEmpleados::setAbreMovimientosCfdi({});
        // With the hook empty this click opens nothing and must not fail.
        choose(2);
        int opened = 0;
        // A counting hook shows that one click calls it exactly once.
        TFldEmpleados::setAbreMovimientosCfdi([&opened] { ++opened; });
        choose(2);
        QCOMPARE(opened, 1);
        // An option is an action: nothing stays chosen in the list.
        QCOMPARE(m_page->oOptionList1()->currentRow(), -1);
    }

    // The organisation chart shows only its notice and the logo.
    void organigrama()
    {
        // The tab widget lives on the stack; the page New places in it is destroyed along with it
        // when the test returns.
        QTabWidget tabs;
        tabs.resize(770, 518);
        auto *page = new TFldOrganigrama;
        page->New(&tabs);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QCOMPARE(tabs.tabText(0), QStringLiteral("Organigrama"));
        auto *group = page->findChild<QGroupBox *>(QStringLiteral("oGroupBox1"));
        QVERIFY(group);
        QCOMPARE(group->geometry(), QRect(12, 8, 730, 450));
        auto *notice = page->findChild<QLabel *>(QStringLiteral("oLabel1"));
        QVERIFY(notice);
        QCOMPARE(notice->parentWidget(), group);
        QCOMPARE(notice->text(), QStringLiteral("Esta opción aún se encuentra en desarrollo, "
                                                "disculpe las molestias."));
        QCOMPARE(notice->geometry(), QRect(128, 260, 466, 24));
        auto *logo = page->findChild<QLabel *>(QStringLiteral("oImage1"));
        QVERIFY(logo);
        QCOMPARE(logo->geometry(), QRect(268, 172, 182, 62));
        QVERIFY(!logo->pixmap().isNull());
        // The chart is opened here directly; it is not registered as a folder.
        QVERIFY(!FolderRegistry::existe(QStringLiteral("Organigrama")));
        GuiSession::snapshot(&tabs, QStringLiteral("TFldOrganigrama"));
    }
};

QTEST_MAIN(TestTFldEmpleados)
#include "tst_tfldempleados.moc"

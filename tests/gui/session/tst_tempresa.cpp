// Company selection and its viewer, offscreen: the grid and its marks, the
// updater run on opening, what "Aceptar" and "Salir" do.

#include "support/DemoLock.h"
#include "support/GuiSession.h"

#include "app/TActualiza.h"
#include "app/TBusMultiples.h"
#include "app/TEmpresa.h"
#include "app/TPrincipal.h"
#include "app/mdlUsuario.h"
#include "core/Platform.h"
#include "gateway/Gateway.h"
#include "ui/ArrayBrowse.h"
#include "ui/ArrayBrowseModel.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The sequence a desktop sends for a double click on a cell: click, press,
// double-click, release.
void doubleClickCell(QTableView *view, int position, int column)
{
    // Tests company selection, its marks and what follows each choice, with a connected GuiSession
    // per test under the administrator's name. Helpers at the top double-click grid cells with
    // real mouse events and read the marks as a string, one character per row, x for marked. The
    // tests check the grid layout, marking by double click and by the select-all box, that
    // "Aceptar" opens the main window with the chosen name or refuses when nothing is recorded,
    // the updater dialog run on opening, and the viewer of the selected companies under a
    // temporary key. cleanup clears the random source before stopping the session.
    const QPoint at = view->visualRect(view->model()->index(position, column)).center();
    QWidget *viewport = view->viewport();
    // A click before the press and the hand-built double-click event, so the view sees the same
    // order of events a desktop would send.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    // The event carries both the viewport position and its global position, with the left button
    // held and no modifiers.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dbl);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// Double-clicks the cell of the first column in the row shown at a position.
void doubleClickMark(TEmpresa &form, int position)
{
    // Column 0 holds the mark, so only a double click there toggles it.
    doubleClickCell(form.arrayEmpresa()->view(), position, 0);
}

QString marks(const TEmpresa &form)
{
    QString out;
    for (const Row &row : form.arrayEmpresa()->rows())
        out += row.first().toString() == QLatin1String(" ") ? QLatin1Char('x') : QLatin1Char('.');
    return out;
}

} // namespace

class TestTEmpresa : public QObject
{
    Q_OBJECT

    GuiSession m_session;

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
    }
    void init()
    {
        m_session.start();
        // As after login: connected, the administrator's session.
        m_session.connect();
        appData().UsuarioGet = QStringLiteral("administrador");
    }
    void cleanup()
    {
        // Clears the random source before the session stops, so a later test does not inherit it.
        Platform::setRandom({});
        m_session.stop();
    }

    void formAndGrid()
    {
        TEmpresa form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Empresa"));
        QCOMPARE(form.size(), QSize(705, 325));
        QCOMPARE(form.chkTodo()->text(), QStringLiteral("Seleccionar Todos"));
        QCOMPARE(form.chkTodo()->geometry(), QRect(12, 8, 226, 26));
        QCOMPARE(form.arrayEmpresa()->geometry(), QRect(4, 36, 694, 242));
        QCOMPARE(form.btnAceptar()->geometry(), QRect(224, 284, 110, 30));
        QCOMPARE(form.btnSalir()->geometry(), QRect(396, 284, 110, 30));
        QStringList headers;
        QList<int> widths;
        for (const ArrayBrowseColumn &c : form.arrayEmpresa()->model()->columns()) {
            headers << c.header;
            widths << c.width;
        }
        QCOMPARE(headers,
                 (QStringList{"Selecionar", "Empresa", "Nombre", "Registro Patronal", "R.F.C"}));
        // Widths in header order; the name column is the widest at 216.
        QCOMPARE(widths, (QList<int>{87, 79, 216, 134, 134}));
        QCOMPARE(form.arrayEmpresa()->hasRecordSelector(), true);
        QCOMPARE(form.arrayEmpresa()->isFilterBarVisible(), true);
        // The demo database holds three companies.
        QCOMPARE(form.arrayEmpresa()->rowCount(), 3);
        // The database was brought up to date as the form opened.
        QVERIFY(Gateway::exists(StatementBuilder("select * from sqlite_master where name = "
                                                 "'ActualizaDB'")));
        form.show();
        GuiSession::snapshot(&form, QStringLiteral("TEmpresa"));
    }

    void marking()
    {
        TEmpresa form;
        form.show();
        // Clicking the select-all box at (6, 13) marks all three rows.
        QTest::mouseClick(form.chkTodo(), Qt::LeftButton, {}, QPoint(6, 13));
        QCOMPARE(marks(form), QStringLiteral("xxx"));
        // Double-clicking row 1's mark column unmarks it, leaving x.x.
        doubleClickMark(form, 1);
        QCOMPARE(marks(form), QStringLiteral("x.x"));
        // A double click elsewhere in the row changes nothing.
        doubleClickCell(form.arrayEmpresa()->view(), 0, 2);
        QCOMPARE(marks(form), QStringLiteral("x.x"));
        // The first column draws the chosen ones with the check mark.
        const QIcon chosen = form.arrayEmpresa()->model()->columns().first().image(
            0, form.arrayEmpresa()->rows().at(0));
        QCOMPARE(chosen.cacheKey(), FormKit::icon(QStringLiteral("angulo2")).cacheKey());
        // Unticking clears every mark, from code nothing happens.
        form.chkTodo()->setChecked(true);
        QCOMPARE(marks(form), QStringLiteral("x.x"));
        QTest::mouseClick(form.chkTodo(), Qt::LeftButton, {}, QPoint(6, 13));
        QCOMPARE(marks(form), QStringLiteral("..."));
        GuiSession::snapshot(&form, QStringLiteral("TEmpresa-marcas"));
    }

    void aceptar_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("verButtons");
        // A single mark shows the company's full name in the main window; several show MULTIPLE
        // and make btnVerEmpresas visible.
        QTest::newRow("one") << QList<int>{2}
                             << QStringLiteral("Servicios Hoteleros de la Costa del Pacífico, S.A. "
                                               "de C.V.")
                             << false;
        QTest::newRow("several") << QList<int>{0, 2} << "MULTIPLE" << true;
    }
    void aceptar()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QString, name);
        QFETCH(bool, verButtons);
        // A fresh user object before the form, for the main window that "Aceptar" opens.
        appData().oUsuario = std::make_shared<mdlUsuario>();
        auto *form = new TEmpresa();
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        // Each position is double-clicked once, marking it from unmarked.
        for (const int position : positions)
            doubleClickMark(*form, position);
        ScopedMessageRecorder messages;
        QTest::mouseClick(form->btnAceptar(), Qt::LeftButton);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(GuiSession::window<TEmpresa>(), nullptr);
        auto *principal = GuiSession::window<TPrincipal>();
        QVERIFY(principal);
        QCOMPARE(principal->nombreEmpresa(), name);
        QCOMPARE(principal->findChild<QWidget *>("btnVerEmpresas")->isVisible(), verButtons);
    }

    void aceptarWithoutMarks()
    {
        TEmpresa form;
        form.show();
        ScopedMessageRecorder messages;
        QTest::mouseClick(form.btnAceptar(), Qt::LeftButton);
        QCOMPARE(messages.last().text, QStringLiteral("No ha seleccionado ninguna empresa."));
        QVERIFY(form.isVisible());
        // cIniciado stays ".f." when nothing is chosen; "Salir" sets ".t.".
        QCOMPARE(appData().cIniciado, QStringLiteral(".f."));
    }

    // Another program writing to the database past the wait: the choice is not
    // recorded, so the form stays with its message and no main window opens
    // (every folder would find nothing under the key).
    void aceptarWhenTheChoiceIsNotRecorded()
    {
        TEmpresa form;
        form.show();
        doubleClickMark(form, 0);
        ScopedMessageRecorder messages;
        {
            // The write lock is held only inside this block, so the click meets a busy database
            // and the retry after the brace does not.
            const DemoLock lock(QDir(m_session.dir()).filePath("quelvaro-demo.db"),
                                DemoLock::Kind::Write);
            QVERIFY(lock.held());
            QTest::mouseClick(form.btnAceptar(), Qt::LeftButton);
        }
        // The database's own alert comes first, and the form's Stop message comes last.
        QCOMPARE(messages.entries().first().kind, MsgKind::Alert); // the database's error box
        QCOMPARE(messages.last().kind, MsgKind::Stop);
        QCOMPARE(messages.last().text,
                 QStringLiteral("La base de datos no aceptó registrar las empresas "
                                "seleccionadas, y sin ese registro no se puede continuar. Intente "
                                "de nuevo en un momento; si sigue fallando, avise a su "
                                "administrador de sistemas."));
        QVERIFY(form.isVisible());
        QCOMPARE(GuiSession::window<TPrincipal>(), nullptr);
        // No key is kept when the choice could not be recorded.
        QCOMPARE(appData().oLlaveTemporal.has_value(), false);

        // The other program done, the same choice goes through.
        messages.clear();
        // Once the lock is released, the same marks go through with no message and the main window
        // opens.
        QTest::mouseClick(form.btnAceptar(), Qt::LeftButton);
        QCOMPARE(messages.count(), 0);
        QVERIFY(GuiSession::window<TPrincipal>());
    }

    void salir()
    {
        TEmpresa form;
        form.show();
        QTest::mouseClick(form.btnSalir(), Qt::LeftButton);
        QCOMPARE(form.isVisible(), false);
        QCOMPARE(appData().cIniciado, QStringLiteral(".t."));
        QCOMPARE(GuiSession::window<TPrincipal>(), nullptr);
    }

    void startedWithAUserNameConnectsItself()
    {
        // Dropping the connection shows that building the form connects again and sets up the
        // user, connection and spreadsheet objects itself.
        appData().oAdo.reset();
        TEmpresa form;
        QVERIFY(appData().oAdo && appData().oAdo->lConnected());
        QVERIFY(appData().oUsuario && appData().oConexion && appData().oXLS);
        QCOMPARE(form.arrayEmpresa()->rowCount(), 3);
    }

    void updaterWindow()
    {
        QDir().mkpath("ActualDB");
        QFile script("ActualDB/ActualizaQuelvaro001.sql");
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Two batches, each ending with a GO line and CRLF line endings.
        script.write("CREATE TABLE t (a int)\r\nGO\r\nINSERT INTO t VALUES (1)\r\nGO\r\n");
        script.close();
        TActualiza form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Actualizando Base de Datos"));
        QCOMPARE(form.size(), QSize(332, 81));
        QCOMPARE(form.oLabel1()->text(),
                 QStringLiteral("Espere un momento, se está actualizando la base de datos."));
        QCOMPARE(form.oProgressBar1()->geometry(), QRect(8, 40, 314, 25));
        GuiSession::snapshot(&form, QStringLiteral("TActualiza"));
        // Shown modally, it runs the scripts and closes itself.
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(form.oProgressBar1()->maximum(), 4);
        QCOMPARE(form.oProgressBar1()->value(), 4);
        // The single row inserted by the script is there.
        QCOMPARE(Gateway::rowSet(StatementBuilder("select a from t")).size(), 1);
    }

    void viewer_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Empresa") << "Empresa"
                                 << "arrayEmpresa" << QStringList{"Empresa", "Nombre", "Referencia"}
                                 << "Empresas seleccionadas";
        QTest::newRow("RP") << "RP"
                            << "arrayRP" << QStringList{"Empresa", "Registro Patronal"}
                            << "Registros patronales de las empresas seleccionadas";
        QTest::newRow("RFC") << "RFC"
                             << "arrayRFC" << QStringList{"Empresa", "RFC"}
                             << "RFC de las empresas seleccionadas";
    }
    void viewer()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, grid);
        QFETCH(QStringList, headers);
        QFETCH(QString, caption);
        // Companies 1 and 2 are recorded under the same key, which gives each grid two rows.
        appData().oLlaveTemporal = QStringLiteral("   55");
        appData().oAdo->Execute(QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 55,1"));
        appData().oAdo->Execute(QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 55,2"));
        TBusMultiples form(tipo);
        form.show();
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.isModal(), true);
        int visible = 0;
        // All three grids share one geometry; only the grid for the chosen type is visible and
        // checked in full.
        for (ArrayBrowse *g : form.findChildren<ArrayBrowse *>()) {
            QCOMPARE(g->geometry(), QRect(8, 4, 430, 182));
            if (!g->isVisible())
                continue;
            ++visible;
            QCOMPARE(g->objectName(), grid);
            QCOMPARE(g->rowCount(), 2);
            QStringList actual;
            for (const ArrayBrowseColumn &c : g->model()->columns())
                actual << c.header;
            QCOMPARE(actual, headers);
            // Trimmed, because the cell may carry padding around the company number.
            QCOMPARE(g->model()->cellText(0, 0).trimmed(), QStringLiteral("1"));
        }
        QCOMPARE(visible, 1);
        GuiSession::snapshot(&form, QStringLiteral("TBusMultiples-") + tipo);
        QTest::mouseClick(form.btnSalir(), Qt::LeftButton);
        QCOMPARE(form.isVisible(), false);
    }
};

QTEST_MAIN(TestTEmpresa)
#include "tst_tempresa.moc"

// The main window and its folder host, offscreen: the header, the report buttons
// by permission, the menu, folders opened by page name, the tab keys, help,
// the about box and the clean-up on closing.

#include "support/GuiSession.h"

#include "app/FolderRegistry.h"
#include "app/Sesion.h"
#include "app/TEmpresa.h"
#include "app/TEncabezadoReportes.h"
#include "app/TFormFolder.h"
#include "app/TFrmAbout.h"
#include "app/TPrincipal.h"
#include "core/IniFile.h"
#include "core/Platform.h"
#include "core/SessionFormat.h"
#include "gateway/Gateway.h"
#include "output/report/ReportPreviewWindow.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// A folder that counts its lives and may refuse to close.
class TFldPrueba : public TFormFolder
{
public:
    // Keeps the caption that CreateForm gives the window when it creates it; the tests expect that
    // caption as the tab text.
    explicit TFldPrueba(QString caption) : m_caption(std::move(caption)) {}
    // Only a creating call sets the title and calls Create(folderControl()); every call adds the
    // line edit txtPrueba and a timer owned by the folder.
    void CreateForm(bool lCreate) override
    {
        if (lCreate) {
            setWindowTitle(m_caption);
            Create(folderControl());
        }
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtPrueba"));
        timer = new QTimer(this);
        InsertComponent(timer);
        // foldersOpenOncePerPage expects aComponents() to hold one entry, so the second insertion
        // of the same timer must not add another.
        InsertComponent(timer); // each at most once
    }
    // Counts calls to FormInitialize; opening a page once must call it exactly once.
    void FormInitialize() override { ++initialized; }
    // Setting refuse makes FormClose deny the close, which aFolderMayRefuseToClose relies on.
    void FormClose(bool &lClose) override { lClose = !refuse; }

    int initialized = 0;
    bool refuse = false;
    // A QPointer becomes null when the timer is deleted, so a test can see that the timer went
    // with its folder.
    QPointer<QTimer> timer;

private:
    QString m_caption;
};

// Returns the tab texts of the window's folder control in tab order, for whole-list comparisons.
QStringList tabs(const TPrincipal &window)
{
    QStringList out;
    for (int i = 0; i < window.oFolder()->count(); ++i)
        out << window.oFolder()->tabText(i);
    return out;
}

} // namespace

class TestTPrincipal : public QObject
{
    Q_OBJECT

    GuiSession m_session;

    // Logged in as the user, with the companies chosen.
    TPrincipal *open(const QString &user, const QList<int> &companies)
    {
        m_session.connect();
        appData().UsuarioGet = user;
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        choice.marcaNumeros(companies);
        const auto header = choice.acepta();
        auto *window = new TPrincipal(header->numeroEmpresa, header->nombreEmpresa, header->RFC,
                                      header->RegistroPatronal);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    }

private slots:
    // Registers three folder factories for the session. The tests open them as "Pasivo",
    // "Reportes" and "Kardex", and also through report buttons C, D and F, so this mixed case has
    // to match.
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        FolderRegistry::registra("Pasivo", [] { return new TFldPrueba("Pasivo Laboral"); });
        FolderRegistry::registra("reportes", [] { return new TFldPrueba("Reportes Varios"); });
        FolderRegistry::registra("KARDEX", [] { return new TFldPrueba("Kárdex"); });
    }
    void init() { m_session.start(); }
    void cleanup()
    {
        // Restores the default random source before the session stops.
        Platform::setRandom({});
        m_session.stop();
    }

    // Labels run number, name, employer registration, RFC. One company shows its own data, with
    // the number right-aligned to eight characters; several show an empty number and MULTIPLE.
    void header_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<QStringList>("labels"); // number, name, registration, RFC
        QTest::addColumn<bool>("several");
        QTest::addColumn<QString>("reportName");
        QTest::newRow("one company: its own header for the reports")
            << QList<int>{2}
            << QStringList{"       2",
                           QStringLiteral("Industrias Metalúrgicas del Norte, S.A. de C.V."),
                           "D4312345101", "rfc"}
            << false << QStringLiteral("Industrias Metalúrgicas del Norte, S.A. de C.V.");
        QTest::newRow("several: the stored header for the reports")
            << QList<int>{1, 3} << QStringList{"", "MULTIPLE", "MULTIPLE", "MULTIPLE"} << true
            << "GRUPO CORPORATIVO VALLE NORTE Y COSTA";
    }
    void header()
    {
        QFETCH(QList<int>, companies);
        QFETCH(QStringList, labels);
        QFETCH(bool, several);
        QFETCH(QString, reportName);
        TPrincipal *window = open("administrador", companies);
        // When the row's last label reads "rfc", the expected RFC is read from the empresas row of
        // company 2.
        if (labels.at(3) == QLatin1String("rfc"))
            labels[3] = Gateway::rowSet(StatementBuilder("select rfc_empresa from empresas where "
                                                         "empresa = 2"))
                            .first()
                            .first()
                            .toString();
        QCOMPARE(window->windowTitle(), QStringLiteral("ZUNT - QUELVARO"));
        QStringList actual;
        for (const char *name : {"lblEmpresa", "lblNombreEmpresa", "lblRegistroPatronal", "lblRFC"})
            actual << GuiSession::text(window->findChild<QWidget *>(name));
        QCOMPARE(actual, labels);
        // The four buttons for several companies are visible only when more than one company was
        // chosen.
        for (const char *name :
             {"btnVerEmpresas", "btnVerRP", "btnVerRFC", "btnConfiguracionReportes"})
            QCOMPARE(window->findChild<QWidget *>(name)->isVisible(), several);
        // With one company the report header name is that company's own name; with two or more it
        // is the stored header name.
        QCOMPARE(appData().oEncabezadoNombre, std::optional<QString>(reportName));
        QVERIFY(appData().oXLS);
        QCOMPARE(window->findChild<QWidget *>("oFolder")->geometry(), QRect(216, 52, 786, 566));
        GuiSession::snapshot(window, several ? QStringLiteral("TPrincipal-varias")
                                             : QStringLiteral("TPrincipal-una"));
    }

    // Opened on a screen smaller than the design (the offscreen one is 800 × 800),
    // the window stays on it whole; its area scrolls to what does not fit.
    void fitsTheScreen()
    {
        // The offscreen screen is 800 pixels wide and the design is 1026, so the window must
        // shrink to fit and leave the surplus to the scroll area.
        TPrincipal *window = open("administrador", {1});
        const QRect free = window->screen()->availableGeometry();
        QVERIFY2(free.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())));
        auto *area = window->findChild<QScrollArea *>("areaPrincipal");
        QVERIFY(area);
        const QSize view = area->viewport()->size();
        QVERIFY(view.width() < 1026);
        QCOMPARE(window->findChild<QWidget *>("oImage1")->size(),
                 QSize(1026, std::max(660, view.height())));
        // The horizontal range is exactly the part that does not fit: with a viewport 780 wide,
        // the maximum is 1026 − 780 = 246.
        QCOMPARE(area->horizontalScrollBar()->maximum(), 1026 - view.width());
    }

    // A bigger window (maximised) gives its room to the folder area; the footer keeps
    // to the bottom edge and the buttons on the right to the right edge. A lower one
    // narrows the footer first.
    void stretchesWithTheWindow_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("folder");
        QTest::addColumn<QRect>("salir");
        QTest::addColumn<QRect>("cambiar");
        // Anything beyond the design size goes to the folder and moves the right and bottom
        // controls. On 1366 × 690 the extra width is 340: the folder becomes 786 + 340 = 1126 wide
        // and btnSalir moves from x 948 to 1288. On 1920 × 1000 the extra 277 rows make the folder
        // 843 high and put btnSalir at y 901.
        QTest::newRow("design") << QSize(1026, 723) << QRect(216, 52, 786, 566)
                                << QRect(948, 624, 46, 62) << QRect(900, 8, 82, 38);
        QTest::newRow("maximised on 1366 x 768")
            << QSize(1366, 690) << QRect(216, 52, 1126, 566) << QRect(1288, 624, 46, 62)
            << QRect(1240, 8, 82, 38);
        QTest::newRow("maximised on 1920 x 1080")
            << QSize(1920, 1000) << QRect(216, 52, 1680, 843) << QRect(1842, 901, 46, 62)
            << QRect(1794, 8, 82, 38);
        // At 660 high the folder keeps its design size, and btnSalir alone loses height (62 to
        // 36).
        QTest::newRow("lowest before scrolling")
            << QSize(1026, 660) << QRect(216, 52, 786, 566) << QRect(948, 622, 46, 36)
            << QRect(900, 8, 82, 38);
    }
    void stretchesWithTheWindow()
    {
        QFETCH(QSize, client);
        QFETCH(QRect, folder);
        QFETCH(QRect, salir);
        QFETCH(QRect, cambiar);
        TPrincipal *window = open("administrador", {1});
        // The menu bar's height is added so that the central widget gets exactly the client size
        // of the row.
        window->resize(client.width(), client.height() + window->menuBar()->height());
        // QTRY_COMPARE polls until the layout has caught up with the resize.
        QTRY_COMPARE(window->centralWidget()->size(), client);
        // All of it in view: nothing to scroll.
        auto *area = window->findChild<QScrollArea *>("areaPrincipal");
        QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), false);
        QTRY_COMPARE(area->verticalScrollBar()->isVisible(), false);
        QCOMPARE(window->findChild<QWidget *>("oImage1")->size(), client);
        QCOMPARE(window->findChild<QWidget *>("oFolder")->geometry(), folder);
        QCOMPARE(window->findChild<QWidget *>("btnSalir")->geometry(), salir);
        QCOMPARE(window->findChild<QWidget *>("btnCambiarEmpresa")->geometry(), cambiar);
        // The report column does not move.
        QCOMPARE(window->botonReporte("A")->geometry(), QRect(4, 88, 206, 42));
        GuiSession::snapshot(window, QStringLiteral("TPrincipal-") + QTest::currentDataTag());
    }

    // The footer line dates the program that runs, in the session's date format.
    void lastUpdate_data()
    {
        QTest::addColumn<bool>("dayMonth");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("start of the run") << false << "MM/dd/yy";
        QTest::newRow("after an HR query or an export") << true << "dd/MM/yyyy";
    }
    void lastUpdate()
    {
        QFETCH(bool, dayMonth);
        QFETCH(QString, pattern);
        // The date style is switched before the window is built and reset straight after, so the
        // label must keep the style that was in force at construction.
        if (dayMonth)
            SessionFormat::switchToDayMonthLongYear();
        TPrincipal *window = open("administrador", {1});
        SessionFormat::resetDateStyle();
        // The expected date is the modification date of the running executable.
        const QDate built =
            QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
        QCOMPARE(GuiSession::text(window->findChild<QWidget *>("oLabel1")),
                 QStringLiteral("Ultima actualización: ") + built.toString(pattern));
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("granted");
        QTest::newRow("all thirteen") << "administrador"
                                      << "ABCDEFGHIJKLM";
        QTest::newRow("some") << "mgarcia"
                              << "ACDEKL";
        QTest::newRow("none: thirteen stop markers") << "consulta"
                                                     << "";
    }
    void permissions()
    {
        QFETCH(QString, user);
        QFETCH(QString, granted);
        // "consulta" is opened on company 2 and the other users on company 1.
        TPrincipal *window =
            open(user, user == QLatin1String("consulta") ? QList<int>{2} : QList<int>{1});
        QString buttons;
        QString markers;
        QString menu;
        // Blocks A to M each have a report button, a lock marker and possibly a menu action. A
        // block counts as granted when its button shows, and its marker must hide in exactly the
        // same cases.
        for (char b = 'A'; b <= 'M'; ++b) {
            const QString block(QLatin1Char{b});
            if (window->botonReporte(block)->isVisible())
                buttons += block;
            if (!window->marcaBloqueo(block)->isVisible())
                markers += block;
            QCOMPARE(window->marcaBloqueo(block)->objectName(),
                     QStringLiteral("BtnBloquea") + block);
            // The menu honours the button's permission; "Empleados" has no item.
            if (QAction *action = window->accionMenu(block); action && action->isEnabled())
                menu += block;
        }
        QCOMPARE(buttons, granted);
        QCOMPARE(markers, granted);
        // G has no menu action, so for "mgarcia" the menu string is again ACDEKL and for
        // "administrador" it is ABCDEFHIJKLM.
        QCOMPARE(menu, QString(granted).remove(QLatin1Char('G')));
        GuiSession::snapshot(window, QStringLiteral("TPrincipal-") + user);

        // A refused function opens nothing, whichever way it is asked for.
        ScopedMessageRecorder messages;
        // Calls the handler directly, without the button, to check that the permission is tested
        // inside the handler too.
        window->btnPasivoLAboralClick();
        QCOMPARE(window->oFolder()->count(), granted.contains('C') ? 1 : 0);
    }

    void reportButtonsCarryTheirCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        // Block A's button is 206 wide; the other rows expect 210.
        QTest::newRow("A") << "btnInformeEjecutivo" << QStringLiteral("Informe Ejecutivo Nómina")
                           << QRect(4, 88, 206, 42);
        QTest::newRow("E") << "btnIndices" << QStringLiteral("Índices y Estadísticas")
                           << QRect(4, 260, 210, 38);
        QTest::newRow("G") << "btnUtileriasQuelvaro" << QStringLiteral("Utilerías Quelvaro")
                           << QRect(4, 344, 210, 42);
        QTest::newRow("M") << "btnExcedentes"
                           << "Excedentes Imss" << QRect(4, 596, 210, 42);
    }
    void reportButtonsCarryTheirCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        TPrincipal *window = open("administrador", {1});
        auto *button = window->findChild<QPushButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->geometry(), bounds);
    }

    void menu()
    {
        TPrincipal *window = open("administrador", {1});
        QStringList tops;
        for (QAction *a : window->menuBar()->actions())
            tops << a->text();
        QCOMPARE(tops, (QStringList{"Opciones", "Funciones", "?"}));
        QMenu *funciones = window->menuBar()->actions().at(1)->menu();
        QStringList items;
        for (QAction *a : funciones->actions()) {
            if (!a->isSeparator())
                items << a->text();
        }
        QCOMPARE(items, (QStringList{"Informe Ejecutivo Nómina", "Informe Ejecutivo Otros",
                                     "Pasivo Laboral", "Reportes Varios", "Indices y Estadisticas",
                                     "Kardex", "Historico de Incidencias", "Horas Laboradas",
                                     "Auditoria de Sueldos", "Recibos de Nomina",
                                     "Historico de Movimientos del IMSS", "Excedentes IMSS",
                                     "Organigrama"}));
        // Thirteen items with one separator between each pair make 25 actions.
        QCOMPARE(funciones->actions().size(), 2 * items.size() - 1); // a separator between two
        QCOMPARE(funciones->defaultAction()->text(), items.first());
        QCOMPARE(window->accionMenu("C")->statusTip(),
                 QStringLiteral("Cuento cuesta cerrar la empresa."));
        // The third action of "Opciones" is the Salir item, whose text carries its shortcut after
        // a tab.
        QCOMPARE(window->menuBar()->actions().at(0)->menu()->actions().at(2)->text(),
                 QStringLiteral("Salir\tAlt+F4"));

        ScopedMessageRecorder messages;
        window->accionMenu("C")->trigger();
        QCOMPARE(tabs(*window), QStringList{"Pasivo Laboral"});
        // Triggers the last Funciones item (Organigrama), then asks for the manual; each gives the
        // Info message listed below, in that order.
        funciones->actions().last()->trigger();
        window->Ayuda();
        QCOMPARE(messages.entries(), (QList<MessageRecorder::Entry>{
                                         {MsgKind::Info, "Quelvaro", "En Desarrollo."},
                                         {MsgKind::Info, "Quelvaro",
                                          "Archivo no encontrado.\rManual en desarrollo."}}));
    }

    void foldersOpenOncePerPage()
    {
        TPrincipal *window = open("administrador", {1});
        // Button C opens the Pasivo page: its folder is created, initialized once, marked open and
        // parented to the main window.
        QTest::mouseClick(window->botonReporte("C"), Qt::LeftButton);
        auto *first = dynamic_cast<TFldPrueba *>(window->oFolder()->currentWidget());
        QVERIFY(first);
        QCOMPARE(first->initialized, 1);
        QCOMPARE(first->lOpen(), true);
        QCOMPARE(first->oFrmMain(), window);
        QCOMPARE(first->findChild<QWidget *>("txtPrueba")->isVisible(), true);
        QTest::mouseClick(window->botonReporte("D"), Qt::LeftButton);
        // Clicking C again only brings the existing folder back to front: still two tabs and two
        // page entries.
        QTest::mouseClick(window->botonReporte("C"), Qt::LeftButton);
        QCOMPARE(tabs(*window), (QStringList{"Pasivo Laboral", "Reportes Varios"}));
        QCOMPARE(window->oFolder()->currentWidget(), first);
        QCOMPARE(window->aFldPages().size(), 2);
        QCOMPARE(window->aFldPages().first().name, QStringLiteral("PASIVO"));

        // Closed with its tab button, then opened again: a fresh folder at the end.
        QPointer<QTimer> timer = first->timer;
        QCOMPARE(first->aComponents().size(), 1);
        // Closing the tab closes the folder and deletes its components with it, so the QPointer to
        // the timer becomes null.
        window->CloseTab(0);
        QCOMPARE(first->lOpen(), false);
        QCOMPARE(timer.isNull(), true); // its components went with it
        QCOMPARE(tabs(*window), QStringList{"Reportes Varios"});
        // Opening C again builds a new folder whose tab goes at the end, yet the Pasivo entry
        // keeps first place in aFldPages and now points to the new folder.
        QTest::mouseClick(window->botonReporte("C"), Qt::LeftButton);
        QCOMPARE(tabs(*window), (QStringList{"Reportes Varios", "Pasivo Laboral"}));
        auto *second = dynamic_cast<TFldPrueba *>(window->oFolder()->currentWidget());
        QVERIFY(second && second != first);
        QCOMPARE(window->aFldPages().size(), 2);
        QCOMPARE(window->aFldPages().first().folder.data(), second);
    }

    void aFolderMayRefuseToClose()
    {
        TPrincipal *window = open("administrador", {1});
        window->OpenFolderPage("Pasivo");
        auto *folder = dynamic_cast<TFldPrueba *>(window->oFolder()->currentWidget());
        folder->refuse = true;
        // With refuse set, CloseTab leaves the tab in place and the folder open, and lClosing must
        // be back to false afterwards.
        window->CloseTab(0);
        QCOMPARE(tabs(*window), QStringList{"Pasivo Laboral"});
        QCOMPARE(folder->lOpen(), true);
        QCOMPARE(folder->lClosing(), false);
    }

    void pageWithoutFolder()
    {
        TPrincipal *window = open("administrador", {1});
        ScopedMessageRecorder messages;
        // Block A has no registered folder, so its button only shows "En Desarrollo." and opens no
        // tab.
        QTest::mouseClick(window->botonReporte("A"), Qt::LeftButton);
        QCOMPARE(messages.last().text, QStringLiteral("En Desarrollo."));
        QCOMPARE(window->oFolder()->count(), 0);
    }

    void tabKeys_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selected");
        const QStringList three{"Pasivo Laboral", "Reportes Varios", "Kárdex"};
        QTest::newRow("Alt+Right on the last wraps to the first")
            << 2 << int(Qt::Key_Right) << int(Qt::AltModifier) << three << 0;
        QTest::newRow("Alt+Left on the first goes to the last")
            << 0 << int(Qt::Key_Left) << int(Qt::AltModifier) << three << 2;
        QTest::newRow("Alt+Right") << 0 << int(Qt::Key_Right) << int(Qt::AltModifier) << three << 1;
        // Esc closes the current tab and selects the tab that takes its index, or the new last tab
        // when the last was closed. From index 1 the remaining list is Pasivo, Kárdex and index 1
        // is Kárdex; from index 2 it falls back to index 1.
        QTest::newRow("Esc closes and selects the next")
            << 1 << int(Qt::Key_Escape) << 0 << QStringList{"Pasivo Laboral", "Kárdex"} << 1;
        QTest::newRow("Esc on the last selects the previous")
            << 2 << int(Qt::Key_Escape) << 0 << QStringList{"Pasivo Laboral", "Reportes Varios"}
            << 1;
    }
    void tabKeys()
    {
        QFETCH(int, current);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, after);
        QFETCH(int, selected);
        TPrincipal *window = open("administrador", {1});
        for (const char *page : {"Pasivo", "Reportes", "Kardex"})
            window->OpenFolderPage(page);
        window->oFolder()->setCurrentIndex(current);
        // The key goes to the main window itself, not to a folder.
        QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(tabs(*window), after);
        QCOMPARE(window->oFolder()->currentIndex(), selected);
    }

    void escWithoutTabs()
    {
        TPrincipal *window = open("administrador", {1});
        // With no tabs open, Esc does nothing: the window stays visible.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(window->isVisible(), true);
        QCOMPARE(window->oFolder()->count(), 0);
    }

    void closingCleansUp()
    {
        // Opened with two companies; the trimmed temporary key is kept to look up its access rows
        // after closing.
        TPrincipal *window = open("administrador", {1, 2});
        const QString key = appData().oLlaveTemporal->trimmed();
        QDir().mkpath("XMLtmp/sub");
        for (const char *name :
             {"XMLtmp/a.pdf", "XMLtmp/b.xml", "XMLtmp/c.txt", "XMLtmp/sub/d.pdf"}) {
            QFile f(QString::fromLatin1(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const auto connection = appData().oAdo;
        ScopedMessageRecorder messages;
        window->close();
        // Closing removes only the PDF and XML files directly inside XMLtmp; other files,
        // subfolders and the PDF inside sub stay.
        QCOMPARE(QDir("XMLtmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"c.txt", "sub"}));
        QVERIFY(QFile::exists("XMLtmp/sub/d.pdf"));
        QCOMPARE(connection->lConnected(), false);
        // The connection is closed by then, so it is reopened before the access table is queried
        // for rows with the old key.
        connection->setConnected(true);
        QCOMPARE(Gateway::rowSet(StatementBuilder("select count(*) from tmpAccesoQuelvaro where "
                                                  "llave = {k}")
                                     .arg("k", key))
                     .first()
                     .first()
                     .toInt(),
                 0);
        QCOMPARE(messages.count(), 0);
    }

    void changeOfCompany()
    {
        TPrincipal *first = open("administrador", {1, 2});
        const QString oldKey = appData().oLlaveTemporal->trimmed();
        QPointer<TPrincipal> old(first);
        // Company selection opens modally (after the updater's own modal window);
        // once it is up, choose company 3.
        auto *poll = new QTimer(this);
        int attempts = 0;
        connect(poll, &QTimer::timeout, this, [poll, &attempts] {
            auto *empresa = qobject_cast<TEmpresa *>(QApplication::activeModalWidget());
            if (!empresa) {
                // Never waits for ever: a window that does not come is a failure below.
                if (++attempts > 10000) {
                    poll->deleteLater();
                    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                        modal->reject();
                }
                return;
            }
            poll->stop();
            poll->deleteLater();
            empresa->alternaMarca(2);
            QTest::mouseClick(empresa->btnAceptar(), Qt::LeftButton);
        });
        poll->start(0);
        ScopedMessageRecorder messages;
        QTest::mouseClick(first->findChild<QPushButton *>("btnCambiarEmpresa"), Qt::LeftButton);
        QCOMPARE(messages.count(), 0);
        // The first window may already be deleted (null QPointer) or only hidden; either one
        // passes.
        QVERIFY(!old || !old->isVisible());
        auto *second = GuiSession::window<TPrincipal>();
        QVERIFY(second && second != first);
        // The new window's company number is right-aligned to eight characters, as in header.
        QCOMPARE(second->numeroEmpresa(), QStringLiteral("       3"));
        // A fresh connection and account, and the old selection forgotten.
        QVERIFY(appData().oAdo->lConnected());
        QCOMPARE(Gateway::rowSet(StatementBuilder("select count(*) from tmpAccesoQuelvaro where "
                                                  "llave = {k}")
                                     .arg("k", oldKey))
                     .first()
                     .first()
                     .toInt(),
                 0);
        // The server holds the new choice alone.
        QCOMPARE(Gateway::rowSet(StatementBuilder("select empresa from tmpAccesoQuelvaro")),
                 (RowSet{Row{3}}));
    }

    void leftSelectionClosesOnActivation()
    {
        TPrincipal *window = open("administrador", {1});
        // Setting cIniciado to ".t." makes the next activation close the main window.
        appData().cIniciado = QStringLiteral(".t.");
        window->FormActivate();
        QCOMPARE(window->isVisible(), false);
    }

    void help()
    {
        TPrincipal *window = open("administrador", {1});
        ScopedMessageRecorder messages;
        Platform::RecordingShell shell;
        Platform::setShell(&shell);
        // With no help file, ShowHelp raises one alert that names help/Quelvaro.chm under the
        // session directory.
        window->ShowHelp("Introduccion");
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgKind::Alert);
        QCOMPARE(messages.last().text, QStringLiteral("No se encontro el fichero de ayuda:\n\n") +
                                           QDir(m_session.dir()).filePath("help/Quelvaro.chm"));
        QDir().mkpath("help");
        QFile chm("help/Quelvaro.chm");
        QVERIFY(chm.open(QIODevice::WriteOnly));
        chm.close();
        // Once the file exists, an empty topic opens Quelvaro.chm through the shell and raises no
        // message.
        window->ShowHelp("");
        QCOMPARE(messages.count(), 1);
        QCOMPARE(shell.opened.size(), 1);
        QCOMPARE(shell.opened.first().fileName(), QStringLiteral("Quelvaro.chm"));
        // F1 on any control of any window asks for its window's topic.
        QTest::keyClick(window, Qt::Key_F1);
        QCOMPARE(shell.opened.size(), 2);
        // F1 on the window and on one of its buttons each open the help once more.
        QTest::keyClick(window->findChild<QPushButton *>("btnCambiarEmpresa"), Qt::Key_F1);
        QCOMPARE(shell.opened.size(), 3);
        Platform::setShell(nullptr);
    }

    void userSettings()
    {
        QDir().mkpath("UserData");
        // The settings file is named after the USER environment variable and lives in UserData;
        // the printer name stored here need not be installed.
        IniFile settings(QStringLiteral("UserData/") + qEnvironmentVariable("USER") + ".ini");
        settings.SetEntry("Printer", "Name", "Oficina-Nominas");
        settings.SetEntry("Coors", "Escalado", "100");
        TPrincipal *window = open("administrador", {1});
        QVERIFY(QFileInfo(window->cUserFile()).absolutePath().endsWith("UserData"));
        QCOMPARE(window->nAutoScale(), 100);
        // A stored scale of 100 gives nAutoScale 100 and leaves lAutoScale false.
        QCOMPARE(window->lAutoScale(), false);
        // A printer that is not installed gives way to the first one, when there is any.
        QVERIFY(!window->cPrinter().isEmpty() || QPrinterInfo::availablePrinterNames().isEmpty());
        // Reports print on the session's printer, and on the one chosen later.
        QCOMPARE(reportPrinterName(), window->cPrinter());
        window->setPrinter(QStringLiteral("Planta-Baja"));
        // setPrinter changes the printer that reports use.
        QCOMPARE(reportPrinterName(), QStringLiteral("Planta-Baja"));
    }

    void aboutBox()
    {
        TPrincipal *window = open("administrador", {1});
        TFrmAbout about(window);
        about.show();
        QCOMPARE(about.timer()->interval(), 1000);
        QCOMPARE(about.timer()->isActive(), true);
        // While the about box shows, its timer runs at one second and the main window is disabled;
        // TiempoCumplido or the Space key hides the box and enables the window again.
        QCOMPARE(window->isEnabled(), false);
        GuiSession::snapshot(&about, QStringLiteral("TFrmAbout"));
        about.TiempoCumplido();
        QCOMPARE(about.isVisible(), false);
        QCOMPARE(about.timer()->isActive(), false);
        QCOMPARE(window->isEnabled(), true);

        about.show();
        QTest::keyClick(&about, Qt::Key_Space);
        QCOMPARE(about.isVisible(), false);
        QCOMPARE(window->isEnabled(), true);
    }

    void headerForm()
    {
        // Opened with companies 1 and 3, so the form starts with the stored header name.
        open("administrador", {1, 3});
        TEncabezadoReportes form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Encabezado de Reportes"));
        QCOMPARE(form.txtNombreEmpresa()->text(),
                 QStringLiteral("GRUPO CORPORATIVO VALLE NORTE Y COSTA"));
        QCOMPARE(form.txtNombreEmpresa()->maxLength(), 70);
        QCOMPARE(form.txtRFC()->maxLength(), 15);
        QCOMPARE(form.txtRP()->geometry(), QRect(84, 84, 130, 20));
        form.show();
        GuiSession::snapshot(&form, QStringLiteral("TEncabezadoReportes"));
        form.txtNombreEmpresa()->clear();
        QTest::keyClicks(form.txtNombreEmpresa(), QStringLiteral("grupo norte"));
        // Typed lowercase text is stored in capitals.
        QCOMPARE(form.txtNombreEmpresa()->text(), QStringLiteral("GRUPO NORTE"));
        ScopedMessageRecorder messages;
        // Answers yes to the one question the save asks; saving shows "Datos Guardados", hides the
        // form and updates oEncabezadoNombre.
        messages.scriptAnswers({true});
        QTest::mouseClick(form.btnGuardar(), Qt::LeftButton);
        QCOMPARE(messages.last().text, QStringLiteral("Datos Guardados"));
        QCOMPARE(form.isVisible(), false);
        QCOMPARE(appData().oEncabezadoNombre, std::optional<QString>("GRUPO NORTE"));
    }
};

QTEST_MAIN(TestTPrincipal)
#include "tst_tprincipal.moc"

// The login form's wiring: its controls, the texts it starts with, and what
// "Entrar", "Configurar" and "Salir" do.

#include "support/DemoLock.h"
#include "support/GuiSession.h"

#include "app/TAConfig.h"
#include "app/TEmpresa.h"
#include "app/TLogin.h"
#include "core/IniFile.h"
#include "core/Platform.h"
#include "ui/FormKit.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

// Qt Test case for the TLogin form: each test slot builds its own TLogin, then checks it through
// its accessors, through child widgets found by object name, and through the shared appData()
// state.
class TestTLogin : public QObject
{
    Q_OBJECT

    GuiSession m_session;

private slots:
    // Runs once for the whole run, before any form is built; the rectangles and sizes expected
    // below are checked under this scale of 1.0.
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
    }
    // Qt Test calls init and cleanup around every test function and around every data row, so each
    // row starts a session of its own and stops it afterwards.
    void init() { m_session.start(); }
    void cleanup() { m_session.stop(); }

    // Each row gives a child widget's object name, the object name of its direct parent, its
    // expected text and its geometry relative to that parent; the row tag repeats the name, and
    // the two group boxes expect an empty text.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("oGroupBox1") << "oGroupBox1"
                                    << "TLogin"
                                    << "" << QRect(4, 8, 374, 58);
        QTest::newRow("grpUsuarios") << "grpUsuarios"
                                     << "TLogin"
                                     << "" << QRect(4, 68, 374, 94);
        QTest::newRow("txtUsuario") << "txtUsuario"
                                    << "grpUsuarios"
                                    << "administrador" << QRect(116, 24, 218, 20);
        QTest::newRow("txtPassword") << "txtPassword"
                                     << "grpUsuarios"
                                     << "tolu4471" << QRect(116, 52, 218, 20);
        QTest::newRow("oLabel2") << "oLabel2"
                                 << "grpUsuarios"
                                 << "Password" << QRect(48, 52, 61, 17);
        QTest::newRow("oLabel1") << "oLabel1"
                                 << "grpUsuarios"
                                 << "Usuario" << QRect(56, 28, 48, 17);
        QTest::newRow("btnEntrar") << "btnEntrar"
                                   << "TLogin"
                                   << "Entrar" << QRect(14, 175, 110, 34);
        QTest::newRow("btnConfigurar") << "btnConfigurar"
                                       << "TLogin"
                                       << "Configurar" << QRect(136, 176, 110, 34);
        QTest::newRow("btnSalir") << "btnSalir"
                                  << "TLogin"
                                  << "Salir" << QRect(256, 176, 110, 34);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        TLogin form;
        // findChild searches the whole tree, so the fields inside grpUsuarios are found from the
        // form itself; QVERIFY2 stops with the missing name before parentWidget() is used.
        auto *w = form.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->geometry(), bounds);
        QCOMPARE(GuiSession::text(w), caption);
    }

    // Everything here is checked on a form that has only been constructed; show() is called only
    // for the snapshot at the end.
    void formSettings()
    {
        TLogin form;
        QCOMPARE(form.windowTitle(), QStringLiteral("QUELVARO"));
        QCOMPARE(form.size(), QSize(383, 217));
        QCOMPARE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint), false);
        QCOMPARE(form.property("helpTopic").toString(), QStringLiteral("Introduccion"));
        QCOMPARE(form.txtPassword()->echoMode(), QLineEdit::Password);
        QCOMPARE(form.btnEntrar()->toolTip(),
                 QStringLiteral("Escriba el usuario y el password  y presione Entrar para "
                                "acceder al sistema."));
        QCOMPARE(form.btnSalir()->icon().isNull(), false);
        // Connected on creation, with the database and server in the caption.
        QCOMPARE(form.lblEmpresa()->text(), QStringLiteral("QuelvaroDemo / (local)"));
        QVERIFY(appData().oAdo && appData().oAdo->lConnected());
        QVERIFY(appData().oUsuario && appData().oNomina && appData().oXLS && appData().Encrypt);
        // oEmpresa must hold a value, and that value is an empty string; an empty optional would
        // fail this comparison.
        QCOMPARE(appData().oEmpresa, std::optional<QString>(QString()));
        form.show();
        GuiSession::snapshot(&form, QStringLiteral("TLogin"));
    }

    // Columns: the bytes written as config.ini when the session starts (empty for none), a user
    // name set as appData().UsuarioGet (empty for none), and the two texts the fields must start
    // with.
    void startingTexts_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("built-in defaults") << QByteArray() << QString() << "administrador"
                                           << "tolu4471";
        QTest::newRow("from config.ini")
            << QByteArray("[LOGIN]\nUsuario=mgarcia\nPassword=\n") << QString() << "mgarcia"
            << "";
        // A name on the command line does not let anyone in without the password.
        QTest::newRow("a user name argument") << QByteArray() << "consulta"
                                              << "consulta"
                                              << "";
    }
    void startingTexts()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, argument);
        QFETCH(QString, user);
        QFETCH(QString, password);
        // Starts the session again with the row's config, although init has already started one;
        // the form built below reads that config.
        m_session.start(config);
        // UsuarioGet is set after the session starts and before the form is built, because the
        // fields are checked straight after construction.
        if (!argument.isEmpty())
            appData().UsuarioGet = argument;
        TLogin form;
        QCOMPARE(form.txtUsuario()->text(), user);
        QCOMPARE(form.txtPassword()->text(), password);
        // Filling the fields logs nobody in: no company window opens.
        QCOMPARE(GuiSession::window<TEmpresa>(), nullptr);
    }

    // The busy row uses the same name and password as the accepted row, so only the lock held
    // during the click tells the two apart.
    void entrar_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("busy"); // another program holds the database
        QTest::newRow("accepted") << "mgarcia"
                                  << "bajio2024"
                                  << "" << false;
        QTest::newRow("wrong password")
            << "mgarcia"
            << "bajio"
            << "El usuario no existe o el usuario y la clave son incorrectos." << false;
        QTest::newRow("no user") << ""
                                 << "bajio2024"
                                 << "Debe indicar un usuario." << false;
        // The right name and password: the query failed, nobody refused them.
        QTest::newRow("busy database")
            << "mgarcia"
            << "bajio2024"
            << "No se pudo comprobar el usuario y la clave: la consulta a la base de datos falló "
               "(puede estar ocupada o sin conexión). Intente de nuevo en un momento; si sigue "
               "fallando, avise a su administrador de sistemas."
            << true;
    }
    void entrar()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(bool, busy);
        ScopedMessageRecorder messages;
        // Built on the heap with WA_DeleteOnClose because an accepted login must leave no TLogin
        // open; on failure the same pointer must still be the open TLogin.
        auto *form = new TLogin();
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->txtUsuario()->setText(user);
        form->txtPassword()->setText(password);
        {
            // The lock lives only inside this block, so it is released straight after the click,
            // before the outcome is checked.
            std::optional<DemoLock> lock;
            if (busy)
                lock.emplace(QDir(m_session.dir()).filePath("quelvaro-demo.db"),
                             DemoLock::Kind::All);
            // Makes sure the lock was really taken; otherwise the busy row would run like the
            // accepted one.
            QVERIFY(!lock || lock->held());
            QTest::mouseClick(form->btnEntrar(), Qt::LeftButton);
        }
        if (message.isEmpty()) {
            QCOMPARE(messages.count(), 0);
            QVERIFY(GuiSession::window<TEmpresa>());
            QCOMPARE(GuiSession::window<TLogin>(), nullptr);
            // An accepted login writes the user name under VARIABLES/Usuario in config.ini.
            QCOMPARE(IniFile(Paths::configIni()).GetEntry("VARIABLES", "Usuario", ""), user);
        } else {
            QCOMPARE(messages.last().text, message);
            QCOMPARE(GuiSession::window<TLogin>(), form);
            // After a refusal the typed password stays in its field.
            QCOMPARE(form->txtPassword()->text(), password);
            QCOMPARE(GuiSession::window<TEmpresa>(), nullptr);
        }
    }

    // The form's first connection is made at construction; changing BD afterwards and activating
    // the form must build a new oAdo and update both the caption and cDataBase.
    void activationReconnectsWithNewSettings()
    {
        TLogin form;
        const auto first = appData().oAdo;
        IniFile(Paths::configIni()).SetEntry("CONFIG", "BD", "OtraBase");
        form.FormActivate();
        QCOMPARE(form.lblEmpresa()->text(), QStringLiteral("OtraBase / (local)"));
        QVERIFY(appData().oAdo != first);
        QCOMPARE(appData().cDataBase, QStringLiteral("OtraBase"));
    }

    // A connection that fails is reported once per attempt. Closing its box
    // activates the form again, which must not try the same settings once more
    // (and show the box again, for ever); "Configurar" stays within reach, and new
    // settings are tried on the next activation.
    void failedConnectionReportedOnce_data()
    {
        QTest::addColumn<QByteArray>("config"); // "-": no config.ini at all
        QTest::newRow("first run, no config.ini") << QByteArray("-");
        QTest::newRow("no AUTOWIN: no connection string")
            << QByteArray("[CONFIG]\nSERVER=(local)\nBD=Nomina\n");
    }
    void failedConnectionReportedOnce()
    {
        QFETCH(QByteArray, config);
        const QString ini = Paths::configIni();
        // Saves the session's working config.ini, or empty bytes if it cannot be read, so it can
        // be written back near the end.
        const QByteArray working = [&] {
            QFile f(ini);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QFile::remove(ini);
        // "-" leaves no config.ini at all; any other row writes its bytes as the whole file.
        if (config != "-") {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(config);
        }
        ScopedMessageRecorder messages;
        TLogin form;
        form.show();
        // Showing the form activates it once, which gives exactly one alert for the failing
        // connection.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgKind::Alert);
        QVERIFY(!appData().oAdo->lConnected());
        for (int i = 0; i < 3; ++i)
            form.FormActivate(); // as each closing box does
        QCOMPARE(messages.count(), 1);

        // "Configurar" still opens TAConfig, as a child of the form, while the connection is down.
        QTest::mouseClick(form.btnConfigurar(), Qt::LeftButton);
        auto *settings = form.findChild<TAConfig *>();
        QVERIFY(settings && settings->isVisible());
        settings->close();
        // Other settings that fail too: reported once more, and only once.
        IniFile(ini).SetEntry("CONFIG", "SERVER", "otro");
        form.FormActivate();
        form.FormActivate();
        QCOMPARE(messages.count(), 2);
        // Settings that work: connected on the next activation, nothing to report.
        QFile f(ini);
        // Truncate discards the current contents before the saved bytes are written back, so the
        // failing SERVER entry does not survive.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(working);
        f.close();
        form.FormActivate();
        QCOMPARE(messages.count(), 2);
        QVERIFY(appData().oAdo->lConnected());
        QCOMPARE(form.lblEmpresa()->text(), QStringLiteral("QuelvaroDemo / (local)"));
    }

    // The form's help: its topic's page when the help has one, else the whole help;
    // from the help button and from F1 in any of its controls.
    void help_data()
    {
        QTest::addColumn<QStringList>("files"); // under help/
        QTest::addColumn<bool>("f1");
        QTest::addColumn<bool>("canOpen"); // the desktop has a program for it
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        const QStringList both{"Introduccion.html", "Quelvaro.chm"};
        QTest::newRow("the topic's page") << both << false << true << "Introduccion.html"
                                          << "";
        QTest::newRow("F1 in the password") << both << true << true << "Introduccion.html"
                                            << "";
        QTest::newRow("no page for the topic: the help file")
            << QStringList{"Quelvaro.chm"} << false << true << "Quelvaro.chm"
            << "";
        QTest::newRow("HTML help without the topic: its contents")
            << QStringList{"index.html"} << true << true << "index.html"
            << "";
        QTest::newRow("no help at all")
            << QStringList{} << false << true << ""
            << "No se encontro el fichero de ayuda:\n\n%1/help/Quelvaro.chm";
        QTest::newRow("no program to show it")
            << QStringList{"Quelvaro.chm"} << false << false << "Quelvaro.chm"
            << "No hay un programa para abrir la ayuda en este equipo. La ayuda está "
               "en:\n\n%1/help/Quelvaro.chm";
    }
    // Each row creates empty files under help/ in the session directory, then asks for help by
    // button or by F1; expected messages contain %1, which is replaced by the session directory.
    void help()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, f1);
        QFETCH(bool, canOpen);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        QDir().mkpath(m_session.dir() + "/help");
        for (const QString &name : files) {
            QFile f(m_session.dir() + "/help/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Records each URL through RecordingShell and then answers with canOpen, so the "no
        // program" row still records the file it tried to open.
        struct Desktop : Platform::RecordingShell
        {
            bool canOpen = true;
            bool open(const QUrl &url) override
            {
                RecordingShell::open(url);
                return canOpen;
            }
        } desktop;
        desktop.canOpen = canOpen;
        Platform::setShell(&desktop);
        ScopedMessageRecorder messages;
        TLogin form;
        form.show();
        form.activateWindow();
        // Waits until the window is active before sending the key or the click.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(form.btnAyuda()->isVisible());
        if (f1)
            QTest::keyClick(form.txtPassword(), Qt::Key_F1);
        else
            QTest::mouseClick(form.btnAyuda(), Qt::LeftButton);
        // The shell is detached before any QCOMPARE can return from the slot, while desktop, a
        // local object, still exists.
        Platform::setShell(nullptr);
        QCOMPARE(desktop.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(desktop.opened.first().fileName(), opened);
        QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(messages.last().kind, MsgKind::Alert);
            QCOMPARE(messages.last().text, message.arg(m_session.dir()));
        }
    }

    void configurar()
    {
        // Written before the form is built, so appData().oEmpresa can be checked against "3" after
        // "Configurar" is clicked.
        IniFile(Paths::configIni()).SetEntry("VARIABLES", "Empresa", "3");
        TLogin form;
        form.show();
        QTest::mouseClick(form.btnConfigurar(), Qt::LeftButton);
        auto *config = form.findChild<TAConfig *>();
        QVERIFY(config);
        QVERIFY(config->isVisible());
        // TAConfig opens modeless, so the click returns while the settings window is still
        // visible.
        QCOMPARE(config->isModal(), false);
        QCOMPARE(appData().oEmpresa, std::optional<QString>("3"));
        QCOMPARE(appData().cDataBase, QStringLiteral("QuelvaroDemo"));
    }

    void salir()
    {
        TLogin form;
        form.show();
        QTest::mouseClick(form.btnSalir(), Qt::LeftButton);
        // "Salir" only has to hide the form; the form on the stack is destroyed at the end of the
        // slot.
        QCOMPARE(form.isVisible(), false);
    }
};

QTEST_MAIN(TestTLogin)
#include "tst_tlogin.moc"

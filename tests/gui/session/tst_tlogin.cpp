// The login form's wiring: its controls, the texts it starts with, and what
// "Entrar", "Configurar" and "Salir" do.

#include "GuiSession.h"

#include "app/TAConfig.h"
#include "app/TEmpresa.h"
#include "app/TLogin.h"
#include "core/IniFile.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

class TestTLogin : public QObject
{
    Q_OBJECT

    GuiSession m_session;

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
    }
    void init() { m_session.start(); }
    void cleanup() { m_session.stop(); }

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
        auto *w = form.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->geometry(), bounds);
        QCOMPARE(GuiSession::text(w), caption);
    }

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
        QCOMPARE(appData().oEmpresa, std::optional<QString>(QString()));
        form.show();
        GuiSession::snapshot(&form, QStringLiteral("TLogin"));
    }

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
        m_session.start(config);
        if (!argument.isEmpty())
            appData().UsuarioGet = argument;
        TLogin form;
        QCOMPARE(form.txtUsuario()->text(), user);
        QCOMPARE(form.txtPassword()->text(), password);
        QCOMPARE(GuiSession::window<TEmpresa>(), nullptr);
    }

    void entrar_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << "mgarcia"
                                  << "bajio2024"
                                  << "";
        QTest::newRow("wrong password")
            << "mgarcia"
            << "bajio"
            << "El usuario no existe o el usuario y la clave son incorrectos.";
        QTest::newRow("no user") << ""
                                 << "bajio2024"
                                 << "Debe indicar un usuario.";
    }
    void entrar()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        ScopedMessageRecorder messages;
        auto *form = new TLogin();
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->txtUsuario()->setText(user);
        form->txtPassword()->setText(password);
        QTest::mouseClick(form->btnEntrar(), Qt::LeftButton);
        if (message.isEmpty()) {
            QCOMPARE(messages.count(), 0);
            QVERIFY(GuiSession::window<TEmpresa>());
            QCOMPARE(GuiSession::window<TLogin>(), nullptr);
            QCOMPARE(IniFile(Paths::configIni()).GetEntry("VARIABLES", "Usuario", ""), user);
        } else {
            QCOMPARE(messages.last().text, message);
            QCOMPARE(GuiSession::window<TLogin>(), form);
            QCOMPARE(form->txtPassword()->text(), password);
            QCOMPARE(GuiSession::window<TEmpresa>(), nullptr);
        }
    }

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

    void configurar()
    {
        IniFile(Paths::configIni()).SetEntry("VARIABLES", "Empresa", "3");
        TLogin form;
        form.show();
        QTest::mouseClick(form.btnConfigurar(), Qt::LeftButton);
        auto *config = form.findChild<TAConfig *>();
        QVERIFY(config);
        QVERIFY(config->isVisible());
        QCOMPARE(config->isModal(), false);
        QCOMPARE(appData().oEmpresa, std::optional<QString>("3"));
        QCOMPARE(appData().cDataBase, QStringLiteral("QuelvaroDemo"));
    }

    void salir()
    {
        TLogin form;
        form.show();
        QTest::mouseClick(form.btnSalir(), Qt::LeftButton);
        QCOMPARE(form.isVisible(), false);
    }
};

QTEST_MAIN(TestTLogin)
#include "tst_tlogin.moc"

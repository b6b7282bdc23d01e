// The change-password form, offscreen: its controls, the checks run on leaving
// each edit, and "Cambiar" and "Salir".

#include "support/GuiSession.h"

#include "app/TCambioPwd.h"
#include "app/TPrincipal.h"
#include "core/IniFile.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

// Tests the change-password form with a connected GuiSession per test, after the user name
// "administrador" has been written to the config file and set in appData. The tests cover the
// layout, the length check run when the focus leaves the new-password edit, a successful change
// that opens the main window, and a refused change that leaves the form open until "Salir".
class TestTCambioPwd : public QObject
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
        // Written before connect, so the entry is already in the file when the session connects.
        IniFile(Paths::configIni()).SetEntry("VARIABLES", "Usuario", "administrador");
        m_session.connect();
        appData().UsuarioGet = QStringLiteral("administrador");
    }
    void cleanup() { m_session.stop(); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("lblUsuario") << "lblUsuario"
                                    << "administrador" << QRect(8, 16, 290, 21);
        QTest::newRow("oLabel4") << "oLabel4"
                                 << "Password Actual" << QRect(12, 56, 101, 17);
        QTest::newRow("txtAnterior") << "txtAnterior"
                                     << "" << QRect(132, 56, 150, 20);
        // A narrow "*" label that marks a required field.
        QTest::newRow("PasswordAnterior") << "PasswordAnterior"
                                          << "*" << QRect(284, 88, 6, 17);
        QTest::newRow("txtConfirmar") << "txtConfirmar"
                                      << "" << QRect(132, 120, 150, 20);
        QTest::newRow("btnCambiar") << "btnCambiar"
                                    << "&Cambiar" << QRect(48, 168, 110, 30);
        QTest::newRow("btnSalir") << "btnSalir"
                                  << "&Salir" << QRect(176, 168, 110, 30);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        TCambioPwd form;
        auto *w = form.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->geometry(), bounds);
        QCOMPARE(GuiSession::text(w), caption);
    }

    void formSettings()
    {
        TCambioPwd form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Cambiar Password"));
        QCOMPARE(form.size(), QSize(320, 204));
        QCOMPARE(form.txtNuevo()->echoMode(), QLineEdit::Password);
        QCOMPARE(form.txtNuevo()->toolTip(), QStringLiteral("Escribir el password nuevo."));
        form.show();
        GuiSession::snapshot(&form, QStringLiteral("TCambioPwd"));
    }

    void leavingTheNewPasswordChecksIt()
    {
        TCambioPwd form;
        form.show();
        // The window is made active so the focus changes below reach the edits even offscreen.
        QApplication::setActiveWindow(&form);
        form.txtNuevo()->setFocus();
        QTest::keyClicks(form.txtNuevo(), QStringLiteral("ab1"));
        ScopedMessageRecorder messages;
        // Leaving txtNuevo with a tab focus change runs its check; three characters are refused
        // for length.
        form.txtConfirmar()->setFocus(Qt::TabFocusReason);
        QCOMPARE(messages.last().text, QStringLiteral("La longitud del password no es correcta."));
    }

    void cambiar()
    {
        auto *form = new TCambioPwd();
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        // With these three texts the change goes through: no message text, the form closes itself
        // and the main window opens.
        form->txtAnterior()->setText("tolu4471");
        form->txtNuevo()->setText("nueva2025");
        form->txtConfirmar()->setText("nueva2025");
        ScopedMessageRecorder messages;
        QTest::mouseClick(form->btnCambiar(), Qt::LeftButton);
        QCOMPARE(messages.last().text, QString());
        QCOMPARE(GuiSession::window<TCambioPwd>(), nullptr);
        QVERIFY(GuiSession::window<TPrincipal>());
    }

    void refusedStaysOpen()
    {
        TCambioPwd form;
        form.show();
        ScopedMessageRecorder messages;
        QTest::mouseClick(form.btnCambiar(), Qt::LeftButton);
        // Clicking with every field empty is refused and the form stays open.
        QCOMPARE(messages.last().text, QStringLiteral("Los campos marcados con * son requeridos."));
        QVERIFY(form.isVisible());
        QTest::mouseClick(form.btnSalir(), Qt::LeftButton);
        QCOMPARE(form.isVisible(), false);
    }
};

QTEST_MAIN(TestTCambioPwd)
#include "tst_tcambiopwd.moc"

// Changing one's own password under the demo database's policy (at least 8
// characters, 2 digits, none of the last 3 passwords): the checks in their
// order, their messages, and the change itself.

#include "support/DemoLock.h"
#include "support/TestSession.h"

#include "app/CambioPassword.h"
#include "app/Sesion.h"
#include "core/IniFile.h"

#include <QTest>

#include <optional>

// QTest creates one test object for all test functions, so m_cambio outlives each test and init
// starts it again with inicia after writing the user.
class TestCambioPwd : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    CambioPassword m_cambio;

private slots:
    void init()
    {
        m_session = std::make_unique<TestSession>();
        // Written before inicia, since formUser shows the form takes its user from this ini entry.
        IniFile(Paths::configIni()).SetEntry("VARIABLES", "Usuario", "administrador");
        m_cambio.inicia();
        // Cleared so that the filters in each test see only the commands sent by cambia, not those
        // of inicia.
        m_session->sent.clear();
    }
    void cleanup() { m_session.reset(); }

    void formUser()
    {
        QCOMPARE(m_cambio.usuario(), QStringLiteral("administrador"));
        QCOMPARE(m_cambio.objUsuario().GetUsuario(), QStringLiteral("administrador"));
    }

    void change_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("confirmar");
        QTest::addColumn<QStringList>("messages");

        const QString format = QStringLiteral("El formato del password no es correcto.");
        // The rows follow the checks in order: required fields, the current password, then length,
        // recent use and digits (each followed by the general format box), and last the
        // confirmation, which gets no format box.
        QTest::newRow("nothing typed")
            << ""
            << ""
            << "" << QStringList{"Los campos marcados con * son requeridos."};
        // Four blanks trim to nothing, so they count as a missing field rather than as a short
        // password.
        QTest::newRow("a new password of blanks is empty")
            << "tolu4471"
            << "    "
            << "    " << QStringList{"Los campos marcados con * son requeridos."};
        QTest::newRow("wrong current password")
            << "tolu447"
            << "nueva2025"
            << "nueva2025" << QStringList{"El pasword actual no es correcto."};
        // "abc12" has five characters, under the eight required.
        QTest::newRow("too short")
            << "tolu4471"
            << "abc12"
            << "abc12" << QStringList{"La longitud del password no es correcta.", format};
        // "nomina2023" passes length and digits and is refused only because it is among the recent
        // passwords.
        QTest::newRow("used recently")
            << "tolu4471"
            << "nomina2023"
            << "nomina2023" << QStringList{"Ese password fue utilizado recientemente.", format};
        // "nuevaclave1" has eleven characters but one digit, under the two required.
        QTest::newRow("one digit") << "tolu4471"
                                   << "nuevaclave1"
                                   << "nuevaclave1"
                                   << QStringList{"El password no trae la cantidad de numeros "
                                                  "requeridos.",
                                                  format};
        QTest::newRow("confirmation differs")
            << "tolu4471"
            << "nueva2025"
            << "nueva2026" << QStringList{"El password no coincide."};
        // "nueva20" is a prefix of "nueva2025" and is still refused, so the comparison is of whole
        // strings.
        QTest::newRow("confirmation is only its beginning")
            << "tolu4471"
            << "nueva2025"
            << "nueva20" << QStringList{"El password no coincide."};
        QTest::newRow("changed") << "tolu4471"
                                 << "nueva2025"
                                 << "nueva2025" << QStringList{};
        // Blanks around all three fields are trimmed before the checks and before the change.
        QTest::newRow("changed, blanks around trimmed") << " tolu4471 "
                                                        << " nueva2025"
                                                        << "nueva2025 " << QStringList{};
    }
    void change()
    {
        QFETCH(QString, actual);
        QFETCH(QString, nuevo);
        QFETCH(QString, confirmar);
        QFETCH(QStringList, messages);
        ScopedMessageRecorder recorder;
        // cambia returns true exactly when it showed no box at all.
        QCOMPARE(m_cambio.cambia(actual, nuevo, confirmar), messages.isEmpty());
        QStringList shown;
        for (const MessageRecorder::Entry &e : recorder.entries()) {
            // Every policy message in these rows is an Info box.
            QCOMPARE(e.kind, MsgKind::Info);
            shown << e.text;
        }
        QCOMPARE(shown, messages);
        // Nothing changes on the server before every check has passed.
        const bool changed = !m_session->sent.filter("userChangePassword").isEmpty();
        QCOMPARE(changed, messages.isEmpty());
        if (changed) {
            recorder.clear();
            // The new password now logs in and the old one no longer does, so the change reached
            // the stored user.
            QVERIFY(Sesion::ExisteUsuario("administrador", "nueva2025"));
            QVERIFY(!Sesion::ExisteUsuario("administrador", "tolu4471"));
        }
    }

    // The new password "Ωmega2024!" was stored as an empty one and reported as
    // changed; it is refused, with a stop box that does not show the character.
    void newPasswordOutsideTheCodePage()
    {
        const QString nuevo = QStringLiteral("\u03a9mega2024!");
        ScopedMessageRecorder recorder;
        QVERIFY(!m_cambio.cambia("tolu4471", nuevo, nuevo));
        // Two boxes: a Stop from the encryption, then the usual Info format message; neither the
        // change nor the history insert is sent, and the old password still logs in.
        QCOMPARE(recorder.count(), 2);
        QCOMPARE(recorder.entries().at(0).kind, MsgKind::Stop);
        QCOMPARE(recorder.entries().at(0).title, QStringLiteral("ENCRIPTACION INCOMPLETA"));
        QCOMPARE(recorder.entries().at(0).text,
                 QStringLiteral("El password tiene un carácter que no se puede usar."));
        QCOMPARE(recorder.entries().at(1).text,
                 QStringLiteral("El formato del password no es correcto."));
        QCOMPARE(m_session->sent.filter("userChangePassword"), QStringList());
        QCOMPARE(m_session->sent.filter("userInsertPasswordHistory"), QStringList());
        recorder.clear();
        QVERIFY(Sesion::ExisteUsuario("administrador", "tolu4471"));
        QVERIFY(!Sesion::ExisteUsuario("administrador", nuevo));
    }

    // The change refused by the database (another program writing past the
    // wait), or taken but kept out of the history (its table full): the form
    // never reports it done, and its stop box says what became of the password.
    void aRefusedChangeIsNeverReportedDone_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        // The password that must log in after the refusal: the old one when the change itself
        // failed, the new one when only its history failed.
        QTest::addColumn<QString>("password"); // the one that logs in afterwards
        QTest::newRow("the change") << "lock"
                                    << "No se pudo cambiar el password: la base de datos no "
                                       "aceptó el cambio. Su password sigue siendo el anterior."
                                    << "tolu4471";
        QTest::newRow("its history")
            << "history"
            << "El password se cambió, pero la base de datos no lo registró en el historial de "
               "passwords. Avise a su administrador de sistemas."
            << "nueva2025";
    }
    void aRefusedChangeIsNeverReportedDone()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        QFETCH(QString, password);
        // The trigger aborts every insert into the history table, so the change itself succeeds
        // and only its history is refused.
        if (refusal == QLatin1String("history"))
            m_session->stored("CREATE TRIGGER lleno BEFORE INSERT ON historial_passwords BEGIN "
                              "SELECT RAISE(ABORT, 'Could not allocate space: the filegroup is "
                              "full.'); END");
        ScopedMessageRecorder recorder;
        {
            // The write lock is held only inside this block, so it is released before the login
            // check below.
            std::optional<DemoLock> lock;
            if (refusal == QLatin1String("lock"))
                lock.emplace(m_session->path("quelvaro-demo.db"), DemoLock::Kind::Write);
            // Without this the "lock" row could pass with no lock taken at all.
            QVERIFY(!lock || lock->held());
            QVERIFY(!m_cambio.cambia("tolu4471", "nueva2025", "nueva2025"));
        }
        QCOMPARE(recorder.count(), 2);
        QCOMPARE(recorder.entries().at(0).kind, MsgKind::Alert); // the database's error box
        QCOMPARE(recorder.entries().at(1).kind, MsgKind::Stop);
        QCOMPARE(recorder.entries().at(1).text, message);
        recorder.clear();
        // Recorder cleared first so that only the change's two boxes were counted above.
        QVERIFY(Sesion::ExisteUsuario("administrador", password));
    }

    void leavingEachEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each sale call checks one field as it is left; a blank or empty field shows nothing, and
        // the wording of these messages differs from the full change's, so both sets are fixed.
        QTest::newRow("current, wrong") << "actual"
                                        << ""
                                        << "otra"
                                        << "El password actual no es el correcto.";
        QTest::newRow("current, right") << "actual"
                                        << ""
                                        << "tolu4471"
                                        << "";
        QTest::newRow("current, empty") << "actual"
                                        << ""
                                        << " "
                                        << "";
        QTest::newRow("new, too short") << "nuevo"
                                        << ""
                                        << "ab1"
                                        << "La longitud del password "
                                           "no es correcta.";
        QTest::newRow("new, empty") << "nuevo"
                                    << ""
                                    << "  "
                                    << "";
        QTest::newRow("confirmation, different") << "confirmar"
                                                 << "nueva2025"
                                                 << "nueva2024"
                                                 << "El password de confirmación no coincide.";
        // A trailing blank on the confirmation is not a mismatch: the per-field check trims too.
        QTest::newRow("confirmation, same but blanks") << "confirmar"
                                                       << "nueva2025"
                                                       << "nueva2025 "
                                                       << "";
        QTest::newRow("confirmation, empty") << "confirmar"
                                             << "nueva2025"
                                             << ""
                                             << "";
    }
    void leavingEachEdit()
    {
        QFETCH(QString, edit);
        QFETCH(QString, nuevo);
        QFETCH(QString, text);
        QFETCH(QString, message);
        ScopedMessageRecorder recorder;
        if (edit == QLatin1String("actual"))
            m_cambio.saleAnterior(text);
        else if (edit == QLatin1String("nuevo"))
            m_cambio.saleNuevo(text);
        else
            m_cambio.saleConfirmar(nuevo, text);
        QCOMPARE(recorder.count(), message.isEmpty() ? 0 : 1);
        QCOMPARE(recorder.last().text, message);
    }
};

// No window or font is needed here, unlike the administration tests.
QTEST_GUILESS_MAIN(TestCambioPwd)
#include "tst_cambiopwd.moc"

// The account class and the login steps on the demo database: who may log in,
// what each user may open, the password policy and account maintenance.

#include "support/DemoLock.h"
#include "support/TestSession.h"

#include "app/Sesion.h"
#include "app/mdlUsuario.h"
#include "core/IniFile.h"
#include "core/Platform.h"

#include <QTest>

#include <functional>

namespace {

// Drives the login and account code against the demo database. `init` gives each slot a fresh
// `TestSession`, and `cleanup` drops it together with any fixed clock. Data-driven slots feed
// names and passwords through their `_data` tables. Most tests then check three things together:
// the result of the `Sesion` or `mdlUsuario` call, the exact statements the session recorded in
// `sent`, and the boxes caught by a `ScopedMessageRecorder`. Some tests lock the demo database
// file through `DemoLock` to make queries fail, and several read the config file's last-user entry
// to see whether a login was remembered.
QString quoted(QString text)
{
    // Doubles each single quote, the way an SQL string literal escapes it, so the expected
    // statement is built as the code under test must build it. The text is taken by value, so the
    // replace leaves the caller's string untouched.
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString lastUser()
{
    return IniFile(Paths::configIni()).GetEntry("VARIABLES", "Usuario", "<none>");
}

} // namespace

class TestUsuario : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    // Tests expect every slot to start from the same demo data, with five accounts and the
    // administrator's original password. This holds even after slots that delete the policy row,
    // rewrite the rotation or change a password.
    void init() { m_session = std::make_unique<TestSession>(); }
    void cleanup()
    {
        // An empty function returns `Platform` to its own time after `expiry` and `activityLog`
        // fixed the clock.
        Platform::setClock({});
        m_session.reset();
    }

    // Names match without regard to case but passwords do not. Rows carrying quotes, semicolons,
    // comment marks or non-ASCII letters must be refused as plain wrong credentials.
    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("administrator") << "administrador"
                                       << "tolu4471" << true;
        QTest::newRow("names compare without regard to case") << "ADMINISTRADOR"
                                                              << "tolu4471" << true;
        QTest::newRow("passwords do not") << "administrador"
                                          << "TOLU4471" << false;
        QTest::newRow("a user with some permissions") << "mgarcia"
                                                      << "bajio2024" << true;
        QTest::newRow("a user without permissions") << "consulta"
                                                    << "norte2024" << true;
        QTest::newRow("an account of another program") << "portal"
                                                       << "portal2024" << false;
        QTest::newRow("one character short") << "administrador"
                                             << "tolu447" << false;
        QTest::newRow("no such user") << "nadie"
                                      << "tolu4471" << false;
        QTest::newRow("a name of blanks") << "   "
                                          << "tolu4471" << false;
        QTest::newRow("quote and comment in the name") << "administrador' --"
                                                       << "clave1" << false;
        QTest::newRow("a second statement in the name")
            << "administrador'; delete from usuarios; --"
            << "tolu4471" << false;
        QTest::newRow("an always-true password") << "administrador"
                                                 << "' or '1'='1" << false;
        QTest::newRow("a comment after the password") << "administrador"
                                                      << "tolu4471' --" << false;
        QTest::newRow("semicolon in the password") << "administrador"
                                                   << "tolu4471;" << false;
        QTest::newRow("non-ASCII letter in the name")
            << QStringLiteral("admínistrador") << "tolu4471" << false;
        QTest::newRow("non-ASCII letter in the password")
            << "administrador" << QStringLiteral("tolu4471ñ") << false;
    }
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);

        ScopedMessageRecorder messages;
        QCOMPARE(Sesion::ExisteUsuario(user, password), accepted);
        // The statement carries the name as typed and the password scrambled, each
        // quote doubled so that neither can leave its literal.
        QCOMPARE(m_session->sent,
                 QStringList{QStringLiteral(" exec userLogin 'QV', '") + quoted(user) +
                             QStringLiteral("','") + quoted(mdlUsuario::EncriptaPWD(password).value()) +
                             QStringLiteral("'")});
        QVERIFY(!m_session->sent.first().contains(password));
        // `UsuarioGet` keeps the name as typed whether the login was accepted or not.
        QCOMPARE(appData().UsuarioGet, std::optional<QString>(user));
        if (accepted) {
            QCOMPARE(messages.count(), 0);
            // Only an accepted login stores the name in the config file; a refusal also shows
            // exactly one info box.
            QCOMPARE(lastUser(), user);
        } else {
            QCOMPARE(messages.entries(),
                     (QList<MessageRecorder::Entry>{
                         {MsgKind::Info, "Quelvaro",
                          "El usuario no existe o el usuario y la clave son incorrectos."}}));
            QCOMPARE(lastUser(), QStringLiteral("<none>"));
        }
        // No statement changed the accounts.
        QCOMPARE(TestSession::value("select count(*) from usuarios").toInt(), 5);
    }

    // Pins the whole statement, including the leading blank and the missing space after the second
    // comma, so any change in how it is assembled shows here and not only in the quoting.
    void exactLoginStatement()
    {
        QVERIFY(Sesion::ExisteUsuario("administrador", "tolu4471"));
        QCOMPARE(m_session->sent.value(0),
                 QStringLiteral(" exec userLogin 'QV', 'administrador','}wv~<>@9'"));
    }

    // An empty name is reported before an empty password, so the "neither" row gets only the name
    // message. Blanks are not trimmed by this check, so they pass it.
    void emptyEditsSendNothing_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("no user") << ""
                                 << "tolu4471"
                                 << "Debe indicar un usuario.";
        QTest::newRow("no password") << "administrador"
                                     << ""
                                     << "Debe indicar su clave.";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "Debe indicar un usuario.";
        QTest::newRow("blanks pass the check") << "   "
                                               << " "
                                               << "";
    }
    void emptyEditsSendNothing()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        ScopedMessageRecorder messages;
        // `ValidaDatos` returns true only in the row that expects no message.
        QCOMPARE(Sesion::ValidaDatos(user, password), message.isEmpty());
        QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
        QCOMPARE(messages.last().text, message);
        // The check runs before any statement, so nothing is sent whatever its outcome.
        QCOMPARE(m_session->sent, QStringList());
    }

    // The login is refused, but not as a wrong name or password: nobody checked them.
    void connectionDownRefusesTheLogin()
    {
        // A data source built on null has no connection, so the login query fails. The data source
        // shows its own error box first, then a stop box with the failed-login text, unlike the
        // single info box that wrong credentials get.
        appData().oAdo = std::make_shared<TAdoDataSource>(nullptr);
        ScopedMessageRecorder messages;
        QVERIFY(!Sesion::ExisteUsuario("administrador", "tolu4471"));
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.entries().first().title, TAdoDataSource::errorTitle());
        QCOMPARE(messages.last().kind, MsgKind::Stop);
        QCOMPARE(messages.last().text, Sesion::mensajeLoginFallido());
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("user");
        // Each block X is tested through its option X1.
        QTest::addColumn<QString>("granted"); // blocks A to M held
        QTest::newRow("administrator: all thirteen") << "administrador"
                                                     << "ABCDEFGHIJKLM";
        QTest::newRow("some") << "mgarcia"
                              << "ACDEKL";
        QTest::newRow("none") << "consulta"
                              << "";
        QTest::newRow("another program's account") << "portal"
                                                   << "";
        // The name keeps its trailing blanks in the query and still matches, because the server
        // ignores them when comparing.
        QTest::newRow("name with trailing blanks, as the server compares") << "mgarcia  "
                                                                           << "ACDEKL";
        QTest::newRow("unknown user") << "nadie"
                                      << "";
    }
    void permissions()
    {
        QFETCH(QString, user);
        QFETCH(QString, granted);
        appData().UsuarioGet = user;
        mdlUsuario account;
        QString held;
        // Asks for option X1 of each block from A to M, thirteen queries in all. The letters that
        // answer true are appended in order, so for mgarcia `held` reads ACDEKL.
        for (char block = 'A'; block <= 'M'; ++block) {
            const QString b(QLatin1Char{block});
            if (account.TienePermiso("QV", b, b + QLatin1Char('1')))
                held += b;
        }
        QCOMPARE(held, granted);
        // Only the first query is checked. The name goes in exactly as set in `UsuarioGet`,
        // trailing blanks included.
        QCOMPARE(m_session->sent.first(),
                 QStringLiteral(" exec userAccess 'QV','") + user + QStringLiteral("','A','A1'"));
        // Another option of the block, or the same codes of another system, are not held.
        QVERIFY(!account.TienePermiso("QV", "A", "A2"));
        QVERIFY(!account.TienePermiso("RH", "A", "A1"));
    }

    void failingPermissionQueryRefuses()
    {
        // Without a connection `TienePermiso` denies, and the failure is reported in exactly one
        // box.
        appData().oAdo = std::make_shared<TAdoDataSource>(nullptr);
        ScopedMessageRecorder messages;
        QVERIFY(!mdlUsuario().TienePermiso("QV", "A", "A1"));
        QCOMPARE(messages.count(), 1);
    }

    void passwordLength_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        // The policy's minimum is eight: seven characters fail and eight pass.
        QTest::newRow("seven") << "abcdef1" << false;
        QTest::newRow("eight, the minimum") << "abcdef12" << true;
        QTest::newRow("empty") << "" << false;
    }
    void passwordLength()
    {
        QFETCH(QString, password);
        QFETCH(bool, valid);
        mdlUsuario account;
        account.SetPwd(password);
        QCOMPARE(account.ValidaLongPWD(), valid);
        // The minimum length is fetched from the server on each check, in one statement without
        // arguments.
        QCOMPARE(m_session->sent, QStringList{" exec UserPasswordsLength "});
    }

    void noPolicyRowFailsTheChecks()
    {
        // Without a policy row every policy check fails, and `Vigencia` gives an empty string
        // instead of a number of days.
        QVERIFY(appData().oAdo->Execute(QStringLiteral("delete from politica_passwords")));
        mdlUsuario account;
        account.SetPwd("una clave larga 123");
        QVERIFY(!account.ValidaLongPWD());
        QVERIFY(!account.ValidaNumPWD());
        QVERIFY(!account.ValidaRotacionPWD());
        QCOMPARE(account.Vigencia(), QVariant(QString()));
    }

    void requiredDigits_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        // The policy demands two digits.
        QTest::newRow("one of two") << "abcdefg1" << false;
        QTest::newRow("two") << "ab1cdef2" << true;
        // Superscript and Arabic-Indic digit characters do not count toward the two, so this row
        // fails despite holding four of them.
        QTest::newRow("only digits count") << QStringLiteral("a²b³cde٣٤") << false;
        QTest::newRow("blanks and signs do not") << "- + . ,1" << false;
    }
    void requiredDigits()
    {
        QFETCH(QString, password);
        QFETCH(bool, valid);
        mdlUsuario account;
        account.SetPwd(password);
        QCOMPARE(account.ValidaNumPWD(), valid);
        // The digit rule is fetched for the session's default user, the administrator, since no
        // test here sets `UsuarioGet`.
        QCOMPARE(m_session->sent, QStringList{" exec UserPasswordRequiredNumbers 'administrador'"});
    }

    // `rotation` is how many of the latest passwords are barred, the current one counting as the
    // latest. With 3 the third latest is barred; with 2 it is free while the second latest stays
    // barred; 0 bars nothing. History is kept per user.
    void rotation_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("barred");
        QTest::newRow("the current password") << "administrador" << 3 << "tolu4471" << true;
        QTest::newRow("the third latest") << "administrador" << 3 << "cafe2021ab" << true;
        QTest::newRow("the third latest, two barred")
            << "administrador" << 2 << "cafe2021ab" << false;
        QTest::newRow("the second latest, two barred")
            << "administrador" << 2 << "nomina2023" << true;
        QTest::newRow("a new one") << "administrador" << 3 << "nueva2024" << false;
        QTest::newRow("another user's password") << "mgarcia" << 3 << "tolu4471" << false;
        QTest::newRow("nothing barred") << "administrador" << 0 << "tolu4471" << false;
    }
    void rotation()
    {
        QFETCH(QString, user);
        QFETCH(int, rotation);
        QFETCH(QString, password);
        QFETCH(bool, barred);
        // Sets the rotation on every policy row before the account is built.
        QVERIFY(appData().oAdo->Execute(
            QStringLiteral("update politica_passwords set rotacion = %1").arg(rotation)));
        appData().UsuarioGet = user;
        mdlUsuario account;
        account.SetPwd(password);
        // `ValidaRotacionPWD` returns true when the password is barred, not when it may be used.
        QCOMPARE(account.ValidaRotacionPWD(), barred);
    }

    void currentPassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        QTest::newRow("right") << "administrador"
                               << "tolu4471" << true;
        // The name is trimmed before it is sent, but the password is compared exactly, blanks and
        // case included.
        QTest::newRow("the user is trimmed") << " administrador "
                                             << "tolu4471" << true;
        QTest::newRow("the password is not") << "administrador"
                                             << " tolu4471" << false;
        QTest::newRow("case counts") << "administrador"
                                     << "TOLU4471" << false;
        QTest::newRow("empty") << "administrador"
                               << "" << false;
        // An unknown user matches no password, not even an empty one.
        QTest::newRow("unknown user") << "nadie"
                                      << "" << false;
    }
    void currentPassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, valid);
        appData().UsuarioGet = user;
        QCOMPARE(mdlUsuario().ValidaPwdActual(password), valid);
        QCOMPARE(m_session->sent,
                 QStringList{QStringLiteral(" exec UserPassword '%1'").arg(user.trimmed())});
    }

    // `CambiarPwd` sends the change and then the history entry, both carrying the scrambled form.
    // Afterwards the new password logs in and the old one no longer does.
    void changePassword()
    {
        mdlUsuario account;
        account.SetPwd("nueva2025");
        QVERIFY(account.CambiarPwd());
        const QString scrambled = mdlUsuario::EncriptaPWD("nueva2025").value();
        QCOMPARE(m_session->sent,
                 (QStringList{" exec userChangePassword 'administrador','" + scrambled + "'",
                              " exec  userInsertPasswordHistory   'administrador', '" + scrambled +
                                  "'"}));
        QVERIFY(account.ValidaPwdActual("nueva2025"));
        QVERIFY(!account.ValidaPwdActual("tolu4471"));
        QVERIFY(account.ValidaRotacionPWD()); // now the latest of the history
        ScopedMessageRecorder messages;
        QVERIFY(Sesion::ExisteUsuario("administrador", "nueva2025"));
        QVERIFY(!Sesion::ExisteUsuario("administrador", "tolu4471"));
    }

    // Another program holding the database past the wait: the login query fails,
    // which is not a refused name or password, and the form says so; the right
    // name and password are not taken as wrong.
    void aBusyDatabaseIsNotAWrongPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("the right password") << "tolu4471";
        QTest::newRow("a wrong one") << "tolu";
    }
    // A lock of kind `All` blocks reads as well, so the login query itself fails. The lock ends
    // with the block, before the boxes are checked.
    void aBusyDatabaseIsNotAWrongPassword()
    {
        QFETCH(QString, password);
        ScopedMessageRecorder messages;
        {
            const DemoLock lock(m_session->path("quelvaro-demo.db"), DemoLock::Kind::All);
            QVERIFY(lock.held());
            QVERIFY(!Sesion::ExisteUsuario("administrador", password));
        }
        // Right and wrong passwords get the same two boxes: an alert carrying the driver's
        // "database is locked" text, then the stop box below. No name is remembered.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.entries().first().kind, MsgKind::Alert);
        QVERIFY(messages.entries().first().text.contains(QStringLiteral("database is locked")));
        QCOMPARE(messages.last().kind, MsgKind::Stop);
        QCOMPARE(messages.last().text,
                 QStringLiteral("No se pudo comprobar el usuario y la clave: la consulta a la "
                                "base de datos falló (puede estar ocupada o sin conexión). "
                                "Intente de nuevo en un momento; si sigue fallando, avise a su "
                                "administrador de sistemas."));
        QCOMPARE(lastUser(), QStringLiteral("<none>"));
    }

    // The account changes say whether the database took them: a refused
    // command (another program writing past the wait) is never a success, and a
    // password that was not changed does not go into the history.
    void aRefusedChangeIsNotASuccess()
    {
        mdlUsuario account;
        account.SetPwd("nueva2025");
        ScopedMessageRecorder messages;
        // Starting from true proves `CambiarPwd` writes false into the flag rather than leaving it
        // alone.
        bool changed = true;
        {
            // A `Write` lock lets reads through but refuses writes, so the change and the history
            // insert both fail.
            const DemoLock lock(m_session->path("quelvaro-demo.db"), DemoLock::Kind::Write);
            QVERIFY(lock.held());
            QVERIFY(!account.CambiarPwd(&changed));
            QVERIFY(!account.Historial());
        }
        QVERIFY(!changed);
        // One error box for each refused command, nothing else.
        QCOMPARE(messages.count(), 2);
        for (const MessageRecorder::Entry &e : messages.entries())
            QCOMPARE(e.kind, MsgKind::Alert);
        // `Historial`, called directly, still sends its insert. The failed `CambiarPwd` added no
        // second one.
        QCOMPARE(m_session->sent.filter("userInsertPasswordHistory").size(), 1);
        // The old password still stands after both refusals.
        QVERIFY(account.ValidaPwdActual("tolu4471"));
    }

    // A password with a character the database's code page lacks can neither log in
    // nor be stored: nothing is sent, the stop box says only that the password has
    // a character that cannot be used (neither which nor where: the box may be
    // seen by others, or kept in a log), and the account keeps its password (a
    // partial scramble once stored an empty one).
    void passwordOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("character");
        // The unusable character is placed first, after a valid password, and last, so its
        // position does not matter.
        QTest::newRow("first character") << QStringLiteral("\u03a9mega2024!") << "\u03a9";
        QTest::newRow("after the real password") << QStringLiteral("tolu4471\u03a9x") << "\u03a9";
        QTest::newRow("last character") << QStringLiteral("tolu4471\u2764") << "\u2764";
    }
    void passwordOutsideTheCodePage()
    {
        QFETCH(QString, password);
        QFETCH(QString, character);
        // All five refusals and the login must show this same single box under the title
        // "ENCRIPTACION INCOMPLETA".
        const auto oneStopBox = [&](const ScopedMessageRecorder &messages) {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().kind, MsgKind::Stop);
            QCOMPARE(messages.last().title, QStringLiteral("ENCRIPTACION INCOMPLETA"));
            QCOMPARE(messages.last().text,
                     QStringLiteral("El password tiene un carácter que no se puede usar."));
            QVERIFY(!messages.last().text.contains(character));
        };
        {
            ScopedMessageRecorder messages;
            QVERIFY(!Sesion::ExisteUsuario("administrador", password));
            oneStopBox(messages);
            QCOMPARE(lastUser(), QStringLiteral("<none>"));
        }
        mdlUsuario account;
        account.SetUsuario("jlopez");
        account.SetPwd(password);
        // These five operations would each send the password, and each must refuse on its own with
        // the same box.
        const std::function<bool()> changes[] = {[&] { return account.CambiarPwd(); },
                                                 [&] { return account.Insertar(); },
                                                 [&] { return account.Modificar(); },
                                                 [&] { return account.Historial(); },
                                                 [&] { return account.Login(); }};
        for (const auto &change : changes) {
            ScopedMessageRecorder messages;
            QVERIFY(!change());
            oneStopBox(messages);
        }
        // No statement naming a password, and no login, insert or update, reached the session.
        QCOMPARE(m_session->sent.filter("password", Qt::CaseInsensitive), QStringList());
        QCOMPARE(m_session->sent.filter("userLogin"), QStringList());
        QCOMPARE(m_session->sent.filter("userInsert"), QStringList());
        QCOMPARE(m_session->sent.filter("userUpdate"), QStringList());
        {
            ScopedMessageRecorder messages;
            QVERIFY(!account.ValidaPwdActual(password));
            QVERIFY(!account.ValidaRotacionPWD());
            // The administrator still logs in with the old password, and an empty one is still
            // refused.
            QVERIFY(Sesion::ExisteUsuario("administrador", "tolu4471"));
            QVERIFY(!Sesion::ExisteUsuario("administrador", ""));
        }
        QCOMPARE(TestSession::value("select count(*) from usuarios").toInt(), 5);
    }

    // Walks one new account through insert, lookup, update and delete, and expects no box at any
    // step.
    void maintenance()
    {
        ScopedMessageRecorder messages;
        mdlUsuario account;
        account.SetUsuario("jlopez");
        account.SetDescripcion("José López, nóminas");
        account.SetPwd("lopez2024");
        account.SetEmail("jlopez@imnorte.com.mx");
        // `Vigencia` reads the policy's validity of 90 days, which the insert then carries.
        QCOMPARE(account.Vigencia(), QVariant(90));
        QVERIFY(account.Insertar());
        // The insert is the third recorded statement. It sends name, description, scrambled
        // password, validity and email, in that order.
        QCOMPARE(m_session->sent.value(2),
                 QStringLiteral(" exec userInsert 'jlopez','José López, nóminas','") +
                     mdlUsuario::EncriptaPWD("lopez2024").value() +
                     QStringLiteral("',90,'jlopez@imnorte.com.mx'"));

        // `Existe` and `obtenUsuarios` are checked with `UsuarioGet` set to the new user.
        appData().UsuarioGet = QStringLiteral("jlopez");
        QVERIFY(account.Existe());
        // The five demo accounts plus the new one make six; after `Borrar` the count returns to
        // five.
        QCOMPARE(account.obtenTodos().size(), 6);
        QVERIFY(Sesion::ExisteUsuario("jlopez", "lopez2024"));

        account.SetDescripcion("José López Ortiz");
        QVERIFY(account.Modificar());
        const RowSet mine = account.obtenUsuarios();
        QCOMPARE(mine.size(), 1);
        // Column 1 of the user's row holds the description.
        QCOMPARE(mine.first().value(1).toString(), QStringLiteral("José López Ortiz"));

        QVERIFY(account.Borrar());
        QVERIFY(!account.Existe());
        QCOMPARE(account.obtenTodos().size(), 5);
        QCOMPARE(messages.count(), 0);
    }

    void expiry()
    {
        // Fixes the clock at noon so the day count below is the same on every run.
        Platform::setClock([] { return QDateTime(QDate(2024, 6, 10), QTime(12, 0)); });
        mdlUsuario account;
        // Set on 6 May 2024, valid 90 days.
        QCOMPARE(account.DiasAntes(), QVariant(55));
        // `Expira` adds the 90 days to the moment the password was set, so it keeps that moment's
        // 9:00 time instead of the clock's noon.
        QCOMPARE(account.Expira().toDateTime(), QDateTime(QDate(2024, 8, 4), QTime(9, 0)));
        // An unknown user gives 0 for both values rather than an empty one.
        appData().UsuarioGet = QStringLiteral("nadie");
        QCOMPARE(account.DiasAntes(), QVariant(0));
        QCOMPARE(account.Expira(), QVariant(0));
    }

    // The activity log's statement passes GETDATE() as an argument, which the server
    // (and the demo, like it) refuses; no screen writes it.
    void activityLog()
    {
        // The time argument is the fixed clock formatted as hh:mm:ss, here 10:15:03.
        Platform::setClock([] { return QDateTime(QDate(2024, 6, 10), QTime(10, 15, 3)); });
        ScopedMessageRecorder messages;
        // The name is stored with blanks and must reach the statement trimmed.
        appData().UsuarioGet = QStringLiteral(" administrador ");
        mdlUsuario().Bitacora("2", "A", "A1", "1001", "G2112345105");
        QCOMPARE(m_session->sent,
                 QStringList{" exec insertaBitacora 2,  GETDATE(),'10:15:03','A','A1',"
                             "'administrador', '1001', 'G2112345105', 'QV'"});
        // The server's refusal surfaces as exactly one data-source error box.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, TAdoDataSource::errorTitle());

        // The company travels unquoted, so only a number may stand there.
        messages.clear();
        m_session->sent.clear();
        // A company value that is not a number is rejected before anything is sent, with one stop
        // box.
        mdlUsuario().Bitacora("2; delete from bitacora", "A", "A1", "", "");
        QCOMPARE(m_session->sent, QStringList());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgKind::Stop);
    }
};

// Runs the slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestUsuario)
#include "tst_usuario.moc"

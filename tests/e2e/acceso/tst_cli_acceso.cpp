// Who may use quelvaro-cli's verbs: every verb that reads payroll data, mails
// or changes the database logs in and asks for the permission of the button
// that does the same in the program. A refusal prints why, and nothing has
// run: no statement past the login's own in the SQL trace, no file, no mail.

#include "support/SmtpTestServer.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

// What every statement would do when it ran: read every account's scrambled
// password.
const QString kPasswords = QStringLiteral("select usuario, password from usuarios");

const QString kLoginRefused =
    QStringLiteral("El usuario no existe o el usuario y la clave son incorrectos.\n");
const QString kNoPassword =
    QStringLiteral("Falta la contraseña: defina la variable de entorno QUELVARO_PASSWORD.\n");
const QString kNoUser = QStringLiteral("Falta --usuario NOMBRE.\n");

struct VerbCase
{
    const char *name;
    QStringList arguments; // the global options it needs besides --usuario, the verb, its own
    QString file;          // the file it writes in the working folder, if any
    CliUser allowed;       // a user with the permission
    QString permission;    // as the refusal names it: "para (QV X X1)"
    QString withoutUser;   // the usage problem without --usuario
};

QList<VerbCase> verbCases()
{
    const QString instrucciones =
        QStringLiteral("ejecutar instrucciones en la base de datos (QV G G1)");
    return {
        {"sql", {"sql", kPasswords}, {}, CliRunner::administrador(), instrucciones, kNoUser},
        {"xls",
         {"xls", "espia.xls", "--titulo", "Cuentas", "--", kPasswords},
         "espia.xls",
         CliRunner::administrador(),
         instrucciones,
         kNoUser},
        {"xlsx",
         {"xlsx", "espia.xlsx", "--titulo", "Cuentas", "--", kPasswords},
         "espia.xlsx",
         CliRunner::administrador(),
         instrucciones,
         kNoUser},
        {"reporte",
         {"reporte", QUELVARO_SOURCE_DIR "/tests/data/report/grupos.fr3", "--pdf", "espia.pdf",
          "--", "select 'Cuentas' as centro, password as nombre, 1 as importe from usuarios"},
         "espia.pdf",
         CliRunner::administrador(),
         instrucciones,
         kNoUser},
        {"correo",
         {"correo", "--para", "empleado@quelvaro.test", "--asunto", "Aviso"},
         {},
         CliRunner::mgarcia(),
         QStringLiteral("enviar correo (QV K K1)"),
         kNoUser},
        {"actualiza-bd",
         {"actualiza-bd"},
         {},
         CliRunner::administrador(),
         QStringLiteral("actualizar la base de datos (QV G G1)"),
         kNoUser},
        // The permission comes before the company choice is recorded.
        {"pasivo",
         {"--empresas", "todas", "pasivo", "--fecha", "2024-07-15", "--xls", "espia.xls"},
         "espia.xls",
         CliRunner::administrador(),
         QStringLiteral("este reporte (QV C C1)"),
         QStringLiteral("--empresas necesita --usuario.\n")},
    };
}

VerbCase verbCase(const QString &name)
{
    for (const VerbCase &c : verbCases()) {
        if (name == QLatin1String(c.name))
            return c;
    }
    return {};
}

// The statements of a trace, each without its time-stamp line.
QStringList tracedStatements(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression stamp(
        QStringLiteral("^-- \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\n"),
        QRegularExpression::MultilineOption);
    QStringList statements;
    for (const QString &s : QString::fromUtf8(file.readAll()).split(stamp, Qt::SkipEmptyParts))
        statements.append(s.trimmed());
    return statements;
}

// What the working folder holds, but for the trace.
QStringList entries(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.removeAll(QStringLiteral("traza.sql"));
    names.sort();
    return names;
}

} // namespace

class TestCliAcceso : public QObject
{
    Q_OBJECT
    MailTest::Server m_smtp;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_smtp.start({}, MailTest::Certificate{}), qPrintable(m_smtp.error()));
    }

    void verbs_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("user");     // empty: no --usuario
        QTest::addColumn<QString>("password"); // null: QUELVARO_PASSWORD not set
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");  // standard error of a refusal
        QTest::addColumn<int>("statements"); // traced for a refusal: the login's, if any
        QTest::addColumn<bool>("acts");

        for (const VerbCase &c : verbCases()) {
            const auto row = [&c](const char *who) {
                return &QTest::addRow("%s: %s", c.name, who);
            };
            const QString verb = QString::fromLatin1(c.name);
            *row("a user with the permission")
                << verb << c.allowed.name << c.allowed.password << 0 << QString() << -1 << true;
            // Logged in (userLogin), refused (userAccess).
            *row("a user without it")
                << verb << CliRunner::consulta().name << CliRunner::consulta().password << 1
                << QStringLiteral("El usuario consulta no tiene permiso para %1.\n")
                       .arg(c.permission)
                << 2 << false;
            *row("a wrong password") << verb << c.allowed.name << QStringLiteral("tolu") << 1
                                     << kLoginRefused << 1 << false;
            *row("no password") << verb << c.allowed.name << QString() << 2 << kNoPassword << 0
                                << false;
            *row("no user") << verb << QString() << c.allowed.password << 2 << c.withoutUser << 0
                            << false;
        }
        // Other permissions do not stand in for the administration one.
        QTest::newRow("sql: a user with other permissions")
            << "sql" << CliRunner::mgarcia().name << CliRunner::mgarcia().password << 1
            << QStringLiteral("El usuario mgarcia no tiene permiso para ejecutar instrucciones en "
                              "la base de datos (QV G G1).\n")
            << 2 << false;
        // The login form's own check: nothing is asked of the database.
        QTest::newRow("sql: an empty password")
            << "sql" << CliRunner::administrador().name << QStringLiteral("") << 1
            << QStringLiteral("Debe indicar su clave.\n") << 0 << false;
    }
    void verbs()
    {
        QFETCH(QString, verb);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QFETCH(int, statements);
        QFETCH(bool, acts);
        const VerbCase c = verbCase(verb);

        CliRunner cli;
        // The mail settings an administrator stored, and a script for the updater.
        if (verb == QLatin1String("correo")) {
            const CliRun stored = cli.runAs(
                CliRunner::administrador(),
                {"sql",
                 QStringLiteral("exec updateConfiguraMail '127.0.0.1','nominas@quelvaro.test','%1',"
                                "'No','','','No','Automatically','Ana Ruiz','Nóminas','No','No',''")
                     .arg(m_smtp.port())});
            QVERIFY2(stored.exitCode == 0, qPrintable(stored.err));
        }
        QVERIFY(QDir(cli.dir()).mkpath(QStringLiteral("ActualDB")));
        QFile script(cli.path(QStringLiteral("ActualDB/ActualizaQuelvaro001.sql")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("CREATE TABLE espia (a int)\r\nGO\r\n");
        script.close();

        const QString trace = cli.path(QStringLiteral("traza.sql"));
        const QStringList before = entries(cli.dir());
        const qsizetype mailsBefore = m_smtp.messages().size();
        QStringList arguments{QStringLiteral("--traza-sql"), trace};
        if (!user.isEmpty())
            arguments << QStringLiteral("--usuario") << user;
        QStringList environment;
        if (!password.isNull())
            environment << QStringLiteral("QUELVARO_PASSWORD=") + password;
        const CliRun run = cli.run(arguments + c.arguments, environment);

        QCOMPARE(run.exitCode, exitCode);
        const QStringList traced = tracedStatements(trace);
        const bool mailed = m_smtp.messages().size() > mailsBefore;
        const bool wrote = !c.file.isEmpty() && QFileInfo::exists(cli.path(c.file));
        if (acts) {
            // The action took place: the passwords printed, the file, the mail, the script.
            if (verb == QLatin1String("sql"))
                QVERIFY2(run.out.startsWith(QStringLiteral("usuario,password\n")),
                         qPrintable(run.out));
            else if (verb == QLatin1String("correo"))
                QVERIFY(mailed);
            else if (verb == QLatin1String("actualiza-bd"))
                QCOMPARE(run.out, QStringLiteral("ejecutado (nuevo): ActualizaQuelvaro001.sql\n"));
            else
                QVERIFY(wrote);
            return;
        }
        // Bad usage may go on with the usage text.
        QCOMPARE(exitCode == 2 ? run.err.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n')
                               : run.err,
                 error);
        QCOMPARE(run.out, QString());
        QVERIFY(!wrote);
        QVERIFY(!mailed);
        QCOMPARE(entries(cli.dir()), before);
        // At most the login and the permission question reached the database.
        for (const QString &statement : traced)
            QVERIFY2(statement.startsWith(QLatin1String("exec userLogin 'QV', '") + user) ||
                         statement.startsWith(QLatin1String("exec userAccess 'QV','") + user),
                     qPrintable(statement));
        QCOMPARE(traced.size(), statements);
    }
};

QTEST_GUILESS_MAIN(TestCliAcceso)
#include "tst_cli_acceso.moc"

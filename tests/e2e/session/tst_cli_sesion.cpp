// The command line's session on the demo database: logging in with the password
// from the environment, choosing companies, listing them, and the script updater.

#include "support/CliRunner.h"
#include "support/DemoLock.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// First line of the empresas verb's CSV output, checked before the company numbers.
const QString kHeader = QStringLiteral("empresa,nombre_empresa,registro_patronal,rfc_empresa");
// Shown for an unknown user or a wrong password. The name with a quote and a comment marker must
// get it too.
const QString kRefused =
    QStringLiteral("El usuario no existe o el usuario y la clave son incorrectos.\n");
// The closing text when the company choice could not be stored. Each verb in
// aChoiceTheDatabaseDidNotRecord must end with it.
const QString kNotRecorded =
    QStringLiteral("La base de datos no aceptó registrar las empresas seleccionadas, y sin ese "
                   "registro no se puede continuar. Intente de nuevo en un momento; si sigue "
                   "fallando, avise a su administrador de sistemas.\n");
// Distinct from kRefused: the login query failed, so the credentials were never judged.
const QString kLoginFailed =
    QStringLiteral("No se pudo comprobar el usuario y la clave: la consulta a la base de datos "
                   "falló (puede estar ocupada o sin conexión). Intente de nuevo en un "
                   "momento; si sigue fallando, avise a su administrador de sistemas.\n");

// Skips the header at index 0 and keeps the first comma field of each later line. Empty lines are
// dropped, so "h\n1,A\n3,B\n" gives {"1","3"}.
QStringList companyNumbers(const QString &csv)
{
    QStringList numbers;
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        numbers << lines.at(i).section(QLatin1Char(','), 0, 0);
    return numbers;
}

// Makes ActualDB under the runner's folder and writes one script there. A failed QVERIFY here
// returns from this helper only, and the calling test goes on.
void writeScript(const CliRunner &cli, const QString &name, const QByteArray &content)
{
    QDir().mkpath(cli.path("ActualDB"));
    QFile file(cli.path("ActualDB/" + name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

class TestCliSesion : public QObject
{
    Q_OBJECT

private slots:
    // Columns: the arguments before the verb, the password put in the environment, the exit code,
    // the company numbers listed, and the exact standard error.
    void empresas_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("companies");
        QTest::addColumn<QString>("error");

        // The administrator sees all three demo companies.
        QTest::newRow("the administrator sees three")
            << QStringList{"--usuario", "administrador"} << "tolu4471" << 0
            << QStringList{"1", "2", "3"} << "";
        // A plain user sees only the companies assigned to him, here 1 and 3.
        QTest::newRow("a user sees his own") << QStringList{"--usuario", "mgarcia"} << "bajio2024"
                                             << 0 << QStringList{"1", "3"} << "";
        QTest::newRow("chosen by number")
            << QStringList{"--usuario", "administrador", "--empresas", "1,3"} << "tolu4471" << 0
            << QStringList{"1", "3"} << "";
        // todas selects every company the user may see, not every company in the database.
        QTest::newRow("all of them") << QStringList{"--usuario", "mgarcia", "--empresas", "todas"}
                                     << "bajio2024" << 0 << QStringList{"1", "3"} << "";
        QTest::newRow("wrong password") << QStringList{"--usuario", "administrador"} << "tolu" << 1
                                        << QStringList{} << kRefused;
        // A name carrying a quote and an SQL comment marker must be refused like any unknown user
        // instead of logging in.
        QTest::newRow("quotes and a comment in the name")
            << QStringList{"--usuario", "administrador' --"} << "tolu4471" << 1 << QStringList{}
            << kRefused;
        // Asking for a company outside the user's visible set fails with exit 1 and no output.
        QTest::newRow("a company the user may not see")
            << QStringList{"--usuario", "mgarcia", "--empresas", "2"} << "bajio2024" << 1
            << QStringList{}
            << QStringLiteral("La empresa 2 no está entre las que el usuario puede ver.\n");
        // A user with no visible company fails even with todas.
        QTest::newRow("a user without companies")
            << QStringList{"--usuario", "invitado", "--empresas", "todas"} << "visita2024" << 1
            << QStringList{}
            << QStringLiteral("El usuario no tiene permisos para ver alguna empresa. Avise a su "
                              "administrador de sistemas ZUNT.\n");
    }
    void empresas()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        QFETCH(QStringList, companies);
        QFETCH(QString, error);
        // A fresh runner per row keeps one row's selection from reaching the next.
        CliRunner cli;
        const CliRun run = cli.run(arguments + QStringList{"empresas"},
                                   {QStringLiteral("QUELVARO_PASSWORD=") + password});
        // Standard error is compared exactly, so it must be empty when the run succeeds.
        QCOMPARE(run.err, error);
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 0) {
            // The header comes first, then one line per company, which companyNumbers reduces to
            // their numbers.
            QCOMPARE(run.out.section(QLatin1Char('\n'), 0, 0), kHeader);
            QCOMPARE(companyNumbers(run.out), companies);
        } else {
            QCOMPARE(run.out, QString());
        }
    }

    // Another program writing to the database past the wait: the choice of
    // companies is not recorded, and no verb goes on to print empty results as
    // if there were no data. Nothing of the choice stays on the server.
    void aChoiceTheDatabaseDidNotRecord_data()
    {
        // Columns: the global options and verb, and an output file the verb would write, or empty
        // when it writes none.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file"); // a file the verb would write
        QTest::newRow("empresas") << QStringList{"--empresas", "todas", "empresas"} << "";
        QTest::newRow("incidencias --csv")
            << QStringList{"--empresas", "1,3", "incidencias", "--csv"} << "";
        QTest::newRow("empleados") << QStringList{"--empresas", "1", "empleados"} << "";
        QTest::newRow("movimientos-imss --csv")
            << QStringList{"--empresas", "todas", "movimientos-imss", "--csv", "movimientos.csv"}
            << "movimientos.csv";
        QTest::newRow("excedentes-imss")
            << QStringList{"--empresas", "2", "excedentes-imss", "--pdf", "excedentes.pdf"}
            << "excedentes.pdf";
    }
    void aChoiceTheDatabaseDidNotRecord()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        CliRunner cli;
        CliRun run;
        {
            // The write lock is held on the demo database file for the whole run, so storing the
            // company choice cannot succeed.
            const DemoLock lock(cli.path("quelvaro-demo.db"), DemoLock::Kind::Write);
            QVERIFY(lock.held());
            // The run happens inside the block, so the lock is released before the checks and the
            // follow-up query.
            run = cli.runAs(CliRunner::administrador(), arguments);
        }
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // The database's error box, then what it means for the run.
        QVERIFY2(run.err.contains(QStringLiteral("database is locked")), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(kNotRecorded), qPrintable(run.err));
        // Verbs that write a file must not create it when the choice was not recorded.
        if (!file.isEmpty())
            QVERIFY(!QFileInfo::exists(cli.path(file)));
        // A second run, now unlocked, counts the stored choices. Zero shows the failed run left
        // nothing on the server.
        run = cli.runAs(CliRunner::administrador(),
                        {"sql", "select count(*) as n from tmpAccesoQuelvaro"});
        QCOMPARE(run.out, QStringLiteral("n\n0\n"));
    }

    // The database held by another program at login: the query failed, which is
    // not a wrong name or password.
    void aBusyDatabaseAtLoginIsNotAWrongPassword()
    {
        CliRunner cli;
        CliRun run;
        {
            // Here the lock is taken so that even the login query fails.
            const DemoLock lock(cli.path("quelvaro-demo.db"), DemoLock::Kind::All);
            QVERIFY(lock.held());
            run = cli.runAs(CliRunner::administrador(), {"empresas"});
        }
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.endsWith(kLoginFailed), qPrintable(run.err));
        // The busy database must not be reported as wrong credentials.
        QVERIFY(!run.err.contains(kRefused));
    }

    // A company list the database did not give (here a table its procedure
    // reads is missing) is a failure, not a user without companies.
    void aListTheDatabaseDidNotGive()
    {
        CliRunner cli;
        {
            sqlite3 *raw = nullptr;
            sqlite3_open_v2(QFile::encodeName(cli.path("quelvaro-demo.db")).constData(), &raw,
                            SQLITE_OPEN_READWRITE, nullptr);
            const SqliteDb db(raw);
            // Renaming the table the company procedure reads makes the list query itself fail. The
            // user keeps his companies.
            QCOMPARE(sqlite3_exec(raw, "ALTER TABLE usuarios_empresas RENAME TO otra", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
        }
        const CliRun run = cli.runAs(CliRunner::administrador(), {"empresas"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // The message for a list that could not be read, as opposed to the no-companies message.
        QVERIFY2(run.err.endsWith(QStringLiteral(
                     "No se pudo leer la lista de empresas de la base de datos. Intente de nuevo "
                     "en un momento; si sigue fallando, avise a su administrador de sistemas.\n")),
                 qPrintable(run.err));
    }

    // Installed (the program's files in share/quelvaro beside its bin/) and run
    // outside any working folder: the user's own folder, made as the installed
    // program makes it on its first start, with the demo's settings.
    void installedWithoutAWorkingFolder()
    {
        // The temporary prefix mimics an installation. home serves as HOME, and otra is the
        // working folder, which must stay empty.
        QTemporaryDir root;
        const QDir prefix(root.path());
        for (const char *sub : {"bin", "share/quelvaro", "home", "otra"})
            QVERIFY(prefix.mkpath(QLatin1String(sub)));
        // The same program file, as the package puts it in bin/.
        QVERIFY(::link(QFile::encodeName(CliRunner::binary()).constData(),
                       QFile::encodeName(prefix.filePath("bin/quelvaro-cli")).constData()) == 0 ||
                QFile::copy(CliRunner::binary(), prefix.filePath("bin/quelvaro-cli")));
        const QString share = prefix.filePath("share/quelvaro/");
        QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/packaging/config.ini"),
                            share + "config.ini"));
        QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/resources/FormatoMail.txt"),
                            share + "FormatoMail.txt"));
        // The report and script folders are linked, not copied, since the run only needs to find
        // them.
        QVERIFY(QFile::link(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports"), share + "FReports"));
        QVERIFY(QFile::link(QStringLiteral(QUELVARO_SOURCE_DIR "/ActualDB"), share + "ActualDB"));
        // The demo database as the program would generate it, ready beforehand.
        const QString user = prefix.filePath("home/.local/share/quelvaro");
        QVERIFY(QDir().mkpath(user));
        DemoFixture::copyInto(user);

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the binary start without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", prefix.filePath("home"));
        // XDG_DATA_HOME and QUELVARO_DIR are removed so neither overrides the folder derived from
        // HOME.
        env.remove("XDG_DATA_HOME");
        env.remove("QUELVARO_DIR");
        env.insert("QUELVARO_PASSWORD", "tolu4471");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(prefix.filePath("otra"));
        process.start(prefix.filePath("bin/quelvaro-cli"),
                      {"--usuario", "administrador", "empresas"});
        // A generous four-minute limit allows for the work of a first start.
        QVERIFY(process.waitForFinished(240000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitCode() == 0, qPrintable(err));
        QCOMPARE(companyNumbers(QString::fromUtf8(process.readAllStandardOutput())),
                 (QStringList{"1", "2", "3"}));
        // The first start must populate the user folder with the settings, the mail format, the
        // reports and two working folders.
        for (const char *made : {"config.ini", "FormatoMail.txt", "FReports", "UserData", "XMLtmp"})
            QVERIFY2(QFileInfo::exists(user + QLatin1Char('/') + QLatin1String(made)), made);
        // Nothing may be written to the folder the program was started from.
        QCOMPARE(QDir(prefix.filePath("otra")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void companyRowAsCsv()
    {
        CliRunner cli;
        // This user sees only company 2. Its name contains a comma, so the field is wrapped in
        // double quotes.
        const CliRun run =
            cli.run({"--usuario", "consulta", "empresas"}, {"QUELVARO_PASSWORD=norte2024"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, kHeader + QStringLiteral("\n2,\"Industrias Metalúrgicas del Norte, S.A. "
                                                   "de C.V.\",D4312345101,IMN980815QX4\n"));
    }

    // Every row is a usage error with exit code 2. Only the first line of standard error is
    // checked, because usage text may follow.
    void usageProblems_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("no password in the environment")
            << QStringList{"--usuario", "administrador", "empresas"} << QStringList{}
            << "Falta la contraseña: defina la variable de entorno QUELVARO_PASSWORD.";
        QTest::newRow("empresas without a user")
            << QStringList{"empresas"} << QStringList{"QUELVARO_PASSWORD=tolu4471"}
            << "Falta --usuario NOMBRE.";
        // The environment is empty, yet the message is about the missing --usuario, so this check
        // comes before the password.
        QTest::newRow("companies without a user")
            << QStringList{"--empresas", "1", "empresas"} << QStringList{}
            << "--empresas necesita --usuario.";
        // The message echoes the rejected value after the rule it broke.
        QTest::newRow("companies that are not numbers")
            << QStringList{"--usuario", "administrador", "--empresas", "1;3", "empresas"}
            << QStringList{"QUELVARO_PASSWORD=tolu4471"}
            << "--empresas lleva numeros de empresa separados por comas, o todas: 1;3";
    }
    void usageProblems()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(QString, firstLine);
        CliRunner cli;
        const CliRun run = cli.run(arguments, environment);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), firstLine);
    }

    // The password is read from the environment only: given as an argument it is
    // an unknown argument of the verb, and nobody logs in.
    void passwordIsNeverAnArgument()
    {
        CliRunner cli;
        // With no password in the environment and an extra argument after the verb, the run is a
        // usage error and prints nothing.
        const CliRun run = cli.run({"--usuario", "administrador", "empresas", "tolu4471"});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
    }

    // The first run executes both scripts, which inserts rows 1 and 2. After 002 changes, only 002
    // runs again and adds 3, while 001 is skipped. The earlier rows stay, so the count is 3.
    void updater()
    {
        CliRunner cli;
        // Each script is split into batches by the GO lines, with CRLF line ends.
        writeScript(
            cli, "ActualizaQuelvaro001.sql",
            "CREATE TABLE avisos (aviso int)\r\nGO\r\nINSERT INTO avisos VALUES (1)\r\nGO\r\n");
        writeScript(cli, "ActualizaQuelvaro002.sql", "INSERT INTO avisos VALUES (2)\r\nGO\r\n");
        CliRun run = cli.runAs(CliRunner::administrador(), {"actualiza-bd"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringLiteral("ejecutado (nuevo): ActualizaQuelvaro001.sql\n"
                                         "ejecutado (nuevo): ActualizaQuelvaro002.sql\n"));
        QCOMPARE(run.exitCode, 0);

        writeScript(cli, "ActualizaQuelvaro002.sql", "INSERT INTO avisos VALUES (3)\r\nGO\r\n");
        run = cli.runAs(CliRunner::administrador(), {"actualiza-bd"});
        QCOMPARE(run.out, QStringLiteral("omitido (sin cambios): ActualizaQuelvaro001.sql\n"
                                         "ejecutado (cambiado): ActualizaQuelvaro002.sql\n"));
        QCOMPARE(run.exitCode, 0);
        run = cli.runAs(CliRunner::administrador(), {"sql", "select count(*) as n from avisos"});
        QCOMPARE(run.out, QStringLiteral("n\n3\n"));
    }

    // The first batch fails on a missing table. The file is still reported as executed, the
    // server's message goes to standard error, and the exit code is 1.
    void updaterReportsAFailingBatch()
    {
        CliRunner cli;
        writeScript(cli, "ActualizaQuelvaro001.sql",
                    "INSERT INTO no_existe VALUES (1)\r\nGO\r\nCREATE TABLE t (a int)\r\nGO\r\n");
        const CliRun run = cli.runAs(CliRunner::administrador(), {"actualiza-bd"});
        QCOMPARE(run.out, QStringLiteral("ejecutado (nuevo): ActualizaQuelvaro001.sql\n"));
        QVERIFY(run.err.contains(QStringLiteral("Invalid object name 'no_existe'.")));
        QCOMPARE(run.exitCode, 1);
    }

    // Without an ActualDB folder or scripts, the updater prints nothing and succeeds.
    void updaterWithoutScripts()
    {
        CliRunner cli;
        const CliRun run = cli.runAs(CliRunner::administrador(), {"actualiza-bd"});
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
    }

    // After a successful run with todas, the selection table is empty again, so the choice lives
    // only for the run.
    void theSelectionIsForgottenAtTheEnd()
    {
        CliRunner cli;
        CliRun run = cli.run({"--usuario", "administrador", "--empresas", "todas", "empresas"},
                             {"QUELVARO_PASSWORD=tolu4471"});
        QCOMPARE(run.exitCode, 0);
        run = cli.runAs(CliRunner::administrador(),
                        {"sql", "select count(*) as n from tmpAccesoQuelvaro"});
        QCOMPARE(run.out, QStringLiteral("n\n0\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliSesion)
#include "tst_cli_sesion.moc"

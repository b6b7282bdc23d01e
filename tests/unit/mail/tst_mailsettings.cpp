// The sender with the settings stored in the demo database: loading them, the
// report preview's mail sender, and the correo verb of the command line, each
// sending to a real SMTP server on 127.0.0.1.

#include "support/SmtpTestServer.h"

#include "support/CliRunner.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/demo/DemoBackend.h"
#include "gateway/mdlNomina.h"
#include "output/mail/MailReportSender.h"
#include "output/mail/TEnviaMail.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Passes the thirteen values positionally, v[0] to v[12], to updateConfiguraEmail and returns its
// result so callers can QVERIFY it. v needs at least thirteen entries, which localSettings and the
// "stored row" data give.
bool store(const QStringList &v)
{
    return mdlNomina().updateConfiguraEmail(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                            v[9], v[10], v[11], v[12]);
}

// The settings for a plain local server on that port, as the form stores them.
QStringList localSettings(int port, const QString &sender = QStringLiteral("nominas@quelvaro.test"))
{
    // The order is the one loadSettings compares: server, sender, port, copy to sender, user,
    // password, authentication, its type, name, position, SSL and TSL. A thirteenth value follows
    // that the loaded fields do not include. Here there is no user, password or encryption, so the
    // test server needs nothing beyond plain SMTP.
    return {QStringLiteral("127.0.0.1"),
            sender,
            QString::number(port),
            QStringLiteral("No"),
            "",
            "",
            QStringLiteral("No"),
            QStringLiteral("Automatically"),
            QStringLiteral("Ana Ruiz"),
            QStringLiteral("Nóminas"),
            QStringLiteral("No"),
            QStringLiteral("No"),
            ""};
}

} // namespace

// Every test shares one in-memory demo database held in appData().oAdo and one temporary directory
// set as the work directory, so config.ini, attachments and logs land there. The mail settings row
// is rewritten by each test that needs one, not reset between tests.
class TestMailSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Made once in initTestCase and handed to every server.start, so each test server reuses the
    // same certificate.
    MailTest::Certificate m_cert;

    // Truncate matters because config.ini is rewritten before every test and row: a shorter new
    // text must not leave the tail of the previous one behind. A failed open marks the running
    // test as failed from inside this helper.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    // A failure here, in the certificate or the connection, skips every test of the class, as Qt
    // Test does when initTestCase fails.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cert = MailTest::makeCertificate(m_dir.path());
        QVERIFY2(m_cert.error.isEmpty(), qPrintable(m_cert.error));
        AppData::reset();
        auto source = std::make_shared<TAdoDataSource>(
            std::make_unique<DemoBackend>(DemoBackend::inMemory()));
        // The recorder catches any message box raised while connecting; the count of zero asserts
        // that connecting to the fresh in-memory demo database raises none.
        ScopedMessageRecorder recorder;
        source->setConnected(true);
        QCOMPARE(recorder.count(), 0);
        appData().oAdo = source;
        // Set after the connection, so Paths::configIni() and the log file resolve inside the
        // temporary directory for every test that follows.
        Paths::setWorkDir(m_dir.path());
    }
    // Drops the shared connection and session state so nothing outlives this test case.
    void cleanupTestCase() { AppData::reset(); }
    // Runs before every test function and every data row. It resets config.ini to a text with
    // neither MailCA nor MAILCLARO, so a setting written by one row cannot reach the next.
    void init() { writeFile(Paths::configIni(), "[CONFIG]\r\nAUTOWIN=.F.\r\n"); }

    // Each row gives the settings to store (empty for none), the MailCA value to write, the twelve
    // fields expected after loading in the order of localSettings, and the CA path expected in
    // archivoCA.
    void loadSettings_data()
    {
        QTest::addColumn<QStringList>("stored"); // empty: nothing stored
        QTest::addColumn<QString>("caSetting");  // [CONFIG] MailCA of config.ini
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("caFile");
        QTest::newRow("stored row")
            << QStringList{"smtp.empresa.mx", "nominas@empresa.mx", "587", "Si",
                           "nominas",         "Clave-2024",         "Si",  "AUTH CRAM-MD5",
                           "Ana Ruiz",        "Jefa de Nóminas",    "No",  "Si",
                           "rh@empresa.mx"}
            << "" << QStringList{"smtp.empresa.mx", "nominas@empresa.mx", "587", "Si",
                                 "nominas",         "Clave-2024",         "Si",  "AUTH CRAM-MD5",
                                 "Ana Ruiz",        "Jefa de Nóminas",    "No",  "Si"}
            << "";
        // With the table empty, loading still succeeds: every field comes back empty except the
        // port, which reads "0".
        QTest::newRow("nothing stored: port 0")
            << QStringList() << "" << QStringList{"", "", "0", "", "", "", "", "", "", "", "", ""}
            << "";
        // The relative MailCA "ca/empresa.pem" is expected as m_dir.filePath("ca/empresa.pem"),
        // the work directory joined with it. The file itself is never created, so the load is not
        // expected to check that it exists.
        QTest::newRow("company CA beside config.ini")
            << localSettings(25) << "ca/empresa.pem"
            << QStringList{"127.0.0.1", "nominas@quelvaro.test", "25",       "No",      "",   "",
                           "No",        "Automatically",         "Ana Ruiz", "Nóminas", "No", "No"}
            << m_dir.filePath(QStringLiteral("ca/empresa.pem"));
    }
    // Rows are deleted first because the table keeps whatever the previous row or test stored, and
    // "nothing stored" depends on it being empty. An empty caSetting writes "MailCA=" and expects
    // an empty archivoCA. The recorder count of zero asserts that loading shows no message, also
    // when nothing is stored.
    void loadSettings()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, caSetting);
        QFETCH(QStringList, fields);
        QFETCH(QString, caFile);
        ScopedMessageRecorder recorder;
        QVERIFY(appData().oAdo->Execute(QStringLiteral("delete from configura_mail")));
        if (!stored.isEmpty())
            QVERIFY(store(stored));
        writeFile(Paths::configIni(), "[CONFIG]\r\nMailCA=" + caSetting.toUtf8() + "\r\n");
        TEnviaMail mail;
        QCOMPARE(mail.CargaConfiguracionMail(), true);
        QCOMPARE(
            (QStringList{mail.ServidorMail, mail.Mail, mail.Puerto, mail.ConCopiaPara,
                         mail.mail_user, mail.mail_pwd, mail.autenticacion, mail.tipoAutenticacion,
                         mail.NombreMail, mail.PuestoMail, mail.SSL, mail.TSL}),
            fields);
        QCOMPARE(mail.archivoCA, caFile);
        QCOMPARE(recorder.count(), 0);
    }

    // [CONFIG] MAILCLARO of config.ini: only the logical ".T." lets a mail go
    // in clear to a server on another machine that offers no STARTTLS.
    void clearTextSetting_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("allowed");
        // Only a value read as the logical true, in either letter case, allows clear text. The
        // absent key, .F., an empty value and "Si" all give false. Section and key names match in
        // any case, and the same key in [VARIABLES] is ignored.
        QTest::newRow("absent") << QByteArray("[CONFIG]\r\nAUTOWIN=.F.\r\n") << false;
        QTest::newRow(".T.") << QByteArray("[CONFIG]\r\nMAILCLARO=.T.\r\n") << true;
        QTest::newRow(".t.") << QByteArray("[CONFIG]\r\nMAILCLARO=.t.\r\n") << true;
        QTest::newRow("key in another case") << QByteArray("[config]\r\nMailClaro=.T.\r\n") << true;
        QTest::newRow(".F.") << QByteArray("[CONFIG]\r\nMAILCLARO=.F.\r\n") << false;
        QTest::newRow("empty") << QByteArray("[CONFIG]\r\nMAILCLARO=\r\n") << false;
        QTest::newRow("Si is no logical") << QByteArray("[CONFIG]\r\nMAILCLARO=Si\r\n") << false;
        QTest::newRow("another section") << QByteArray("[VARIABLES]\r\nMAILCLARO=.T.\r\n") << false;
    }
    // A stored local row on port 25 is enough: no server is contacted, and only the loaded flag
    // permiteSinCifrar is compared.
    void clearTextSetting()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, allowed);
        ScopedMessageRecorder recorder;
        QVERIFY(store(localSettings(25)));
        writeFile(Paths::configIni(), ini);
        TEnviaMail mail;
        QCOMPARE(mail.CargaConfiguracionMail(), true);
        QCOMPARE(mail.permiteSinCifrar, allowed);
        QCOMPARE(recorder.count(), 0);
    }

    // Loading with no connection in appData().oAdo must return false.
    void loadWithoutConnection()
    {
        auto connection = appData().oAdo;
        appData().oAdo.reset();
        TEnviaMail mail;
        const bool loaded = mail.CargaConfiguracionMail();
        // The connection is put back before the QCOMPARE, since a failing compare returns at once
        // and would leave every later test without a database.
        appData().oAdo = connection;
        QCOMPARE(loaded, false);
    }

    // "no sender address" keeps the server up so the only thing missing is the sender;
    // isConfigured() turns false and sendReport gives the configuration message. "server down"
    // points at MailTest::closedPort() and expects the failure message naming the recipient.
    void reportSender_data()
    {
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("error");
        QTest::newRow("sent") << true << "nominas@quelvaro.test" << true << "";
        QTest::newRow("no sender address")
            << true << "" << false << "Faltan datos de configuración del mail de envío";
        QTest::newRow("server down") << false << "nominas@quelvaro.test" << true
                                     << "No se pudo enviar el correo a director@quelvaro.test.";
    }
    // The server is only started when serverUp; otherwise its messages() is expected empty, which
    // the count check further down relies on.
    void reportSender()
    {
        QFETCH(bool, serverUp);
        QFETCH(QString, sender);
        QFETCH(bool, configured);
        QFETCH(QString, error);
        MailTest::Server server;
        if (serverUp)
            QVERIFY2(server.start({}, m_cert), qPrintable(server.error()));
        const int port = serverUp ? server.port() : MailTest::closedPort();
        ScopedMessageRecorder recorder;
        QVERIFY(store(localSettings(port, sender)));
        const QString pdf = m_dir.filePath(QStringLiteral("Indicadores.pdf"));
        writeFile(pdf, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");

        MailReportSender mailer;
        QCOMPARE(mailer.isConfigured(), configured);
        const Result<void> sent = mailer.sendReport(QStringLiteral("director@quelvaro.test"),
                                                    QStringLiteral("Indicadores"),
                                                    QStringLiteral("Le envío el reporte."), pdf);
        // A success maps to an empty string, so one comparison covers all rows: "sent" expects ""
        // and the others their message.
        QCOMPARE(sent.ok() ? QString() : sent.error().message, error);
        if (!serverUp)
            QVERIFY(sent.error().detail.startsWith(QStringLiteral("Failed to connect")));
        const QList<QJsonObject> received = server.messages();
        // Exactly one message reaches the server when no error is expected, and none otherwise. In
        // "no sender address" the server is up yet must receive nothing.
        QCOMPARE(received.size(), error.isEmpty() ? 1 : 0);
        if (!received.isEmpty()) {
            QCOMPARE(received.first().value("subject").toString(), QStringLiteral("Indicadores"));
            QCOMPARE(received.first().value("body").toString().trimmed(),
                     QStringLiteral("Le envío el reporte."));
            const QJsonArray files = received.first().value("attachments").toArray();
            QCOMPARE(files.size(), 1);
            // The attachment is named after the file's base name, Indicadores.pdf, not its full
            // path in the temporary directory.
            QCOMPARE(files.at(0)["filename"].toString(), QStringLiteral("Indicadores.pdf"));
        }
        // Failures come back in the Result, not as message boxes: the recorder must stay empty in
        // every row.
        QCOMPARE(recorder.count(), 0);
    }

    // The verb sets nothing up itself: the settings are stored first through
    // the sql verb, as an administrator could.
    void cliCorreo_data()
    {
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line"); // pattern after the date and time
        // Each line is a regular expression, hence the escaped dots. In "missing attachment",
        // cliCorreo replaces the text no-existe\.pdf with the escaped full path the verb prints.
        QTest::newRow("sent") << true << QStringList() << 0 << "empleado@quelvaro\\.test Enviado ";
        QTest::newRow("missing attachment")
            << true << QStringList{"--adjunto", "no-existe.pdf"} << 1
            << "empleado@quelvaro\\.test No Enviado No se encontro el archivo adjunto "
               "no-existe\\.pdf";
        // Only the start of the connection failure is fixed; ".*" takes the rest of the text.
        QTest::newRow("server down") << false << QStringList() << 1
                                     << "empleado@quelvaro\\.test No Enviado Failed to connect .*";
    }
    // Settings go in through the sql verb as administrador with the fourth value 'Si', the copy to
    // the sender. That is why the received recipients are the sender's address first, then the
    // employee's.
    void cliCorreo()
    {
        QFETCH(bool, serverUp);
        QFETCH(QStringList, extra);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        MailTest::Server server;
        if (serverUp)
            QVERIFY2(server.start({}, m_cert), qPrintable(server.error()));
        const int port = serverUp ? server.port() : MailTest::closedPort();

        CliRunner cli;
        const CliRun stored = cli.runAs(
            CliRunner::administrador(),
            {QStringLiteral("sql"),
             QStringLiteral("exec updateConfiguraMail '127.0.0.1','nominas@quelvaro.test','%1',"
                            "'Si','','','No','Automatically','Ana Ruiz','Nóminas','No','No',''")
                 .arg(port)});
        QVERIFY2(stored.exitCode == 0, qPrintable(stored.err));
        // The body file stores ó as the single Latin-1 byte 0xF3 and ends lines with CRLF. The
        // received body is expected as "nómina" with LF endings once CRLF is replaced.
        writeFile(cli.path(QStringLiteral("cuerpo.txt")), "Estimado trabajador:\r\nSe adjunta "
                                                          "su recibo de n\xf3mina.\r\n");
        // Both attachments exist in the CLI folder and are passed in order, recibo.pdf then
        // recibo.xml, the order the received filenames must keep.
        writeFile(cli.path(QStringLiteral("recibo.pdf")), "%PDF-1.4\n");
        writeFile(cli.path(QStringLiteral("recibo.xml")), "<cfdi/>\n");

        const CliRun run = cli.runAs(
            CliRunner::administrador(),
            QStringList{QStringLiteral("correo"), QStringLiteral("--para"),
                        QStringLiteral("empleado@quelvaro.test"), QStringLiteral("--asunto"),
                        QStringLiteral("Recibo de Nomina"), QStringLiteral("--cuerpo-archivo"),
                        cli.path(QStringLiteral("cuerpo.txt")), QStringLiteral("--adjunto"),
                        cli.path(QStringLiteral("recibo.pdf")), QStringLiteral("--adjunto"),
                        cli.path(QStringLiteral("recibo.xml"))} +
                [&] {
                    // extra's last argument is a file name, turned into a path inside the CLI
                    // folder. {"--adjunto", "no-existe.pdf"} becomes --adjunto followed by
                    // cli.path("no-existe.pdf"), which is never written.
                    QStringList args = extra;
                    if (!args.isEmpty())
                        args.last() = cli.path(args.last());
                    return args;
                }());
        QCOMPARE(run.exitCode, exitCode);
        // The printed line must be the whole output: eight digits of date, a space, the time, the
        // row's pattern and one final newline. replace changes line itself and only affects the
        // missing-attachment row. The path is escaped because it may hold dots or other pattern
        // characters.
        const QRegularExpression expected(
            QStringLiteral("^\\d{8} \\d\\d:\\d\\d:\\d\\d ") +
            line.replace(QStringLiteral("no-existe\\.pdf"),
                         QRegularExpression::escape(cli.path(QStringLiteral("no-existe.pdf")))) +
            QStringLiteral("\n$"));
        QVERIFY2(expected.match(run.out).hasMatch(), qPrintable(run.out + run.err));
        // The line printed is the line the log has.
        QFile log(cli.path(QStringLiteral("EnvioMail.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log holds exactly the printed line, ending in CRLF where standard output ends in LF:
        // chopped(1) drops the "\n" and "\r\n" is appended.
        QCOMPARE(QString::fromUtf8(log.readAll()), run.out.chopped(1) + QStringLiteral("\r\n"));

        const QList<QJsonObject> received = server.messages();
        // Only a run that exits with 0 delivers, and then exactly one message.
        QCOMPARE(received.size(), exitCode == 0 ? 1 : 0);
        if (!received.isEmpty()) {
            const QJsonObject message = received.first();
            QCOMPARE(MailTest::strings(message.value("rcpt_tos")),
                     (QStringList{"nominas@quelvaro.test", "empleado@quelvaro.test"}));
            QCOMPARE(message.value("body").toString().replace(QStringLiteral("\r\n"),
                                                              QStringLiteral("\n")),
                     QStringLiteral("Estimado trabajador:\nSe adjunta su recibo de nómina.\n"));
            QStringList names;
            for (const QJsonValue &file : message.value("attachments").toArray())
                names.append(file["filename"].toString());
            QCOMPARE(names, (QStringList{"recibo.pdf", "recibo.xml"}));
        }
    }

    // Each row leaves out a required option or adds a stray argument; the expected text is the
    // first line of standard error.
    void cliUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no address")
            << QStringList{"correo", "--asunto", "x"} << "Falta --para DIRECCION.";
        QTest::newRow("no subject")
            << QStringList{"correo", "--para", "a@b.mx"} << "Falta --asunto ASUNTO.";
        QTest::newRow("unknown") << QStringList{"correo", "--para", "a@b.mx", "--asunto", "x", "y"}
                                 << "Argumento desconocido: y";
    }
    // Runs without runAs, with no settings stored by this test. Every usage error must exit with
    // 2, set apart from the 1 that cliCorreo expects for delivery failures.
    void cliUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        CliRunner cli;
        const CliRun run = cli.run(args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), problem);
    }
};

// QTEST_GUILESS_MAIN runs the class under a QCoreApplication, enough for the sockets, processes
// and files these tests use.
QTEST_GUILESS_MAIN(TestMailSettings)
#include "tst_mailsettings.moc"

// The mail sender against a real SMTP server on 127.0.0.1: connection kinds,
// logins, what arrives, and the exact lines of the send log.

#include "support/SmtpTestServer.h"

#include "core/Messages.h"
#include "core/Paths.h"
#include "core/Platform.h"
#include "output/mail/SmtpClient.h"
#include "output/mail/TEnviaMail.h"

#include <QTest>

#include <memory>

namespace {

// Used both as the envelope sender (Mail) and, when copy to sender is on, as an extra recipient,
// so copyToSender can tell the two roles apart in what arrives.
const QString kSender = QStringLiteral("nominas@quelvaro.test");
const QString kEmployee = QStringLiteral("empleado@quelvaro.test");
const QString kUser = QStringLiteral("nominas");
// The only password the test server accepts; send() also checks that no row's password, right or
// wrong, ever shows up in the log text.
const QString kPassword = QStringLiteral("clave-S3creta");
// Every expected log line starts with this prefix: the clock fixed in initTestCase, written as
// date and time, then one trailing blank before the address.
const QString kStamp = QStringLiteral("20240305 14:07:09 ");

// Builds the exact error text the sender is expected to give for an address with control
// characters; the caller passes the address as it should appear after cleaning, not as it was set.
QString controlCharacters(const QString &address)
{
    return QStringLiteral("La dirección de correo \"") + address +
           QStringLiteral("\" contiene saltos de línea u otros caracteres de control");
}

// While it lives, the local test server counts as another machine.
class SeenAsRemote
{
public:
    // With remote true, installs a loopback check that answers false for every host, so the sender
    // treats the local test server as another machine; with false it installs nothing and the
    // current check stays.
    explicit SeenAsRemote(bool remote)
    {
        if (remote)
            SmtpClient::setLoopbackCheck([](const QString &) { return false; });
    }
    // Clears the check with an empty function whether or not one was installed, so no later test
    // runs with the override.
    ~SeenAsRemote() { SmtpClient::setLoopbackCheck({}); }
    // Copying is deleted so exactly one object clears the check when its scope ends.
    SeenAsRemote(const SeenAsRemote &) = delete;
    SeenAsRemote &operator=(const SeenAsRemote &) = delete;
};

} // namespace

// Each x_data slot feeds rows to the test slot of the same name; all tests share the temporary
// directory, which init makes the work dir, so the log file and written attachments live there and
// are cleared between rows.
class TestEnviaMail : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created once in initTestCase and handed to every server started; tests that need TLS
    // verification also give its certificate file to the sender as archivoCA.
    MailTest::Certificate m_cert;

    // Reads the whole log as UTF-8; a log that cannot be opened reads as empty, so a missing log
    // and an empty one compare the same.
    QString logText() const
    {
        QFile file(TEnviaMail::archivoLog());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Returns the last complete line without its terminator, or an empty string if there is none.
    QString lastLogLine() const
    {
        // Lines end in CRLF, so splitting "a\r\nb\r\n" gives ["a", "b", ""]; the trailing empty
        // piece is dropped below, which leaves "b".
        QStringList lines = logText().split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.isEmpty() ? QString() : lines.last();
    }
    // A sender for the test server, as the stored settings would fill it.
    static void fill(TEnviaMail &mail, int port)
    {
        mail.ServidorMail = QStringLiteral("127.0.0.1");
        mail.Puerto = QString::number(port);
        mail.Mail = kSender;
        // "No" turns off the copy to sender, SSL and TSL, giving a plain connection; tests change
        // only the fields they examine.
        mail.ConCopiaPara = QStringLiteral("No");
        mail.SSL = QStringLiteral("No");
        mail.TSL = QStringLiteral("No");
        mail.titulo = QStringLiteral("Recibo de Nomina");
        mail.correoDeEmpleado = kEmployee;
        mail.TextoMail = QStringLiteral("Hola");
    }
    // An unreadable file reads as an empty array, so callers must check that the file exists when
    // that matters, as logFile does.
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // If the open fails, QVERIFY records the failure and returns from this helper only; the
    // calling test then continues without the file.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    // Runs once before all tests: the certificate is made a single time, and the clock is frozen
    // so every log stamp equals kStamp.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cert = MailTest::makeCertificate(m_dir.path());
        QVERIFY2(m_cert.error.isEmpty(), qPrintable(m_cert.error));
        Platform::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    }
    // An empty function hands the clock back for whatever runs after this test case.
    void cleanupTestCase() { Platform::setClock({}); }
    // Runs before every row: pointing the work dir at the temporary directory makes archivoLog
    // resolve there; then the log is removed, along with the same-named directory or /dev/full
    // symlink that logUnwritable leaves (QFile::remove deletes the link itself).
    void init()
    {
        Paths::setWorkDir(m_dir.path());
        QFile::remove(TEnviaMail::archivoLog());
        // rmdir only removes an empty directory, which is what the "folder" rows of logUnwritable
        // create.
        QDir(m_dir.path()).rmdir(QStringLiteral("EnvioMail.log"));
    }

    // The rows show the matching rule. An exact name, a name cut to its first 20 characters, a
    // leading part such as "AUTH CRAM", or a name with trailing blanks all select the listed
    // number. Anything else, including a change of case, gives 0.
    void authenticationNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        // Only "Automatically" maps to -1; send_data shows it choosing the strongest mechanism the
        // server offers.
        QTest::newRow("automatic") << "Automatically" << -1;
        QTest::newRow("login") << "AUTH LOGIN" << 0;
        QTest::newRow("ntlm") << "AUTH NTLM(Secure Password Authentication)" << 1;
        QTest::newRow("cram-md5") << "AUTH CRAM-MD5" << 2;
        QTest::newRow("plain") << "AUTH PLAIN" << 3;
        QTest::newRow("msn") << "AUTH MSN" << 4;
        // 0 is both AUTH LOGIN and the answer for every unknown name, so a bad setting falls back
        // to LOGIN rather than to no login.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("unlisted") << "AUTH XOAUTH2" << 0;
        QTest::newRow("other case") << "auth cram-md5" << 0;
        // "AUTH NTLM(Secure Pas" is the full name cut to exactly 20 characters, as a char(20)
        // column stores it.
        QTest::newRow("cut short by a column of 20") << "AUTH NTLM(Secure Pas" << 1;
        QTest::newRow("beginning") << "AUTH CRAM" << 2;
        QTest::newRow("trailing blanks of a char column") << "AUTH PLAIN      " << 3;
        QTest::newRow("blanks only") << "   " << 0;
    }
    void authenticationNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(TEnviaMail::ObtenTipoAutenticacion(name), number);
    }

    // Both the sender address and the port must be present; a port of "0" counts as not stored,
    // and an address of blanks only counts as empty.
    void validaDatosServidor_data()
    {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("valid");
        QTest::newRow("both") << kSender << "25" << true;
        QTest::newRow("no sender") << ""
                                   << "25" << false;
        QTest::newRow("no port") << kSender << "" << false;
        QTest::newRow("nothing stored: port 0") << ""
                                                << "0" << false;
        QTest::newRow("blanks are empty") << "   "
                                          << "25" << false;
    }
    // A default-built sender with only these two fields set, so Mail and Puerto alone decide the
    // result.
    void validaDatosServidor()
    {
        QFETCH(QString, mail);
        QFETCH(QString, port);
        QFETCH(bool, valid);
        TEnviaMail sender;
        sender.Mail = mail;
        sender.Puerto = port;
        QCOMPARE(sender.ValidaDatosServidor(), valid);
    }

    // Creating a sender creates the log if it is missing, empty; a later sender appends to it
    // rather than truncating. Each entry is kStamp plus the text plus CRLF.
    void logFile()
    {
        {
            // The inner scope destroys the first sender before the second is built, so the second
            // line proves the file survives across objects.
            TEnviaMail first;
            QCOMPARE(QFile::exists(TEnviaMail::archivoLog()), true);
            QCOMPARE(fileBytes(TEnviaMail::archivoLog()), QByteArray());
            QCOMPARE(first.EscribeEnArchivo(QStringLiteral("uno")), true);
        }
        TEnviaMail second; // an existing log is kept whole
        QCOMPARE(second.EscribeEnArchivo(QStringLiteral("dos")), true);
        QCOMPARE(fileBytes(TEnviaMail::archivoLog()),
                 QByteArray("20240305 14:07:09 uno\r\n20240305 14:07:09 dos\r\n"));
        // ultimaLinea returns the line just written, with its stamp and without the CRLF.
        QCOMPARE(second.ultimaLinea(), QStringLiteral("20240305 14:07:09 dos"));
    }

    // Each row: how the server listens and whom it lets in; the settings; the
    // outcome (an empty error means the server accepted the message).
    void send_data()
    {
        QTest::addColumn<QString>("serverTls");
        QTest::addColumn<bool>("serverLogin");
        QTest::addColumn<QString>("mechanisms");
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<QString>("tsl");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("caFile"); // "cert": the test's certificate
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("security");
        QTest::addColumn<QString>("mechanism");

        const QString all = QStringLiteral("LOGIN,PLAIN,CRAM-MD5");
        // Neither SSL nor TSL, and the server offers no STARTTLS, so the message travels in clear
        // to this machine with no login; security arrives as "none" and mechanism empty.
        QTest::newRow("plain connection") << "none" << false << ""
                                          << "No"
                                          << "No"
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "none"
                                          << "";
        // TSL "Si" maps to STARTTLS on a plain port, verified against the test certificate.
        QTest::newRow("TSL: STARTTLS") << "starttls" << false << ""
                                       << "No"
                                       << "Si"
                                       << ""
                                       << ""
                                       << "cert"
                                       << ""
                                       << "starttls"
                                       << "";
        // SSL "Si" alone maps to TLS from the first byte (implicit TLS).
        QTest::newRow("SSL: implicit TLS") << "implicit" << false << ""
                                           << "Si"
                                           << "No"
                                           << ""
                                           << ""
                                           << "cert"
                                           << ""
                                           << "implicit"
                                           << "";
        // With both set, STARTTLS is taken, so the server listens in starttls mode, not implicit.
        QTest::newRow("SSL and TSL: STARTTLS") << "starttls" << false << ""
                                               << "Si"
                                               << "Si"
                                               << ""
                                               << ""
                                               << "cert"
                                               << ""
                                               << "starttls"
                                               << "";
        QTest::newRow("AUTH LOGIN") << "none" << true << all << "No"
                                    << "No"
                                    << "AUTH LOGIN" << kPassword << ""
                                    << ""
                                    << "none"
                                    << "LOGIN";
        QTest::newRow("AUTH PLAIN") << "none" << true << all << "No"
                                    << "No"
                                    << "AUTH PLAIN" << kPassword << ""
                                    << ""
                                    << "none"
                                    << "PLAIN";
        QTest::newRow("AUTH CRAM-MD5") << "none" << true << all << "No"
                                       << "No"
                                       << "AUTH CRAM-MD5" << kPassword << ""
                                       << ""
                                       << "none"
                                       << "CRAM-MD5";
        // With LOGIN, PLAIN and CRAM-MD5 offered, "Automatically" (-1) picks CRAM-MD5.
        QTest::newRow("Automatically: strongest offered") << "none" << true << all << "No"
                                                          << "No"
                                                          << "Automatically" << kPassword << ""
                                                          << ""
                                                          << "none"
                                                          << "CRAM-MD5";
        // An empty tipo gives number 0 in authenticationNumbers, which logs in with LOGIN.
        QTest::newRow("unlisted name: LOGIN") << "none" << true << all << "No"
                                              << "No"
                                              << "" << kPassword << ""
                                              << ""
                                              << "none"
                                              << "LOGIN";
        QTest::newRow("LOGIN after STARTTLS") << "starttls" << true << all << "No"
                                              << "Si"
                                              << "AUTH LOGIN" << kPassword << "cert"
                                              << ""
                                              << "starttls"
                                              << "LOGIN";
        QTest::newRow("PLAIN inside implicit TLS") << "implicit" << true << all << "Si"
                                                   << "No"
                                                   << "AUTH PLAIN" << kPassword << "cert"
                                                   << ""
                                                   << "implicit"
                                                   << "PLAIN";

        // The server rejects the credentials and the error is the fixed text "Login denied".
        QTest::newRow("wrong password") << "none" << true << all << "No"
                                        << "No"
                                        << "AUTH LOGIN"
                                        << "clave-mala"
                                        << ""
                                        << "Login denied"
                                        << ""
                                        << "";
        // An empty password means send() sets no user either, so no AUTH is sent and the server
        // refuses MAIL FROM with 530 because it requires a login.
        QTest::newRow("no login where one is required") << "none" << true << all << "No"
                                                        << "No"
                                                        << "AUTH LOGIN"
                                                        << ""
                                                        << ""
                                                        << "MAIL failed: 530"
                                                        << ""
                                                        << "";
        // An explicitly chosen mechanism the server does not offer ends in "Login denied" with no
        // fallback to LOGIN or PLAIN.
        QTest::newRow("CRAM-MD5 asked, not offered") << "none" << true << "LOGIN,PLAIN"
                                                     << "No"
                                                     << "No"
                                                     << "AUTH CRAM-MD5" << kPassword << ""
                                                     << "Login denied"
                                                     << ""
                                                     << "";
        // TSL asked of a server that never offers STARTTLS fails before any message is sent.
        QTest::newRow("STARTTLS asked, not offered") << "none" << false << ""
                                                     << "No"
                                                     << "Si"
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << "STARTTLS not supported."
                                                     << ""
                                                     << "";
        // No CA file is given, so the server's self-signed certificate cannot be verified and the
        // send stops, before the login.
        QTest::newRow("untrusted certificate") << "starttls" << true << all << "No"
                                               << "Si"
                                               << "AUTH LOGIN" << kPassword << ""
                                               << "SSL certificate problem: self-signed certificate"
                                               << ""
                                               << "";
        // The error names the full path of the unreadable CA file inside the temporary directory.
        QTest::newRow("certificate file missing")
            << "starttls" << false << ""
            << "No"
            << "Si"
            << ""
            << ""
            << "no-existe.pem"
            << "No se pudo leer el certificado " + m_dir.filePath("no-existe.pem") << ""
            << "";
        // Without SSL or TSL the connection still turns to TLS when the server
        // offers STARTTLS, so the certificate is always needed.
        QTest::newRow("certificate file missing, neither SSL nor TSL")
            << "none" << false << ""
            << "No"
            << "No"
            << ""
            << ""
            << "no-existe.pem"
            << "No se pudo leer el certificado " + m_dir.filePath("no-existe.pem") << ""
            << "";
    }
    void send()
    {
        QFETCH(QString, serverTls);
        QFETCH(bool, serverLogin);
        QFETCH(QString, mechanisms);
        QFETCH(QString, ssl);
        QFETCH(QString, tsl);
        QFETCH(QString, tipo);
        QFETCH(QString, password);
        QFETCH(QString, caFile);
        QFETCH(QString, error);
        QFETCH(QString, security);
        QFETCH(QString, mechanism);

        MailTest::Options options;
        options.tls = serverTls;
        // The server requires a login, and offers only the listed mechanisms, just for rows that
        // ask for it; otherwise it accepts anyone.
        if (serverLogin) {
            options.user = kUser;
            options.password = kPassword;
            options.mechanisms = mechanisms;
        }
        MailTest::Server server;
        QVERIFY2(server.start(options, m_cert), qPrintable(server.error()));

        TEnviaMail mail;
        fill(mail, server.port());
        mail.SSL = ssl;
        mail.TSL = tsl;
        mail.tipoAutenticacion = tipo;
        // Credentials are set only with a non-empty password; this is how the "no login" row
        // leaves user and password both unset.
        if (!password.isEmpty()) {
            mail.mail_user = kUser;
            mail.mail_pwd = password;
        }
        // "cert" stands for the test's own certificate; any other non-empty value is a file name
        // in the temporary directory, which for these rows does not exist.
        if (caFile == QLatin1String("cert"))
            mail.archivoCA = m_cert.cert;
        else if (!caFile.isEmpty())
            mail.archivoCA = m_dir.filePath(caFile);

        const bool sent = mail.EnviaMail();
        const QList<QJsonObject> received = server.messages();
        // ultimoError is empty exactly when the send succeeded, which the next comparison ties to
        // the return value.
        QCOMPARE(mail.ultimoError(), error);
        QCOMPARE(sent, error.isEmpty());
        if (error.isEmpty()) {
            // A success line is the address followed by " Enviado " with its trailing blank and no
            // error text.
            QCOMPARE(lastLogLine(), kStamp + kEmployee + QStringLiteral(" Enviado "));
            QCOMPARE(received.size(), 1);
            QCOMPARE(received.first().value("security").toString(), security);
            QCOMPARE(received.first().value("mechanism").toString(), mechanism);
            // rcpt_tos are the envelope recipients the server received; with no copy to sender,
            // only the employee.
            QCOMPARE(MailTest::strings(received.first().value("rcpt_tos")), QStringList{kEmployee});
        } else {
            // A failure line carries the same text as ultimoError after " No Enviado ", and the
            // server must hold no message.
            QCOMPARE(lastLogLine(), kStamp + kEmployee + QStringLiteral(" No Enviado ") + error);
            QCOMPARE(received.size(), 0);
        }
        // Holds for the wrong password as well as the right one, so no rejected login writes its
        // password to the log.
        if (!password.isEmpty())
            QCOMPARE(logText().contains(password), false);
    }

    // libcurl has no MSN command; MSN and NTLM both ask the server for NTLM,
    // and neither falls back to a mechanism that sends the password itself.
    void ntlm_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mechanisms");
        QTest::addColumn<QStringList>("attempts");
        const QString ntlm = QStringLiteral("AUTH NTLM(Secure Password Authentication)");
        // Every row here ends in "Login denied"; what changes is the list of mechanisms the server
        // saw tried. Here NTLM is tried once and nothing else follows.
        QTest::newRow("NTLM") << ntlm << "NTLM,LOGIN,PLAIN" << QStringList{"NTLM"};
        QTest::newRow("MSN") << "AUTH MSN"
                             << "NTLM,LOGIN,PLAIN" << QStringList{"NTLM"};
        // When the server offers no NTLM, MSN makes no login attempt at all instead of taking
        // LOGIN or PLAIN.
        QTest::newRow("MSN, server without NTLM") << "AUTH MSN"
                                                  << "LOGIN,PLAIN" << QStringList();
        // With NTLM among the offers, "Automatically" tries NTLM and stops when it fails.
        QTest::newRow("Automatically prefers NTLM to LOGIN")
            << "Automatically"
            << "NTLM,LOGIN,PLAIN" << QStringList{"NTLM"};
    }
    void ntlm()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, mechanisms);
        QFETCH(QStringList, attempts);
        MailTest::Server server;
        // The braces set the server to no TLS, this user and password, and this mechanism list;
        // the last member keeps its default.
        QVERIFY2(server.start({QStringLiteral("none"), kUser, kPassword, mechanisms, {}}, m_cert),
                 qPrintable(server.error()));
        TEnviaMail mail;
        fill(mail, server.port());
        mail.mail_user = kUser;
        mail.mail_pwd = kPassword;
        mail.tipoAutenticacion = tipo;
        QCOMPARE(mail.EnviaMail(), false);
        QCOMPARE(mail.ultimoError(), QStringLiteral("Login denied"));
        // attempts lists, in order, the mechanisms the client tried to log in with; an empty list
        // means it never tried to log in.
        QCOMPARE(server.attempts(), attempts);
        QCOMPARE(server.messages().size(), 0);
    }

    // "Si" puts the sender first in both the envelope and the To header, with ", " between the two
    // addresses; "No" or an empty value sends to the employee alone.
    void copyToSender_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QStringList>("recipients");
        QTest::addColumn<QString>("toHeader");
        QTest::newRow("Si") << "Si" << QStringList{kSender, kEmployee}
                            << kSender + QStringLiteral(", ") + kEmployee;
        QTest::newRow("No") << "No" << QStringList{kEmployee} << kEmployee;
        QTest::newRow("empty") << "" << QStringList{kEmployee} << kEmployee;
    }
    void copyToSender()
    {
        QFETCH(QString, copy);
        QFETCH(QStringList, recipients);
        QFETCH(QString, toHeader);
        MailTest::Server server;
        // Default options: no TLS and no login required.
        QVERIFY2(server.start({}, m_cert), qPrintable(server.error()));
        TEnviaMail mail;
        fill(mail, server.port());
        mail.ConCopiaPara = copy;
        QCOMPARE(mail.EnviaMail(), true);
        const QList<QJsonObject> received = server.messages();
        QCOMPARE(received.size(), 1);
        QCOMPARE(MailTest::strings(received.first().value("rcpt_tos")), recipients);
        QCOMPARE(received.first().value("to").toString(), toHeader);
        // mail_from is the envelope sender, which comes from Mail whatever the copy setting is.
        QCOMPARE(received.first().value("mail_from").toString(), kSender);
        // One message, one line, for the employee's address.
        QCOMPARE(logText(), kStamp + kEmployee + QStringLiteral(" Enviado \r\n"));
    }

    void messageContent()
    {
        // A PDF header followed by 4096 bytes cycling through 0 to 255, so each byte value appears
        // 16 times; the attachment must come back identical after base64.
        QByteArray pdf = "%PDF-1.4\n";
        for (int i = 0; i < 4096; ++i)
            pdf.append(char(i % 256));
        // UTF-8 XML with accented letters, checking that the attachment bytes are not recoded on
        // the way.
        const QByteArray xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<cfdi:Comprobante Nombre=\"José Peña Ñúñez\"/>\n")
                                   .toUtf8();
        const QString pdfPath = m_dir.filePath(QStringLiteral("ReciboZUNT_00123.pdf"));
        const QString xmlPath = m_dir.filePath(QStringLiteral("A1B2-C3.xml"));
        writeFile(pdfPath, pdf);
        writeFile(xmlPath, xml);

        MailTest::Server server;
        QVERIFY2(server.start({}, m_cert), qPrintable(server.error()));
        TEnviaMail mail;
        fill(mail, server.port());
        // A subject with non-ASCII characters and a dash must arrive decoded to the exact same
        // string.
        mail.titulo = QStringLiteral("Recibo de Nómina — periodo 05, año 2024");
        // The body mixes LF and CRLF and has a line starting with a dot; it must arrive unchanged
        // apart from line endings, which both sides normalise to LF before comparing.
        mail.TextoMail =
            QStringLiteral("Estimado trabajador:\n\nSe adjunta su recibo de nómina.\n"
                           ".Línea que empieza con punto\r\nAtentamente, Señora Ibáñez");
        mail.AddAttach(pdfPath);
        mail.AddAttach(xmlPath);
        QCOMPARE(mail.EnviaMail(), true);

        const QList<QJsonObject> received = server.messages();
        QCOMPARE(received.size(), 1);
        const QJsonObject message = received.first();
        QCOMPARE(message.value("subject").toString(), mail.titulo);
        QCOMPARE(message.value("from").toString(), kSender);
        // The sender is expected to mark every message with X-Priority 1.
        QCOMPARE(message.value("x_priority").toString(), QStringLiteral("1"));
        QCOMPARE(message.value("charset").toString(), QStringLiteral("utf-8"));
        QString body = message.value("body").toString();
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QString expectedBody = mail.TextoMail;
        expectedBody.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(body, expectedBody);

        const QJsonArray attachments = message.value("attachments").toArray();
        QCOMPARE(attachments.size(), 2);
        // Attachments arrive in AddAttach order, named by the file name without its directory,
        // with a content type that follows the extension.
        QCOMPARE(attachments.at(0)["filename"].toString(), QStringLiteral("ReciboZUNT_00123.pdf"));
        QCOMPARE(attachments.at(0)["content_type"].toString(), QStringLiteral("application/pdf"));
        QCOMPARE(QByteArray::fromBase64(attachments.at(0)["data"].toString().toLatin1()), pdf);
        QCOMPARE(attachments.at(1)["filename"].toString(), QStringLiteral("A1B2-C3.xml"));
        QCOMPARE(attachments.at(1)["content_type"].toString(), QStringLiteral("application/xml"));
        QCOMPARE(QByteArray::fromBase64(attachments.at(1)["data"].toString().toLatin1()), xml);
    }

    // A message whose attachment is missing is not sent at all.
    void missingAttachment()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, m_cert), qPrintable(server.error()));
        // This file is never written, so the attachment check fails.
        const QString missing = m_dir.filePath(QStringLiteral("ReciboZUNT_99999.pdf"));
        TEnviaMail mail;
        fill(mail, server.port());
        mail.AddAttach(missing);
        // The missing attachment stops the send before the message reaches the server.
        QCOMPARE(mail.EnviaMail(), false);
        QCOMPARE(server.messages().size(), 0);
        // The log line names the full path of the attachment that was not found.
        QCOMPARE(lastLogLine(),
                 kStamp + kEmployee +
                     QStringLiteral(" No Enviado No se encontro el archivo adjunto ") + missing);
    }

    // Whatever a value holds, one send is one line of the log: a line break
    // in an address or a file name must not forge a line of its own.
    void logOneLine_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("attachment"); // a file name that does not exist
        QTest::addColumn<QString>("line");       // after the date and time
        // Text shaped like a complete success line for another recipient, used to try to forge an
        // extra line in the log.
        const QString forged = QStringLiteral("20240305 14:07:09 jefe@quelvaro.test Enviado ");
        // Each character of CRLF becomes one blank in the log, so the forged text stays on the
        // same line; the quoted address in the error is the cleaned address with its trailing
        // blank trimmed.
        QTest::newRow("recipient with a forged line")
            << kEmployee + QStringLiteral("\r\n") + forged << ""
            << kEmployee + QStringLiteral("  ") + forged + QStringLiteral(" No Enviado ") +
                   controlCharacters(kEmployee + QStringLiteral("  ") + forged.trimmed());
        // A lone line feed becomes one blank: "a\nb@..." is logged as "a b@...".
        QTest::newRow("recipient with a bare line feed")
            << QStringLiteral("a\nb@quelvaro.test") << ""
            << QStringLiteral("a b@quelvaro.test No Enviado ") +
                   controlCharacters(QStringLiteral("a b@quelvaro.test"));
        // ESC and tab each become a blank, leaving "[2J" as plain text; the cleaned address ends
        // in a blank, which gives the two blanks before "No Enviado" in the log but is trimmed in
        // the error text.
        QTest::newRow("recipient with a terminal escape and a tab")
            << kEmployee + QStringLiteral("\x1b[2J\t") << ""
            << kEmployee + QStringLiteral(" [2J  No Enviado ") +
                   controlCharacters(kEmployee + QStringLiteral(" [2J"));
        // U+2028, U+0085 and U+2029 are line breaks too, and each becomes one blank.
        QTest::newRow("recipient with Unicode line breaks")
            << QStringLiteral("a\u2028b\u0085c\u2029@quelvaro.test") << ""
            << QStringLiteral("a b c @quelvaro.test No Enviado ") +
                   controlCharacters(QStringLiteral("a b c @quelvaro.test"));
        // The address is valid, so the failure is the missing attachment; its path appears with
        // the CRLF turned into two blanks.
        QTest::newRow("missing attachment with line breaks in its name")
            << kEmployee << QStringLiteral("recibo\r\n") + forged + QStringLiteral(".pdf")
            << kEmployee + QStringLiteral(" No Enviado No se encontro el archivo adjunto ") +
                   m_dir.filePath(QStringLiteral("recibo  ") + forged + QStringLiteral(".pdf"));
    }
    void logOneLine()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, attachment);
        QFETCH(QString, line);
        MailTest::Server server;
        QVERIFY2(server.start({}, m_cert), qPrintable(server.error()));
        TEnviaMail mail;
        fill(mail, server.port());
        mail.correoDeEmpleado = recipient;
        if (!attachment.isEmpty())
            mail.AddAttach(m_dir.filePath(attachment));
        // Every row fails, by a bad address or by a missing attachment, before the server gets a
        // message.
        QCOMPARE(mail.EnviaMail(), false);
        QCOMPARE(server.messages().size(), 0);
        QCOMPARE(mail.ultimaLinea(), kStamp + line);
        // The whole log is exactly one line, so nothing in the values started a second one.
        QCOMPARE(logText(), kStamp + line + QStringLiteral("\r\n"));
    }

    // A line break in the subject, an attachment's name or the body adds no
    // header, no recipient and no SMTP command: the message arrives as one,
    // to the employee alone, with the text kept on its line.
    void noInjection_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("receivedSubject");
        QTest::addColumn<QString>("receivedFileName");
        // A CRLF followed by a Bcc header and a made-up header, placed where a header could be
        // injected.
        const QString header = QStringLiteral("\r\nBcc: intruso@quelvaro.test\r\nX-Inyectado: si");
        // The line breaks arrive as blanks, and the header text stays inside the subject.
        QTest::newRow("subject") << QStringLiteral("Recibo") + header << "recibo.pdf"
                                 << "Hola"
                                 << "Recibo  Bcc: intruso@quelvaro.test  X-Inyectado: si"
                                 << "recibo.pdf";
        // The same text in an attachment's file name stays inside its filename parameter, with the
        // line breaks as blanks.
        QTest::newRow("attachment name")
            << "Recibo" << QStringLiteral("recibo") + header + QStringLiteral(".pdf") << "Hola"
            << "Recibo"
            << "recibo  Bcc: intruso@quelvaro.test  X-Inyectado: si.pdf";
        // A lone-dot line followed by SMTP commands must arrive as body text, dot included, and
        // must not end the data or start a second message.
        QTest::newRow("body with an end of data and commands")
            << "Recibo"
            << "recibo.pdf"
            << "Hola\r\n.\r\nMAIL FROM:<intruso@quelvaro.test>\r\nRCPT TO:<intruso@quelvaro.test>"
               "\r\nDATA\r\nX-Inyectado: si\r\n\r\nfalso\r\n.\r\n"
            << "Recibo"
            << "recibo.pdf";
    }
    void noInjection()
    {
        QFETCH(QString, subject);
        QFETCH(QString, fileName);
        QFETCH(QString, body);
        QFETCH(QString, receivedSubject);
        QFETCH(QString, receivedFileName);
        // The file name may contain CR and LF, and it is created in the temporary directory under
        // that exact name.
        const QString path = m_dir.filePath(fileName);
        writeFile(path, "%PDF-1.4\n");
        MailTest::Server server;
        QVERIFY2(server.start({}, m_cert), qPrintable(server.error()));
        TEnviaMail mail;
        fill(mail, server.port());
        mail.titulo = subject;
        mail.TextoMail = body;
        mail.AddAttach(path);
        const bool sent = mail.EnviaMail();
        // Removed before any check can end the test, so a file with line breaks in its name does
        // not stay behind for later rows.
        QFile::remove(path);
        QVERIFY2(sent, qPrintable(mail.ultimoError()));

        const QList<QJsonObject> received = server.messages();
        QCOMPARE(received.size(), 1);
        const QJsonObject message = received.first();
        // A single envelope recipient shows the injected Bcc added no one.
        QCOMPARE(MailTest::strings(message.value("rcpt_tos")), QStringList{kEmployee});
        // header_names lists the header names the server parsed; neither injected name may be
        // among them, in any case.
        const QStringList headers = MailTest::strings(message.value("header_names"));
        QVERIFY2(!headers.contains(QStringLiteral("Bcc"), Qt::CaseInsensitive) &&
                     !headers.contains(QStringLiteral("X-Inyectado"), Qt::CaseInsensitive),
                 qPrintable(headers.join(QLatin1Char(','))));
        QCOMPARE(message.value("subject").toString(), receivedSubject);
        const QJsonArray files = message.value("attachments").toArray();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0)["filename"].toString(), receivedFileName);
        QString text = message.value("body").toString();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(text, QString(body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // One message, one success line, whatever its subject or body held.
        QCOMPARE(logText(), kStamp + kEmployee + QStringLiteral(" Enviado \r\n"));
    }

    // The mail went (or did not) whatever became of its log line; a line
    // that could not be written is told, with the line itself.
    void logUnwritable_data()
    {
        QTest::addColumn<QString>("log"); // what stands where the log should be
        QTest::addColumn<bool>("serverUp");
        // A directory with the log's name makes the log impossible to open; the disk-full rows
        // link the log to /dev/full, where every write fails because no space is left.
        QTest::newRow("a folder, mail sent") << "folder" << true;
        QTest::newRow("a folder, mail not sent") << "folder" << false;
        QTest::newRow("disk full, mail sent") << "disk full" << true;
        QTest::newRow("disk full, mail not sent") << "disk full" << false;
    }
    void logUnwritable()
    {
        QFETCH(QString, log);
        QFETCH(bool, serverUp);
        // Creating the directory succeeds because init removed any log file before this row.
        if (log == QLatin1String("folder"))
            QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("EnvioMail.log")));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), TEnviaMail::archivoLog()));
        MailTest::Server server;
        // In the rows without a server, the object is never started, so it reports no messages and
        // the port below comes from closedPort.
        if (serverUp)
            QVERIFY2(server.start({}, m_cert), qPrintable(server.error()));

        // Collects the messages raised while it lives; exactly one alert is expected, whatever the
        // send's outcome.
        ScopedMessageRecorder recorder;
        TEnviaMail mail;
        // closedPort gives a port where nothing listens, so the send fails on connecting.
        fill(mail, serverUp ? server.port() : MailTest::closedPort());
        QCOMPARE(mail.EnviaMail(), serverUp);
        QCOMPARE(server.messages().size(), serverUp ? 1 : 0);
        // ultimoError speaks only of the mail: it stays empty when the mail went, even though the
        // log line was lost.
        QCOMPARE(mail.ultimoError().isEmpty(), serverUp);
        // errorRegistro holds the logging failure, separately from the mail's own error.
        QVERIFY(!mail.errorRegistro().isEmpty());
        // ultimaLinea keeps the line that could not be written, exactly as it would have been
        // logged.
        QCOMPARE(mail.ultimaLinea(),
                 kStamp + kEmployee +
                     (serverUp ? QStringLiteral(" Enviado ")
                               : QStringLiteral(" No Enviado ") + mail.ultimoError()));
        const QString told =
            serverUp ? QStringLiteral("El correo a %1 se envió, pero su línea no se pudo "
                                      "escribir en el registro de envíos %2: %3")
                     : QStringLiteral("El correo a %1 no se envió, y su línea tampoco se pudo "
                                      "escribir en el registro de envíos %2: %3");
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().kind, MsgKind::Alert);
        // The alert fills in the recipient, the log path and the log error, then adds "\rLínea: "
        // and the lost line, so no line is lost without a trace.
        QCOMPARE(recorder.last().text,
                 told.arg(kEmployee, TEnviaMail::archivoLog(), mail.errorRegistro()) +
                     QStringLiteral("\rLínea: ") + mail.ultimaLinea());
    }

    // Only literal loopback forms count: the whole 127/8 range as four dotted numbers, ::1 in any
    // spelling (bracketed, written out or IPv4-mapped), and "localhost" in any case, with blanks
    // trimmed at the ends. Names are not looked up, so anything else is another machine.
    void loopbackHosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("the whole 127/8") << "127.255.255.254" << true;
        QTest::newRow("blanks around") << " 127.0.0.1 " << true;
        QTest::newRow("::1") << "::1" << true;
        QTest::newRow("::1 bracketed") << "[::1]" << true;
        QTest::newRow("::1 written out") << "0:0:0:0:0:0:0:1" << true;
        QTest::newRow("IPv4-mapped loopback") << "::ffff:127.0.0.1" << true;
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("localhost in capitals") << "LocalHost" << true;
        QTest::newRow("128.0.0.1") << "128.0.0.1" << false;
        QTest::newRow("126.255.255.255") << "126.255.255.255" << false;
        QTest::newRow("private network") << "192.168.1.10" << false;
        QTest::newRow("any address") << "0.0.0.0" << false;
        QTest::newRow("IPv6 any") << "::" << false;
        QTest::newRow("IPv6 ::2") << "::2" << false;
        QTest::newRow("IPv4-mapped other") << "::ffff:10.0.0.1" << false;
        QTest::newRow("link-local IPv6") << "fe80::1" << false;
        QTest::newRow("a name") << "smtp.empresa.mx" << false;
        QTest::newRow("a name beginning with localhost") << "localhost.empresa.mx" << false;
        // Rejected even though it begins with a loopback address: it is a name, not an address.
        QTest::newRow("a name that reads like an address") << "127.0.0.1.nip.io" << false;
        // The shortened form "127.1" is rejected; only four dotted parts are read as an address.
        QTest::newRow("shorthand address") << "127.1" << false;
        QTest::newRow("address and port") << "127.0.0.1:25" << false;
        // Trimming only removes blanks at the ends, so a line break inside makes the host invalid.
        QTest::newRow("line break inside") << "127.0.0.1\nsmtp.empresa.mx" << false;
        QTest::newRow("empty") << "" << false;
    }
    void loopbackHosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, loopback);
        QCOMPARE(SmtpClient::isLoopbackHost(host), loopback);
    }

    // Neither SSL nor TSL: STARTTLS whenever the server offers it; without it,
    // the login and the message go in clear only to this machine or when
    // MAILCLARO allows it. "attempts" are the logins the server saw.
    void clearText_data()
    {
        QTest::addColumn<QString>("serverTls");
        QTest::addColumn<bool>("login");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("security"); // empty: refused
        QTest::addColumn<QStringList>("attempts");
        // The rows that send expect exactly one LOGIN attempt.
        const QStringList login{QStringLiteral("LOGIN")};
        QTest::newRow("this machine, STARTTLS offered: taken")
            << "starttls" << true << false << false << "starttls" << login;
        QTest::newRow("this machine, no STARTTLS: clear")
            << "none" << true << false << false << "none" << login;
        QTest::newRow("another machine, STARTTLS offered: taken")
            << "starttls" << true << true << false << "starttls" << login;
        // Refused before any AUTH, so the password never crosses in clear.
        QTest::newRow("another machine, no STARTTLS: refused")
            << "none" << true << true << false << "" << QStringList();
        // Refused with no login configured too: the refusal concerns the message going
        // unencrypted, not only the password.
        QTest::newRow("another machine, no STARTTLS, no login: refused")
            << "none" << false << true << false << "" << QStringList();
        // permiteSinCifrar, set from MAILCLARO, lets a message go in clear to another machine.
        QTest::newRow("another machine, no STARTTLS, MAILCLARO: clear")
            << "none" << true << true << true << "none" << login;
        // Even when clear text is allowed, STARTTLS is still taken when the server offers it.
        QTest::newRow("another machine, STARTTLS offered, MAILCLARO: taken")
            << "starttls" << true << true << true << "starttls" << login;
    }
    void clearText()
    {
        QFETCH(QString, serverTls);
        QFETCH(bool, login);
        QFETCH(bool, remote);
        QFETCH(bool, allowed);
        QFETCH(QString, security);
        QFETCH(QStringList, attempts);
        MailTest::Options options;
        options.tls = serverTls;
        if (login) {
            options.user = kUser;
            options.password = kPassword;
        }
        MailTest::Server server;
        QVERIFY2(server.start(options, m_cert), qPrintable(server.error()));
        // Made after the server starts and kept until the test ends, so the send below runs under
        // the override and the check is cleared afterwards.
        const SeenAsRemote seen(remote);
        TEnviaMail mail;
        fill(mail, server.port());
        // The CA file is given in every row so the STARTTLS rows can verify the server.
        mail.archivoCA = m_cert.cert;
        mail.permiteSinCifrar = allowed;
        if (login) {
            mail.mail_user = kUser;
            mail.mail_pwd = kPassword;
            mail.tipoAutenticacion = QStringLiteral("AUTH LOGIN");
        }
        const bool sent = mail.EnviaMail();
        const QList<QJsonObject> received = server.messages();
        // Checked before the branch: the refused rows expect an empty list, meaning no login was
        // tried.
        QCOMPARE(server.attempts(), attempts);
        if (security.isEmpty()) {
            // The refusal names the host and tells how to allow clear text in config.ini.
            const QString refused =
                QStringLiteral("El servidor de correo 127.0.0.1 no ofrece conexión cifrada "
                               "(STARTTLS) y el correo no se envía sin cifrar a otro equipo; para "
                               "permitirlo ponga MAILCLARO=.T. en la sección [CONFIG] de "
                               "config.ini");
            QCOMPARE(sent, false);
            QCOMPARE(mail.ultimoError(), refused);
            QCOMPARE(lastLogLine(), kStamp + kEmployee + QStringLiteral(" No Enviado ") + refused);
            QCOMPARE(received.size(), 0);
        } else {
            QVERIFY2(sent, qPrintable(mail.ultimoError()));
            QCOMPARE(received.size(), 1);
            QCOMPARE(received.first().value("security").toString(), security);
        }
    }

    // A server that falls silent is reported after the time-out asked for,
    // and not asked anything more (a QUIT would wait for it once again).
    void stalledServer_data()
    {
        QTest::addColumn<QString>("stall");
        // The server accepts the connection and never sends its greeting.
        QTest::newRow("no greeting") << "greeting";
        // The server takes the whole message and then never answers the end of its data.
        QTest::newRow("silent after the message") << "data-end";
    }
    void stalledServer()
    {
        QFETCH(QString, stall);
        MailTest::Options options;
        options.stall = stall;
        MailTest::Server server;
        QVERIFY2(server.start(options, m_cert), qPrintable(server.error()));
        TEnviaMail mail;
        fill(mail, server.port());
        // The time-out is in seconds; the same number appears in the error text below.
        mail.timeout = 2;
        QCOMPARE(mail.EnviaMail(), false);
        const QString silent = QStringLiteral("El servidor de correo 127.0.0.1 no respondió en 2 "
                                              "segundos");
        QCOMPARE(mail.ultimoError(), silent);
        QCOMPARE(lastLogLine(), kStamp + kEmployee + QStringLiteral(" No Enviado ") + silent);
        // Waits up to 30 seconds for the server to finish its side after the client has given up.
        QTRY_VERIFY_WITH_TIMEOUT(server.ended(), 30000);
        // afterStall lists the commands received after the server fell silent; empty means the
        // client sent no QUIT.
        QCOMPARE(server.afterStall(), QStringList());
    }

    // A session keeps one connection: three messages, one login, each
    // message to its own recipient; a server that went away meanwhile (one
    // that drops idle connections) is connected to again for the next one.
    void session()
    {
        // The server requires a login, so the attempt count below shows how many times the client
        // logged in.
        MailTest::Options options;
        options.user = kUser;
        options.password = kPassword;
        // Held through a pointer so the server can be destroyed and a new one started on the same
        // port partway through.
        auto server = std::make_unique<MailTest::Server>();
        QVERIFY2(server->start(options, m_cert), qPrintable(server->error()));
        TEnviaMail mail;
        fill(mail, server->port());
        mail.mail_user = kUser;
        mail.mail_pwd = kPassword;
        // Keeps the connection open from one send to the next; it must outlive every call that is
        // given it.
        SmtpClient::Session session;
        // Skips EnviaMail: salida builds the server settings and message from the fields, the send
        // goes through the shared session, and anotaResultado logs the result, sets ultimoError
        // and returns whether it was sent.
        const auto sendTo = [&](const QString &to) {
            mail.correoDeEmpleado = to;
            const TEnviaMail::Salida out = mail.salida();
            return mail.anotaResultado(SmtpClient::send(out.server, out.message, &session));
        };
        for (const char *to : {"a@x.test", "b@x.test", "c@x.test"})
            QVERIFY2(sendTo(QString::fromLatin1(to)), qPrintable(mail.ultimoError()));
        QStringList recipients;
        for (const QJsonObject &m : server->messages())
            recipients += MailTest::strings(m.value(QStringLiteral("rcpt_tos")));
        QCOMPARE(recipients, (QStringList{"a@x.test", "b@x.test", "c@x.test"}));
        // A single login for three messages shows the connection was reused.
        QCOMPARE(server->attempts().size(), 1);

        // The same port, a new server: the session's connection is dead.
        options.port = server->port();
        // The old server is destroyed first so its port is free when the new one binds it.
        server.reset();
        server = std::make_unique<MailTest::Server>();
        QVERIFY2(server->start(options, m_cert), qPrintable(server->error()));
        // The session still holds the old, dead connection; the send must succeed by connecting
        // again.
        QVERIFY2(sendTo(QStringLiteral("d@x.test")), qPrintable(mail.ultimoError()));
        QCOMPARE(server->messages().size(), 1);
        QCOMPARE(MailTest::strings(server->messages().first().value(QStringLiteral("rcpt_tos"))),
                 QStringList{"d@x.test"});
        QCOMPARE(lastLogLine(), kStamp + QStringLiteral("d@x.test Enviado "));
    }

    void serverDown()
    {
        // A port with nothing listening, so the connection is refused.
        const int port = MailTest::closedPort();
        TEnviaMail mail;
        fill(mail, port);
        QCOMPARE(mail.EnviaMail(), false);
        // Only the start of the error is fixed; the text after the port is not compared.
        const QString prefix = kStamp + kEmployee +
                               QStringLiteral(" No Enviado Failed to connect to 127.0.0.1 port ") +
                               QString::number(port);
        QVERIFY2(lastLogLine().startsWith(prefix), qPrintable(lastLogLine()));
    }
};

// Runs the tests without a GUI application; the moc file is included because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestEnviaMail)
#include "tst_enviamail.moc"

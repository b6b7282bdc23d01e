// Mail written into an outbox folder instead of being sent: the same message a
// real SMTP server receives, read back by Python's mail parser, in a file
// only its owner reads, and no server reached.

#include "support/SmtpTestServer.h"

#include "core/Paths.h"
#include "core/Platform.h"
#include "output/mail/SmtpClient.h"
#include "output/mail/TEnviaMail.h"

#include <QTest>

namespace {

// The parts of a message a person sees, as Python's mail parser reads the
// file: the same fields the test SMTP server keeps of what it receives.
const char *const kParser = R"(
import base64, email, email.policy, json, sys
with open(sys.argv[1], 'rb') as f:
    m = email.message_from_binary_file(f, policy=email.policy.default)
body = ''
attachments = []
for part in m.walk():
    if part.is_multipart():
        continue
    if part.get_filename():
        attachments.append({'filename': part.get_filename(),
                            'content_type': part.get_content_type(),
                            'data': base64.b64encode(part.get_payload(decode=True)).decode()})
    elif part.get_content_type() == 'text/plain' and not body:
        body = part.get_content()
print(json.dumps({'subject': str(m['Subject']), 'from': str(m['From']), 'to': str(m['To']),
                  'x_priority': str(m['X-Priority']), 'body': body,
                  'attachments': attachments, 'defects': len(m.defects)}))
)";

QJsonObject parse(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kParser), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromUtf8(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestMailOutbox : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    MailTest::Certificate m_cert;

    // A receipt's mail with a body and names that are not plain ASCII.
    void fill(TEnviaMail &mail, int port) const
    {
        mail.ServidorMail = QStringLiteral("127.0.0.1");
        mail.Puerto = QString::number(port);
        mail.Mail = QStringLiteral("nominas@quelvaro.test");
        mail.ConCopiaPara = QStringLiteral("No");
        mail.SSL = QStringLiteral("No");
        mail.TSL = QStringLiteral("No");
        mail.titulo = QStringLiteral("Recibo de Nómina — periodo 05, año 2024");
        mail.correoDeEmpleado = QStringLiteral("jose.pena@quelvaro.test");
        mail.TextoMail =
            QStringLiteral("Estimado trabajador:\n\nSe adjunta su recibo de nómina.\n"
                           ".Línea que empieza con punto\r\nAtentamente, Señora Ibáñez");
        mail.AddAttach(m_dir.filePath(QStringLiteral("ReciboZUNT_00123.pdf")));
        mail.AddAttach(m_dir.filePath(QStringLiteral("Factura Ñúñez.xml")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Paths::setWorkDir(m_dir.path());
        Platform::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        m_cert = MailTest::makeCertificate(m_dir.path());
        QVERIFY2(m_cert.error.isEmpty(), qPrintable(m_cert.error));
        QByteArray pdf = "%PDF-1.4\n";
        for (int i = 0; i < 5000; ++i)
            pdf.append(char(i % 256));
        writeFile(m_dir.filePath(QStringLiteral("ReciboZUNT_00123.pdf")), pdf);
        writeFile(m_dir.filePath(QStringLiteral("Factura Ñúñez.xml")),
                  QByteArrayLiteral("<?xml version=\"1.0\"?>\n<cfdi:Comprobante/>\n"));
    }
    void cleanupTestCase() { Platform::setClock({}); }

    // What lands in the folder is what a server would have received: the
    // same headers, body and attachments in the same order.
    void sameAsTheServerReceives()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, m_cert), qPrintable(server.error()));
        TEnviaMail sent;
        fill(sent, server.port());
        QVERIFY2(sent.EnviaMail(), qPrintable(sent.ultimoError()));
        QCOMPARE(server.messages().size(), 1);
        const QJsonObject received = server.messages().first();

        const QString outbox = m_dir.filePath(QStringLiteral("correo-salida"));
        TEnviaMail written;
        fill(written, MailTest::closedPort()); // no server answers there
        written.carpetaSalida = outbox;
        QVERIFY2(written.EnviaMail(), qPrintable(written.ultimoError()));

        const QStringList files = QDir(outbox).entryList({QStringLiteral("*.eml")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString path = QDir(outbox).filePath(files.first());
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        const QJsonObject parsed = parse(path);
        QVERIFY2(!parsed.contains(QStringLiteral("error")),
                 qPrintable(parsed.value(QStringLiteral("error")).toString()));
        QCOMPARE(parsed.value(QStringLiteral("defects")).toInt(), 0);
        for (const char *key : {"subject", "from", "to", "x_priority", "body", "attachments"})
            QCOMPARE(parsed.value(QLatin1String(key)), received.value(QLatin1String(key)));
        QCOMPARE(parsed.value(QStringLiteral("attachments")).toArray().size(), 2);
        // Logged as the server's acceptance is.
        QFile log(TEnviaMail::archivoLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith("jose.pena@quelvaro.test Enviado \r\n"));
    }

    // Two messages in the same millisecond to the same address keep a file each.
    void everyMessageItsOwnFile()
    {
        const QString outbox = m_dir.filePath(QStringLiteral("dos"));
        for (int i = 0; i < 2; ++i) {
            TEnviaMail mail;
            fill(mail, MailTest::closedPort());
            mail.carpetaSalida = outbox;
            QVERIFY(mail.EnviaMail());
        }
        QCOMPARE(QDir(outbox).entryList({QStringLiteral("*.eml")}, QDir::Files).size(), 2);
    }

    // A missing attachment or a folder that cannot be made is a failure,
    // reported as not sent; nothing half-written is left.
    void failures()
    {
        TEnviaMail missing;
        fill(missing, MailTest::closedPort());
        missing.attachFiles = {m_dir.filePath(QStringLiteral("no-existe.pdf"))};
        missing.carpetaSalida = m_dir.filePath(QStringLiteral("tres"));
        QCOMPARE(missing.EnviaMail(), false);
        QCOMPARE(QDir(missing.carpetaSalida).entryList(QDir::Files), QStringList());

        const QString blocker = m_dir.filePath(QStringLiteral("un-archivo"));
        writeFile(blocker, "x");
        TEnviaMail blocked;
        fill(blocked, MailTest::closedPort());
        blocked.carpetaSalida = blocker + QStringLiteral("/salida");
        QCOMPARE(blocked.EnviaMail(), false);
        QVERIFY(blocked.ultimoError().startsWith(QStringLiteral("No se pudo crear la carpeta")));
    }
};

QTEST_GUILESS_MAIN(TestMailOutbox)
#include "tst_mailoutbox.moc"

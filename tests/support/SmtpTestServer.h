#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A real SMTP server for the mail tests: Debian's aiosmtpd, run by the system
// Python through tests/support/smtp_server.py on 127.0.0.1 and a port the
// system picks. Every message it accepts is read back as JSON.
namespace MailTest {

inline QString scriptPath()
{
    return QStringLiteral(QUELVARO_SOURCE_DIR "/tests/support/smtp_server.py");
}

// A self-signed certificate for 127.0.0.1, made with the openssl command.
struct Certificate
{
    QString cert;
    QString key;
    QString error; // empty when made
};

inline Certificate makeCertificate(const QString &dir)
{
    Certificate made{dir + QStringLiteral("/cert.pem"), dir + QStringLiteral("/key.pem"), {}};
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                   QStringLiteral("-keyout"), made.key, QStringLiteral("-out"), made.cert});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        made.error = QStringLiteral("openssl: ") +
                     QString::fromLocal8Bit(openssl.readAllStandardError()) + openssl.errorString();
    return made;
}

// A port that nobody listens on: taken from the system and let go at once.
inline int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

struct Options
{
    QString tls = QStringLiteral("none"); // none, starttls, implicit
    QString user;                         // empty: no login asked
    QString password;
    QString mechanisms = QStringLiteral("LOGIN,PLAIN");
    // Not empty: a server that falls silent instead, "greeting" (at once) or
    // "data-end" (after taking a whole message, at its final dot).
    QString stall;
    int port = 0; // 0: one the system picks
};

class Server
{
public:
    Server() = default;
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;
    ~Server() { stop(); }

    // Starts it and waits (at most 20 s) for its port; false with error() set.
    bool start(const Options &options, const Certificate &certificate)
    {
        QStringList args{
            scriptPath(), QStringLiteral("--out"),   m_out.path(),      QStringLiteral("--tls"),
            options.tls,  QStringLiteral("--mechs"), options.mechanisms};
        if (options.tls != QLatin1String("none"))
            args << QStringLiteral("--cert") << certificate.cert << QStringLiteral("--key")
                 << certificate.key;
        if (!options.user.isEmpty())
            args << QStringLiteral("--user") << options.user << QStringLiteral("--password")
                 << options.password;
        if (!options.stall.isEmpty())
            args << QStringLiteral("--stall") << options.stall;
        if (options.port > 0)
            args << QStringLiteral("--port") << QString::number(options.port);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        if (!m_process.waitForStarted(20000)) {
            m_error = m_process.errorString();
            return false;
        }
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000)) {
                m_error = QStringLiteral("no port from the server: ") +
                          QString::fromLocal8Bit(m_process.readAllStandardError());
                return false;
            }
        }
        const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
        m_port = line.section(QLatin1Char(' '), 1).toInt();
        if (!line.startsWith(QLatin1String("PORT ")) || m_port <= 0) {
            m_error = QStringLiteral("unexpected first line: ") + line;
            return false;
        }
        return true;
    }

    // Closing its input stops it; it is killed when it does not stop within 10 s.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    int port() const { return m_port; }
    QString error() const { return m_error; }
    QString serverErrors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    // The messages received so far, in order of arrival.
    QList<QJsonObject> messages() const
    {
        QStringList names =
            QDir(m_out.path()).entryList({QStringLiteral("mail-*.json")}, QDir::Files);
        const auto number = [](const QString &name) {
            return name.mid(5, name.size() - 10).toInt();
        };
        std::sort(names.begin(), names.end(),
                  [&](const QString &a, const QString &b) { return number(a) < number(b); });
        QList<QJsonObject> list;
        for (const QString &name : std::as_const(names)) {
            QFile file(m_out.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                list.append(QJsonDocument::fromJson(file.readAll()).object());
        }
        return list;
    }

    // The logins the client tried, by mechanism, in order (NTLM ones are all refused).
    QStringList attempts() const { return lines(QStringLiteral("attempts.txt")); }

    // A stalled server: whether the client has closed its connection, and the
    // lines it sent after the server fell silent.
    bool ended() const { return QFile::exists(m_out.filePath(QStringLiteral("ended.txt"))); }
    QStringList afterStall() const { return lines(QStringLiteral("after-stall.txt")); }

private:
    QStringList lines(const QString &name) const
    {
        QFile file(m_out.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_out;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

inline QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

} // namespace MailTest

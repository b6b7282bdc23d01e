#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for SQL Server on the wire, for the tests of the real connection
// path (Qt's ODBC driver, unixODBC, FreeTDS): tests/support/tds_server.py run
// by the system Python on 127.0.0.1 and a port the system picks, answering
// from a script of statement patterns (see the script's own description).
namespace TdsTest {

inline QString scriptPath()
{
    return QStringLiteral(QUELVARO_SOURCE_DIR "/tests/support/tds_server.py");
}

class Server
{
public:
    Server() = default;
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;
    ~Server() { stop(); }

    // Starts it with the answers given and waits (at most 20 s) for its port;
    // false with error() set.
    bool start(const QJsonObject &answers)
    {
        const QString script = m_out.filePath(QStringLiteral("script.json"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(answers).toJson()) < 0 ||
            !file.flush()) {
            m_error = QStringLiteral("the script could not be written");
            return false;
        }
        file.close();
        // Its own faults (a Python traceback) show in the test's output.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {scriptPath(), QStringLiteral("--out"), m_out.path(),
                         QStringLiteral("--script"), script});
        if (!m_process.waitForStarted(20000)) {
            m_error = m_process.errorString();
            return false;
        }
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000)) {
                m_error = QStringLiteral("no port from the server");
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

    // The batches received so far, in order.
    QStringList statements() const
    {
        QStringList list;
        for (const QString &line : lines(QStringLiteral("statements.txt")))
            list.append(
                QJsonDocument::fromJson("[" + line.toUtf8() + "]").array().at(0).toString());
        return list;
    }
    // The logins tried: "user database" each.
    QStringList logins() const { return lines(QStringLiteral("logins.txt")); }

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

} // namespace TdsTest

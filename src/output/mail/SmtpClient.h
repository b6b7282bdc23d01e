#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

// One message handed to an SMTP server through libcurl: the connection, the
// login and the MIME message are all built here, so that TEnviaMail only deals
// with its stored settings.
namespace SmtpClient {

enum class Security {
    None,        // plain connection
    ImplicitTls, // TLS from the first byte (smtps)
    StartTls,    // plain connection upgraded with STARTTLS, which the server must offer
};

// The SASL mechanism asked for. Auto lets libcurl pick the strongest one the
// server offers.
enum class Auth { Auto, Login, Ntlm, CramMd5, Plain };

struct Server
{
    QString host;
    int port = 0; // 0: the scheme's own port (25, or 465 for implicit TLS)
    Security security = Security::None;
    QString user; // empty: no login
    QString password;
    Auth auth = Auth::Auto;
    // A CA certificate file trusted besides the system's bundle, for servers
    // whose certificate is signed by the company's own authority.
    QString extraCaFile;
    // How long we wait for the server at each step (to connect, for each reply,
    // while an upload does not move); a stalled server is reported after it.
    int timeoutSeconds = 120;
    // Without SSL or STARTTLS asked for, the connection is still upgraded with
    // STARTTLS whenever the server offers it. When it does not, the login and
    // the message go in clear only to a server on this machine, or when this
    // is set ([CONFIG] MAILCLARO=.T. of config.ini); otherwise nothing is sent.
    bool allowClearText = false;
    // When set, no server is reached: each message is written into this folder
    // as an .eml file instead ([CONFIG] MAILCARPETA of config.ini). The demo
    // mails this way, and an office can see a close's mail before it goes.
    QString outboxFolder;
};

struct Message
{
    QString from;
    QStringList to; // envelope recipients and To header, in this order
    QString subject;
    QString body;            // plain text
    QStringList attachments; // file paths, in this order
    int priority = 3;        // 1 highest, 3 normal, 5 lowest
};

// A connection kept open from one message to the next (a group mailing): the
// server is greeted, and the login done, once rather than for every message.
// A message that fails leaves it closed, and the next one opens another; the
// last one is closed with the session. One thread at a time.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

private:
    friend Result<void> send(const Server &, const Message &, Session *);
    void *m_curl = nullptr; // the libcurl handle that keeps the connection
};

// Sends the message, on the session's connection when one is given (to the
// same server); the error's message is the description for the send log.
// An address with a line break or another control character in it is refused:
// it would end its SMTP command early and start another.
Result<void> send(const Server &server, const Message &message, Session *session = nullptr);

// The message as an RFC 5322 file (headers, a multipart/mixed body, the
// attachments in base64), the form send() writes into an outbox folder.
Result<QByteArray> composeMessage(const Message &message);

// The header form of a text: as it is when plain printable ASCII, otherwise
// RFC 2047 encoded words in UTF-8. Line breaks become blanks.
QByteArray headerText(const QString &text);

// The text with each control character (line breaks, tabs, escapes, the C1
// controls and the Unicode line and paragraph separators) made a blank, so
// that it stays on one line of a header, a command or a log.
QString singleLine(const QString &text);

// Whether a server name is this machine: an IPv4 address in 127.0.0.0/8, the
// IPv6 loopback ::1 (also bracketed, also IPv4-mapped) or "localhost". Only
// the text decides; nothing is looked up.
bool isLoopbackHost(const QString &host);

// The check send() uses; a test makes its local server count as another
// machine with it. An empty function restores isLoopbackHost.
using LoopbackCheck = std::function<bool(const QString &host)>;
void setLoopbackCheck(LoopbackCheck check);

} // namespace SmtpClient

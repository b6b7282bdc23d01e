#include "output/mail/SmtpClient.h"

#include "core/Platform.h"
#include "core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace SmtpClient {

namespace {

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
template <typename T> using CurlPtr = std::unique_ptr<T, CurlDeleter>;

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header values are one line each: a line break in a stored setting must not
// start a header of its own.
QString oneLine(const QString &text)
{
    return singleLine(text).trimmed();
}

QByteArray angleAddress(const QString &address)
{
    return "<" + address.trimmed().toUtf8() + ">";
}

// An envelope address goes into a command line of its own (MAIL FROM, RCPT
// TO): one with a control character inside is refused rather than mended, so
// that the mail never goes to an address nobody typed. Blanks around it are
// only trimmed.
Result<void> checkAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (singleLine(trimmed) == trimmed)
        return {};
    return Error{QStringLiteral("La dirección de correo \"%1\" contiene saltos de línea u otros "
                                "caracteres de control")
                     .arg(singleLine(trimmed)),
                 {}};
}

LoopbackCheck &loopbackCheck()
{
    static LoopbackCheck check;
    return check;
}

// Plain text on the wire ends its lines with CRLF, whatever the editor used.
QByteArray crlfText(const QString &text)
{
    QString body = text;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return body.toUtf8();
}

const char *loginOptions(Auth auth)
{
    switch (auth) {
    case Auth::Login:
        return "AUTH=LOGIN";
    case Auth::Ntlm:
        return "AUTH=NTLM";
    case Auth::CramMd5:
        return "AUTH=CRAM-MD5";
    case Auth::Plain:
        return "AUTH=PLAIN";
    case Auth::Auto:
        break;
    }
    return "AUTH=*";
}

QByteArray priorityHeader(int priority)
{
    return "X-Priority: " + QByteArray::number(priority);
}

QByteArray importanceHeader(int priority)
{
    if (priority < 3)
        return "Importance: High";
    if (priority > 3)
        return "Importance: Low";
    return "Importance: Normal";
}

QByteArray messageId(const QString &from)
{
    QString domain = oneLine(from).section(QLatin1Char('@'), 1);
    if (domain.isEmpty())
        domain = QStringLiteral("quelvaro");
    return "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
           domain.toUtf8() + ">";
}

// The server's address as a URL; libcurl checks the host's form.
Result<CurlPtr<CURLU>> serverUrl(const Server &server)
{
    CurlPtr<CURLU> url(curl_url());
    if (!url)
        return Error{QStringLiteral("Out of memory"), {}};
    QString host = oneLine(server.host);
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const char *scheme = server.security == Security::ImplicitTls ? "smtps" : "smtp";
    CURLUcode rc = curl_url_set(url.get(), CURLUPART_SCHEME, scheme, 0);
    if (rc == CURLUE_OK)
        rc = curl_url_set(url.get(), CURLUPART_HOST, host.toUtf8().constData(), 0);
    if (rc == CURLUE_OK && server.port > 0)
        rc =
            curl_url_set(url.get(), CURLUPART_PORT, QByteArray::number(server.port).constData(), 0);
    if (rc != CURLUE_OK)
        return Error{QStringLiteral("Invalid server address \"%1\": %2")
                         .arg(host, QString::fromUtf8(curl_url_strerror(rc))),
                     {}};
    return url;
}

QString timeoutText(const Server &server)
{
    return QStringLiteral("El servidor de correo %1 no respondió en %2 %3")
        .arg(oneLine(server.host))
        .arg(server.timeoutSeconds)
        .arg(server.timeoutSeconds == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos"));
}

QString clearTextRefused(const Server &server)
{
    return QStringLiteral("El servidor de correo %1 no ofrece conexión cifrada (STARTTLS) y el "
                          "correo no se envía sin cifrar a otro equipo; para permitirlo ponga "
                          "MAILCLARO=.T. en la sección [CONFIG] de config.ini")
        .arg(oneLine(server.host));
}

// The headers every message carries, on the wire and in an outbox file.
QList<QByteArray> headerLines(const Message &message)
{
    QList<QByteArray> to;
    for (const QString &address : message.to)
        to.append(oneLine(address).toUtf8());
    return {
        "Date: " + Platform::now().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + oneLine(message.from).toUtf8(),
        "To: " + to.join(", "),
        "Subject: " + headerText(message.subject),
        messageId(message.from),
        priorityHeader(message.priority),
        importanceHeader(message.priority),
    };
}

// Base64 in lines of 76 characters, as a mail body carries it.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

// A file name as a MIME parameter: quoted when plain ASCII, otherwise in the
// RFC 2231 form that mail readers decode.
QByteArray nameParameter(const char *key, const QString &name)
{
    const QString line = oneLine(name);
    bool plain = true;
    for (const QChar c : line)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') &&
                c != QLatin1Char('\\');
    if (plain)
        return QByteArray(key) + "=\"" + line.toLatin1() + "\"";
    return QByteArray(key) + "*=UTF-8''" + line.toUtf8().toPercentEncoding();
}

// Writes the message into the outbox folder under a name of its own: written
// aside and renamed, readable by this user only (a receipt is someone's pay).
Result<void> writeToOutbox(const QString &folder, const Message &message)
{
    auto bytes = composeMessage(message);
    if (!bytes)
        return bytes.error();
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("No se pudo crear la carpeta de correo ") + folder, {}};
    QString recipient = message.to.isEmpty() ? QStringLiteral("correo") : message.to.last();
    for (QChar &c : recipient) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('@') && c != QLatin1Char('.') &&
            c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    const QString stem = Platform::now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
                         QLatin1Char('-') + recipient.left(60);
    QString path = QDir(folder).filePath(stem + QStringLiteral(".eml"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(stem + QStringLiteral("-%1.eml").arg(n));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(*bytes) != bytes->size() || !commitWhole(file))
        return Error{QStringLiteral("No se pudo escribir el correo en ") + path,
                     file.errorString()};
    return {};
}

} // namespace

Result<QByteArray> composeMessage(const Message &message)
{
    const QByteArray boundary =
        "=_quelvaro_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray out;
    for (const QByteArray &line : headerLines(message))
        out += line + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(crlfText(message.body));
    const QMimeDatabase types;
    for (const QString &path : message.attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Error{QStringLiteral("No se pudo adjuntar el archivo ") + path,
                         file.errorString()};
        const QString name = QFileInfo(path).fileName();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " +
               types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8() + "; " +
               nameParameter("name", name) + "\r\n";
        out += "Content-Disposition: attachment; " + nameParameter("filename", name) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(file.readAll());
        if (file.error() != QFileDevice::NoError)
            return Error{QStringLiteral("No se pudo adjuntar el archivo ") + path,
                         file.errorString()};
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

QString singleLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return line;
}

bool isLoopbackHost(const QString &host)
{
    QString name = host.trimmed();
    if (name.size() > 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty() || singleLine(name) != name)
        return false;
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray text = name.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

void setLoopbackCheck(LoopbackCheck check)
{
    loopbackCheck() = std::move(check);
}

QByteArray headerText(const QString &text)
{
    const QString line = oneLine(text);
    bool plain = true;
    for (const QChar c : line)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (plain)
        return line.toLatin1();

    // Encoded words of at most 75 characters: 45 bytes of UTF-8 each, never
    // splitting a character between two words.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < line.size();) {
        const qsizetype width = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray bytes = line.mid(i, width).toUtf8();
        if (chunk.size() + bytes.size() > 45) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += bytes;
        i += width;
    }
    if (!chunk.isEmpty())
        words.append(chunk);
    QByteArray encoded;
    for (const QByteArray &word : std::as_const(words)) {
        if (!encoded.isEmpty())
            encoded += ' ';
        encoded += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return encoded;
}

Session::Session() = default;

Session::~Session()
{
    // Says QUIT on a connection still open.
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
}

Result<void> send(const Server &server, const Message &message, Session *session)
{
    // A receipt without its file is not worth sending: the employee would get
    // an empty mail and we would log it as delivered.
    for (const QString &path : message.attachments) {
        if (!QFileInfo(path).isFile())
            return Error{QStringLiteral("No se encontro el archivo adjunto ") + path, {}};
    }
    for (const QString &address : QStringList{message.from} + message.to) {
        if (Result<void> checked = checkAddress(address); !checked)
            return checked;
    }

    if (!server.outboxFolder.isEmpty())
        return writeToOutbox(server.outboxFolder, message);

    globalInit();
    CurlPtr<CURL> curl;
    if (!session || !session->m_curl) {
        curl.reset(curl_easy_init());
        if (!curl)
            return Error{QStringLiteral("Out of memory"), {}};
        if (session)
            session->m_curl = curl.release();
    }
    CURL *handle = session ? static_cast<CURL *>(session->m_curl) : curl.get();

    auto url = serverUrl(server);
    if (!url)
        return url.error();

    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Whatever the way out, the handle forgets this message's options (the
    // buffer above, the lists and the MIME parts below) before they go; a
    // session's handle keeps only its connection for the next message.
    const struct Forget
    {
        CURL *handle;
        ~Forget() { curl_easy_reset(handle); }
    } forget{handle};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_CURLU, url->get());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);

    // The time-out is how long we wait for the server, at each step: to
    // connect, for each reply, and while an upload makes no progress. A large
    // attachment on a slow line is not cut off as long as it moves, so there is
    // no limit on the whole transfer.
    const long timeout = server.timeoutSeconds;
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeout);

    // Neither SSL nor STARTTLS asked for: STARTTLS all the same when the server
    // offers it. Going on in clear when it does not (login included) is for a
    // server on this machine, or when the settings say so; any other server
    // must offer STARTTLS, and libcurl sends nothing before it.
    const LoopbackCheck &isLocal = loopbackCheck();
    const bool loopback = isLocal ? isLocal(server.host) : isLoopbackHost(server.host);
    const bool clearAllowed =
        server.security == Security::None && (loopback || server.allowClearText);
    curl_easy_setopt(handle, CURLOPT_USE_SSL,
                     clearAllowed ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
    // The server proves who it is before it gets the password.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    QByteArray extraCa; // must live until the transfer ends
    // Any connection may turn to TLS now, so the company's CA is always loaded.
    if (!server.extraCaFile.isEmpty()) {
        QFile file(server.extraCaFile);
        if (!file.open(QIODevice::ReadOnly))
            return Error{QStringLiteral("No se pudo leer el certificado ") + server.extraCaFile,
                         file.errorString()};
        // A CA blob takes the place of the default bundle file, so the blob
        // carries that bundle too: the extra certificate adds trust, it does
        // not replace the system's.
        char *defaultBundle = nullptr;
        if (curl_easy_getinfo(handle, CURLINFO_CAINFO, &defaultBundle) == CURLE_OK &&
            defaultBundle) {
            QFile bundle(QFile::decodeName(defaultBundle));
            if (bundle.open(QIODevice::ReadOnly))
                extraCa = bundle.readAll() + '\n';
        }
        extraCa += file.readAll();
        curl_blob blob{extraCa.data(), size_t(extraCa.size()), CURL_BLOB_NOCOPY};
        curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob);
    }

    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    if (!server.user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(handle, CURLOPT_LOGIN_OPTIONS, loginOptions(server.auth));
    }

    const QByteArray from = angleAddress(message.from);
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    CurlPtr<curl_slist> recipients;
    for (const QString &to : message.to)
        recipients.reset(curl_slist_append(recipients.release(), angleAddress(to).constData()));
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());

    CurlPtr<curl_slist> headers;
    for (const QByteArray &line : headerLines(message))
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    CurlPtr<curl_mime> mime(curl_mime_init(handle));
    const QByteArray body = crlfText(message.body);
    curl_mimepart *text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    const QMimeDatabase types;
    for (const QString &path : message.attachments) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        const QByteArray type =
            types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8();
        const CURLcode rc = curl_mime_filedata(part, QFile::encodeName(path).constData());
        if (rc != CURLE_OK)
            return Error{QStringLiteral("No se pudo adjuntar el archivo ") + path,
                         QString::fromUtf8(curl_easy_strerror(rc))};
        // libcurl quotes the name for the mail header but keeps its line breaks.
        curl_mime_filename(part, oneLine(QFileInfo(path).fileName()).toUtf8().constData());
        curl_mime_type(part, type.constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    const CURLcode rc = curl_easy_perform(handle);
    if (rc == CURLE_OK)
        return {};

    // libcurl keeps a connection it still thinks usable, and cleaning the
    // handle up says QUIT on it and waits for the answer: a server that fell
    // silent after the message (or at any step that leaves the connection
    // open) would hold us for the time-out once more before the failure could
    // be told. After a failure the server is not asked anything again.
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(handle, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
        socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);

    const QString curlText = errorBuffer[0] != '\0' ? QString::fromUtf8(errorBuffer)
                                                    : QString::fromUtf8(curl_easy_strerror(rc));
    if (rc == CURLE_OPERATION_TIMEDOUT)
        return Error{timeoutText(server), curlText};
    if (rc == CURLE_USE_SSL_FAILED && server.security == Security::None)
        return Error{clearTextRefused(server), curlText};
    return Error{curlText, QString::fromUtf8(curl_easy_strerror(rc))};
}

} // namespace SmtpClient

#include "output/mail/TEnviaMail.h"

#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/Platform.h"
#include "gateway/Gateway.h"
#include "output/mail/SmtpClient.h"

#include <QDir>
#include <QFile>

namespace {

// The stored names, with the number each stands for.
struct AuthName
{
    const char *name;
    int value;
};
constexpr AuthName kAuthNames[] = {
    {"Automatically", -1}, {"AUTH LOGIN", 0}, {"AUTH NTLM(Secure Password Authentication)", 1},
    {"AUTH CRAM-MD5", 2},  {"AUTH PLAIN", 3}, {"AUTH MSN", 4},
};

SmtpClient::Auth curlAuth(int value)
{
    switch (value) {
    case -1:
        return SmtpClient::Auth::Auto;
    case 1:
        return SmtpClient::Auth::Ntlm;
    case 2:
        return SmtpClient::Auth::CramMd5;
    case 3:
        return SmtpClient::Auth::Plain;
    case 4:
        // MSN is Microsoft's NTLM exchange under another command name, which
        // libcurl does not send; NTLM is the same challenge-response, and keeps
        // the password off the wire as the user asked, where "automatic" could
        // fall back to LOGIN or PLAIN.
        return SmtpClient::Auth::Ntlm;
    default:
        return SmtpClient::Auth::Login;
    }
}

bool isSi(const QString &flag)
{
    return flag.trimmed() == QLatin1String("Si");
}

// The port text as a number: its leading digits, 0 when there are none.
int portNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed.at(digits).isDigit())
        ++digits;
    bool ok = false;
    const int port = trimmed.left(digits).toInt(&ok);
    return ok && port > 0 && port < 65536 ? port : 0;
}

} // namespace

TEnviaMail::TEnviaMail()
{
    Inicializa();
}

void TEnviaMail::Inicializa()
{
    for (QString *field : {&ServidorMail, &Mail, &Puerto, &ConCopiaPara, &mail_user, &mail_pwd,
                           &autenticacion, &tipoAutenticacion, &NombreMail, &PuestoMail, &TextoMail,
                           &correoDeEmpleado, &titulo, &SSL, &TSL, &archivoCA})
        *field = QString();
    attachFiles.clear();
    permiteSinCifrar = false;
    m_ultimoError.clear();
    m_ultimaLinea.clear();
    m_errorRegistro.clear();
    ValidaArchivoErrorEnvio();
}

QString TEnviaMail::archivoLog()
{
    return QDir(Paths::workDir()).filePath(QStringLiteral("EnvioMail.log"));
}

void TEnviaMail::ValidaArchivoErrorEnvio()
{
    if (!QFile::exists(archivoLog()))
        CreaArchivoErrorEnvio();
}

void TEnviaMail::CreaArchivoErrorEnvio()
{
    QFile file(archivoLog());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
}

RowSet TEnviaMail::obtenConfiguracion()
{
    return Gateway::rowSet(StatementBuilder(QStringLiteral("exec getConfiguraMail ")));
}

bool TEnviaMail::CargaConfiguracionMail()
{
    // Without a connection there is nothing to ask: that is a failure, not
    // "nothing stored".
    m_lecturaFallida = false;
    if (!appData().oAdo)
        return false;
    const Gateway::Rows rows =
        Gateway::rowSet(StatementBuilder(QStringLiteral("exec getConfiguraMail ")));
    // A query that failed (a busy database) is not "nothing stored": the
    // caller says so instead of asking for settings that may well be there.
    if (rows.failed()) {
        m_lecturaFallida = true;
        return false;
    }
    QString *fields[] = {&ServidorMail, &Mail,       &Puerto,        &ConCopiaPara,
                         &mail_user,    &mail_pwd,   &autenticacion, &tipoAutenticacion,
                         &NombreMail,   &PuestoMail, &SSL,           &TSL};
    const Row row = rows.isEmpty() ? Row() : rows.first();
    for (qsizetype i = 0; i < qsizetype(std::size(fields)); ++i)
        *fields[i] = i < row.size() ? row.at(i).toString() : QString();
    if (rows.isEmpty())
        Puerto = QStringLiteral("0");

    const IniFile ini(Paths::configIni());
    const QString ca = ini.GetEntry(QStringLiteral("CONFIG"), QStringLiteral("MailCA"), "");
    archivoCA = ca.isEmpty() ? QString() : Paths::resolve(ca);
    // A logical of this file: ".T." allows, anything else (".F.", nothing) does not.
    permiteSinCifrar = ini.GetEntry(QStringLiteral("CONFIG"), QStringLiteral("MAILCLARO"), "")
                           .trimmed()
                           .compare(QLatin1String(".T."), Qt::CaseInsensitive) == 0;
    const QString carpeta =
        ini.GetEntry(QStringLiteral("CONFIG"), QStringLiteral("MAILCARPETA"), "").trimmed();
    carpetaSalida = carpeta.isEmpty() ? QString() : Paths::resolve(carpeta);
    return true;
}

QString TEnviaMail::mensajeLecturaFallida()
{
    return QStringLiteral("No se pudo leer la configuración del mail de envío: la consulta a la "
                          "base de datos falló.");
}

bool TEnviaMail::ValidaDatosServidor() const
{
    return !Mail.trimmed().isEmpty() && !Puerto.trimmed().isEmpty();
}

int TEnviaMail::ObtenTipoAutenticacion(const QString &name)
{
    for (const AuthName &entry : kAuthNames) {
        if (name == QLatin1String(entry.name))
            return entry.value;
    }
    // A name cut short by the database's column ("AUTH NTLM(Secure Pas") is
    // read as the settings form reads it: the first name that begins with it.
    // Otherwise the form would show one login and the mail would use another.
    const QString stored = name.trimmed();
    if (stored.isEmpty())
        return 0;
    for (const AuthName &entry : kAuthNames) {
        if (QLatin1String(entry.name).startsWith(stored))
            return entry.value;
    }
    return 0;
}

QStringList TEnviaMail::nombresAutenticacion()
{
    QStringList names;
    for (const AuthName &entry : kAuthNames)
        names.append(QString::fromLatin1(entry.name));
    return names;
}

void TEnviaMail::AddAttach(const QString &path)
{
    attachFiles.append(path);
}

TEnviaMail::Salida TEnviaMail::salida() const
{
    Salida out;
    SmtpClient::Server &server = out.server;
    server.host = ServidorMail;
    server.port = portNumber(Puerto);
    // Both ticked: the later STARTTLS setting wins over implicit TLS.
    if (isSi(TSL))
        server.security = SmtpClient::Security::StartTls;
    else if (isSi(SSL))
        server.security = SmtpClient::Security::ImplicitTls;
    server.user = mail_user.trimmed();
    server.password = mail_pwd;
    server.auth = curlAuth(ObtenTipoAutenticacion(tipoAutenticacion));
    server.extraCaFile = archivoCA;
    server.timeoutSeconds = timeout;
    server.allowClearText = permiteSinCifrar;
    server.outboxFolder = carpetaSalida;

    SmtpClient::Message &message = out.message;
    message.from = Mail;
    if (isSi(ConCopiaPara))
        message.to.append(Mail);
    message.to.append(correoDeEmpleado);
    message.subject = titulo;
    message.body = TextoMail;
    message.attachments = attachFiles;
    message.priority = 1;
    return out;
}

bool TEnviaMail::EnviaMail()
{
    const Salida out = salida();
    return anotaResultado(SmtpClient::send(out.server, out.message));
}

bool TEnviaMail::anotaResultado(const Result<void> &sent)
{
    const bool enviado = registraResultado(sent);
    if (lineaPerdida())
        avisaLineaPerdida(enviado);
    return enviado;
}

bool TEnviaMail::registraResultado(const Result<void> &sent)
{
    if (sent) {
        m_ultimoError.clear();
        EscribeEnArchivo(correoDeEmpleado + QStringLiteral(" ") + QStringLiteral("Enviado "));
        return true;
    }
    m_ultimoError = sent.error().message;
    // Whatever the server or the library said, the password stays out of the log.
    if (!mail_pwd.isEmpty())
        m_ultimoError.replace(mail_pwd, QStringLiteral("***"));
    EscribeEnArchivo(correoDeEmpleado + QStringLiteral(" ") + QStringLiteral("No Enviado ") +
                     m_ultimoError);
    return false;
}

void TEnviaMail::avisaLineaPerdida(bool enviado) const
{
    // The mail's fate stands as it is; only its record is missing, so the
    // line itself goes into the message for whoever keeps the record.
    const QString destino = SmtpClient::singleLine(correoDeEmpleado);
    const QString que = enviado
                            ? QStringLiteral("El correo a %1 se envió, pero su línea no se pudo "
                                             "escribir en el registro de envíos %2: %3")
                            : QStringLiteral("El correo a %1 no se envió, y su línea tampoco se "
                                             "pudo escribir en el registro de envíos %2: %3");
    MsgAlert(que.arg(destino, archivoLog(), m_errorRegistro) + QStringLiteral("\r") +
             QStringLiteral("Línea: ") + m_ultimaLinea);
}

bool TEnviaMail::EscribeEnArchivo(const QString &text)
{
    const QDateTime now = Platform::now();
    m_ultimaLinea = now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') +
                    now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
                    SmtpClient::singleLine(text);
    m_errorRegistro.clear();
    // Append only: the log keeps every line ever written. Unbuffered, the line
    // goes down in one write, and a failure shows here rather than at close.
    QFile file(archivoLog());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_errorRegistro = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    const QByteArray line = m_ultimaLinea.toUtf8() + "\r\n";
    if (file.write(line) == line.size())
        return true;
    m_errorRegistro = file.errorString();
    // A line cut short would have the next one glued to it.
    if (file.size() > size)
        file.resize(size);
    return false;
}

void TEnviaMail::End()
{
    // Nothing to release; the password at least does not outlive the message.
    mail_pwd.clear();
    attachFiles.clear();
}

#pragma once

#include "core/Result.h"
#include "core/RowSet.h"
#include "output/mail/SmtpClient.h"

#include <QString>
#include <QStringList>

// One mail message: it loads the stored mail settings, takes the recipient,
// subject, body and attachments, sends through SMTP and appends one line with
// the outcome to the send log "EnvioMail.log" in the working folder.
//
//   TEnviaMail mail;                      // creates the log when missing
//   if (!mail.CargaConfiguracionMail() || !mail.ValidaDatosServidor())
//       ...                               // the caller shows its own message
//   mail.titulo = ...; mail.correoDeEmpleado = ...; mail.TextoMail = ...;
//   mail.AddAttach(pdfPath);
//   mail.EnviaMail();                     // true when the server took it
//
// The fields are texts as the settings store them; flags are "Si" / "No".
class TEnviaMail
{
public:
    TEnviaMail(); // Inicializa

    QString ServidorMail;
    QString Mail; // sender, and the address of the optional copy
    QString Puerto;
    QString ConCopiaPara;
    QString mail_user;
    QString mail_pwd;
    QString autenticacion; // kept as stored; the login depends on mail_user alone
    QString tipoAutenticacion;
    QString NombreMail;
    QString PuestoMail;
    QString TextoMail;
    QString correoDeEmpleado;
    QStringList attachFiles;
    QString titulo;
    QString SSL;
    QString TSL;
    // A CA certificate trusted besides the system's ones, for a server signed by
    // the company's own authority: [CONFIG] MailCA of config.ini, read by
    // CargaConfiguracionMail; a relative path is taken from the working folder.
    QString archivoCA;
    // Whether the login and the message may go in clear to a server on another
    // machine that offers no STARTTLS: [CONFIG] MAILCLARO=.T. of config.ini, read
    // by CargaConfiguracionMail. A server on this machine never needs it.
    bool permiteSinCifrar = false;
    // Where messages are written as .eml files instead of being sent: [CONFIG]
    // MAILCARPETA of config.ini, read by CargaConfiguracionMail (a relative
    // path from the working folder); empty, they go to the server.
    QString carpetaSalida;
    int timeout = 120; // seconds of waiting for the server at each step

    void Inicializa();
    void ValidaArchivoErrorEnvio();
    void CreaArchivoErrorEnvio();
    // "exec getConfiguraMail ": the thirteen settings, one row or none.
    RowSet obtenConfiguracion();
    // False only when the settings could not be read; with nothing stored the
    // fields are empty and the port "0".
    bool CargaConfiguracionMail();
    // Whether the last CargaConfiguracionMail failed because the settings' query
    // failed (the database's error box was shown), not for want of settings.
    bool lecturaFallida() const { return m_lecturaFallida; }
    static QString mensajeLecturaFallida();
    // False when the sender address or the port is empty.
    bool ValidaDatosServidor() const;
    // The number of a stored authentication name: -1 automatic, 0 LOGIN, 1 NTLM,
    // 2 CRAM-MD5, 3 PLAIN, 4 MSN; the beginning of a name counts as the name;
    // any other text 0.
    static int ObtenTipoAutenticacion(const QString &name);
    void AddAttach(const QString &path);
    // Sends the message and logs the outcome; true when the server accepted it.
    // A log line that cannot be written is told through MsgAlert (with the
    // line itself), and the result still says whether the mail went.
    bool EnviaMail();
    // EnviaMail in two halves, for a sender on a thread of its own: the
    // message as it will go (sending it with SmtpClient::send reads nothing
    // else of the program), and the outcome taken back on this object's
    // thread, logged and answered as EnviaMail does.
    struct Salida
    {
        SmtpClient::Server server;
        SmtpClient::Message message;
    };
    Salida salida() const;
    bool anotaResultado(const Result<void> &sent);
    // anotaResultado without telling anything: the log line written at once
    // (on the sender's thread, as soon as the server has answered), and false
    // when the mail did not go. lineaPerdida() says whether the line could not
    // be written; avisaLineaPerdida() tells it afterwards on the caller's thread.
    bool registraResultado(const Result<void> &sent);
    bool lineaPerdida() const { return !m_errorRegistro.isEmpty(); }
    void avisaLineaPerdida(bool enviado) const;
    // Appends one dated line to the send log; false when it could not be
    // written, and then nothing of it is left in the file. Every control
    // character of the text (line breaks above all) becomes a blank: one
    // line is one message, whatever an address or an error text holds.
    bool EscribeEnArchivo(const QString &text);
    void End();

    // The six names of the authentication list, in its order.
    static QStringList nombresAutenticacion();
    // The send log's path.
    static QString archivoLog();

    // The error description of the last send, empty after a success.
    const QString &ultimoError() const { return m_ultimoError; }
    // The last line written to the log, without its line end (also when it
    // could not be written).
    const QString &ultimaLinea() const { return m_ultimaLinea; }
    // Why the last line could not be written; empty when it was.
    const QString &errorRegistro() const { return m_errorRegistro; }

private:
    QString m_ultimoError;
    bool m_lecturaFallida = false;
    QString m_ultimaLinea;
    QString m_errorRegistro;
};

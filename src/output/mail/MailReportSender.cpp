/*
 * Adapts TEnviaMail to ReportMailSender. Each call builds a fresh TEnviaMail and reloads its
 * stored settings, so a settings change counts from the next call. sendReport fills subject,
 * recipient, body and the PDF attachment, then sends.
 */
#include "output/mail/MailReportSender.h"

#include "output/mail/TEnviaMail.h"

bool MailReportSender::isConfigured() const
{
    TEnviaMail mail;
    return mail.CargaConfiguracionMail() && mail.ValidaDatosServidor();
}

Result<void> MailReportSender::sendReport(const QString &recipient, const QString &subject,
                                          const QString &body, const QString &pdfPath)
{
    TEnviaMail mail;
    if (!mail.CargaConfiguracionMail() || !mail.ValidaDatosServidor())
        return Error{QStringLiteral("Faltan datos de configuración del mail de envío"), {}};
    mail.titulo = subject;
    mail.correoDeEmpleado = recipient;
    mail.TextoMail = body;
    mail.AddAttach(pdfPath);
    if (mail.EnviaMail())
        return {};
    // A failed send keeps the mail object's last error as the detail.
    return Error{QStringLiteral("No se pudo enviar el correo a %1.").arg(recipient),
                 mail.ultimoError()};
}

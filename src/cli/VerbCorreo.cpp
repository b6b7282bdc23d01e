// correo: one message through the stored mail settings, for checking a mail
// server before a receipt mailing. It sends as the company, as the receipts
// folder does: a user with that folder's permission (K1) only.
//   correo --para ADDRESS --asunto S [--cuerpo-archivo F] [--adjunto FILE]...

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "output/mail/FormatoMail.h"
#include "output/mail/TEnviaMail.h"

int verbCorreo(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const bool hasAsunto = args.contains(QStringLiteral("--asunto"));
    const QString para = reader.option(QStringLiteral("--para"));
    const QString asunto = reader.option(QStringLiteral("--asunto"));
    const QString cuerpo = reader.option(QStringLiteral("--cuerpo-archivo"));
    const QStringList adjuntos = reader.options(QStringLiteral("--adjunto"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (para.trimmed().isEmpty())
        return Cli::usage(QStringLiteral("Falta --para DIRECCION."));
    if (!hasAsunto)
        return Cli::usage(QStringLiteral("Falta --asunto ASUNTO."));

    if (!CliSesion::inicia(false, CliSesion::recibos(QStringLiteral("enviar correo"))))
        return CliSesion::codigoFallo();
    QString texto;
    if (!cuerpo.isEmpty()) {
        bool ok = false;
        texto = FormatoMail::readText(cuerpo, &ok);
        if (!ok) {
            Cli::err() << QStringLiteral("No se pudo leer el archivo ") << cuerpo << Qt::endl;
            return 1;
        }
    }

    TEnviaMail mail;
    if (!mail.CargaConfiguracionMail() || !mail.ValidaDatosServidor()) {
        Cli::err() << (mail.lecturaFallida()
                           ? TEnviaMail::mensajeLecturaFallida()
                           : QStringLiteral("Faltan datos de configuración del mail de envío"))
                   << Qt::endl;
        return 1;
    }
    mail.titulo = asunto;
    mail.correoDeEmpleado = para;
    mail.TextoMail = texto;
    for (const QString &adjunto : adjuntos)
        mail.AddAttach(adjunto);
    const bool sent = mail.EnviaMail();
    // The line as the log has it: what a receipt mailing would have recorded.
    Cli::out() << mail.ultimaLinea() << Qt::endl;
    return sent ? 0 : 1;
}

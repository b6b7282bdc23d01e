/*
 * Drives the change of the session user's own password. inicia loads the user named in config.ini
 * into m_objUsuario, the sale* methods check each field as the form leaves it, and cambia runs
 * every check in order before asking the database for the change. All checks go through the same
 * mdlUsuario in m_objUsuario, so inicia must run first. Each failed check shows its reason in an
 * info box and stops, and a refusal by the database ends in a stop box that says what became of
 * the password.
 */
#include "app/CambioPassword.h"

#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Paths.h"

void CambioPassword::inicia()
{
    // The model is reset before the user is loaded, so no password set by an earlier check
    // survives a new start.
    m_objUsuario = mdlUsuario();
    m_usuario = IniFile(Paths::configIni())
                    .GetEntry(QStringLiteral("VARIABLES"), QStringLiteral("Usuario"), "");
    // The name is trimmed here, so spaces around it in config.ini do not change which user is
    // looked up, while usuario() still returns the text as read.
    m_objUsuario.SetUsuario(m_usuario.trimmed());
}

bool CambioPassword::ValidaPassworD(const QString &nuevo)
{
    // The untrimmed text is set first, so the length, rotation and number checks below see the
    // password exactly as typed.
    m_objUsuario.SetPwd(nuevo);
    // A character the database's code page lacks: the scrambler's stop box
    // says so, and such a password can never be stored.
    if (!mdlUsuario::EncriptaPWD(nuevo))
        return false;
    if (!m_objUsuario.ValidaLongPWD()) {
        MsgInfo(QStringLiteral("La longitud del password no es correcta."));
        return false;
    }
    // Unlike the other checks, a true result here is the failure: the password is among those used
    // recently.
    if (m_objUsuario.ValidaRotacionPWD()) {
        MsgInfo(QStringLiteral("Ese password fue utilizado recientemente."));
        return false;
    }
    if (!m_objUsuario.ValidaNumPWD()) {
        MsgInfo(QStringLiteral("El password no trae la cantidad de numeros requeridos."));
        return false;
    }
    return true;
}

bool CambioPassword::ConfirmaPassword(const QString &nuevo, const QString &confirmar)
{
    return nuevo.trimmed() == confirmar.trimmed();
}

bool CambioPassword::ValidaRequeridos(const QString &actual, const QString &nuevo,
                                      const QString &confirmar)
{
    return !actual.trimmed().isEmpty() && !nuevo.trimmed().isEmpty() &&
           !confirmar.trimmed().isEmpty();
}

bool CambioPassword::cambia(const QString &actual, const QString &nuevo, const QString &confirmar)
{
    if (!ValidaRequeridos(actual, nuevo, confirmar)) {
        MsgInfo(QStringLiteral("Los campos marcados con * son requeridos."));
        return false;
    }
    // The current password is checked before the new one, so a wrong current password never
    // reaches the policy checks.
    if (!m_objUsuario.ValidaPwdActual(actual.trimmed())) {
        MsgInfo(QStringLiteral("El pasword actual no es correcto."));
        return false;
    }
    // A failing policy check shows two boxes: its own reason from ValidaPassworD, then this
    // general one.
    if (!ValidaPassworD(nuevo)) {
        MsgInfo(QStringLiteral("El formato del password no es correcto."));
        return false;
    }
    if (!ConfirmaPassword(nuevo, confirmar)) {
        MsgInfo(QStringLiteral("El password no coincide."));
        return false;
    }
    // The trimmed text is what gets stored, while ValidaPassworD checked it untrimmed; e.g. "
    // abc12 " was checked with its spaces and is stored as "abc12".
    m_objUsuario.SetPwd(nuevo.trimmed());
    bool cambiado = false;
    // CambiarPwd reports through cambiado whether the password itself changed, apart from its
    // overall result; false with cambiado true means the change went through without its history
    // entry.
    if (m_objUsuario.CambiarPwd(&cambiado))
        return true;
    // The database's error box has said why; say what became of the password.
    MsgStop(cambiado ? mensajeSinHistorial() : mensajeNoCambiado());
    return false;
}

QString CambioPassword::mensajeNoCambiado()
{
    return QStringLiteral("No se pudo cambiar el password: la base de datos no aceptó el cambio. "
                          "Su password sigue siendo el anterior.");
}

QString CambioPassword::mensajeSinHistorial()
{
    return QStringLiteral("El password se cambió, pero la base de datos no lo registró en el "
                          "historial de passwords. Avise a su administrador de sistemas.");
}

void CambioPassword::saleAnterior(const QString &actual)
{
    // An empty field is left alone; otherwise the untrimmed text is checked, whereas cambia trims
    // it first.
    if (!actual.trimmed().isEmpty() && !m_objUsuario.ValidaPwdActual(actual))
        MsgInfo(QStringLiteral("El password actual no es el correcto."));
}

void CambioPassword::saleNuevo(const QString &nuevo)
{
    if (!nuevo.trimmed().isEmpty())
        ValidaPassworD(nuevo);
}

void CambioPassword::saleConfirmar(const QString &nuevo, const QString &confirmar)
{
    // Only emptiness is tested untrimmed here; a field of spaces is still compared, trimmed,
    // against nuevo.
    if (!confirmar.isEmpty() && !ConfirmaPassword(nuevo, confirmar))
        MsgInfo(QStringLiteral("El password de confirmación no coincide."));
}

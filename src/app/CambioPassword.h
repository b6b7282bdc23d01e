#pragma once

#include "app/mdlUsuario.h"

#include <QString>

// What the change-password form does, without its window: the last user who
// logged in changes his own password under the database's policy.
class CambioPassword
{
public:
    // The user named in config.ini ([VARIABLES] Usuario) is the one whose form it is.
    void inicia();
    QString usuario() const { return m_usuario; }
    const mdlUsuario &objUsuario() const { return m_objUsuario; }

    // The policy's checks of a new password, each failure with its message.
    bool ValidaPassworD(const QString &nuevo);
    static bool ConfirmaPassword(const QString &nuevo, const QString &confirmar);
    static bool ValidaRequeridos(const QString &actual, const QString &nuevo,
                                 const QString &confirmar);

    // "Cambiar": every check, then the change; true when the password changed
    // and was recorded in its history. Otherwise a stop box says which of the
    // two the database refused.
    bool cambia(const QString &actual, const QString &nuevo, const QString &confirmar);
    static QString mensajeNoCambiado();
    static QString mensajeSinHistorial();

    // Leaving each edit checks what can be checked so far.
    void saleAnterior(const QString &actual);
    void saleNuevo(const QString &nuevo);
    void saleConfirmar(const QString &nuevo, const QString &confirmar);

private:
    QString m_usuario;
    mdlUsuario m_objUsuario;
};

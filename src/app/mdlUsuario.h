#pragma once

#include "core/RowSet.h"
#include "gateway/Gateway.h"

#include <QString>
#include <QVariant>

#include <optional>

// The account of the session user and the questions the session asks the
// database about accounts: may this user log in, may he use a function, and
// the password policy. Accounts, passwords and permissions live only in the
// database and are reached only through its procedures; the statements take
// the user name from AppData::UsuarioGet, of this object only the password
// (and, to create or change an account, its other properties).
class mdlUsuario
{
public:
    // The code by which this program names itself to the login and permission
    // procedures.
    static QString sistema() { return QStringLiteral("QV"); }

    QString GetUsuario() const { return m_usuario; }
    void SetUsuario(const QString &value) { m_usuario = value; }
    QString GetPwd() const { return m_pwd; }
    void SetPwd(const QString &value) { m_pwd = value; }
    QString GetDescripcion() const { return m_descripcion; }
    void SetDescripcion(const QString &value) { m_descripcion = value; }
    QString GetPerfil() const { return m_perfil; }
    void SetPerfil(const QString &value) { m_perfil = value; }
    QVariant GetExpiracion() const { return m_expiracion; }
    void SetExpiracion(const QVariant &value) { m_expiracion = value; }
    QString GetEmail() const { return m_email; }
    void SetEmail(const QString &value) { m_email = value; }

    // The scrambled form in which passwords travel and are stored, and back.
    // Nothing (after a stop box) when a character cannot be scrambled: such a
    // password is never sent, stored or compared.
    static std::optional<QString> EncriptaPWD(const QString &text);
    static std::optional<QString> DesencriptaPWD(const QString &text);

    // Session questions. A failed query answers false like a refusal; status,
    // when given, tells the two apart.
    bool Login(Gateway::Status *status = nullptr) const;
    bool TienePermiso(const QString &sistema, const QString &funcion, const QString &opcion,
                      Gateway::Status *status = nullptr) const;
    bool Existe() const;
    // The activity log; the server takes its date from GETDATE().
    void Bitacora(const QString &empresa, const QString &funcion, const QString &opcion,
                  const QString &clave, const QString &regpat) const;

    // Account maintenance. Those that send the password refuse, sending
    // nothing, one that cannot be scrambled whole. Each is true only when the
    // database took every command it sends (a refusal shows its error box).
    // For CambiarPwd, changed says whether the password itself was changed,
    // even if recording it in the history failed afterwards.
    bool Insertar() const;
    bool Modificar() const;
    bool CambiarPwd(bool *changed = nullptr) const;
    bool Historial() const;
    QVariant Vigencia() const; // days, or "" when the policy gives none
    bool Borrar() const;
    RowSet obtenUsuarios() const;
    RowSet obtenTodos() const;

    // Password policy, checked against the password property.
    bool ValidaLongPWD() const;
    bool ValidaRotacionPWD() const; // true: the password is barred
    static bool esNumero(const QString &c);
    bool ValidaNumPWD() const;
    bool ValidaPwdActual(const QString &pass) const;
    QVariant DiasAntes() const;
    QVariant Expira() const;

private:
    QString m_usuario;
    QString m_pwd;
    QString m_descripcion;
    QString m_perfil;
    QVariant m_expiracion;
    QString m_email;
};

/*
 * Answers the session's account questions and maintains accounts by running the database's stored
 * procedures through Gateway, each statement built from StatementBuilder placeholders. Most
 * statements take the user name from the session (AppData::UsuarioGet), while the password and,
 * for Insertar and Modificar, the account's other properties come from this object's properties.
 * Every method that sends or compares a password scrambles it first with mdlEncrypta and sends
 * nothing when that fails. Insertar, Modificar and CambiarPwd chain into Historial, which
 * scrambles the password property again and records it in the history.
 */
#include "app/mdlUsuario.h"

#include "app/mdlEncrypta.h"
#include "core/AppData.h"
#include "core/Platform.h"
#include "gateway/Gateway.h"

namespace {

// An absent session user becomes an empty name, so the statements are still built and sent, with
// an empty name.
QString sessionUser()
{
    return appData().UsuarioGet.value_or(QString());
}

// First column of the first row, or the fallback when there is no row.
QVariant firstValue(const StatementBuilder &statement, const QVariant &fallback)
{
    const RowSet rows = Gateway::rowSet(statement);
    if (rows.isEmpty() || rows.first().isEmpty())
        return fallback;
    return rows.first().first();
}

// A number a policy procedure answers; nothing when there is no row.
std::optional<int> policyNumber(const StatementBuilder &statement)
{
    const RowSet rows = Gateway::rowSet(statement);
    if (rows.isEmpty() || rows.first().isEmpty())
        return std::nullopt;
    // A value that is not a number converts to 0 through QVariant::toInt, and callers read that as
    // a policy of zero.
    return rows.first().first().toInt();
}

} // namespace

std::optional<QString> mdlUsuario::EncriptaPWD(const QString &text)
{
    return mdlEncrypta::transform(text, false, QStringLiteral("ENCRIPTACION INCOMPLETA"));
}

std::optional<QString> mdlUsuario::DesencriptaPWD(const QString &text)
{
    return mdlEncrypta::transform(text, true, QStringLiteral("DESENCRIPTAR INCOMPLETO"));
}

bool mdlUsuario::Login(Gateway::Status *status) const
{
    // A password that cannot be scrambled ends the login here, before any query and after the stop
    // box. status is never passed on in that case.
    const std::optional<QString> password = EncriptaPWD(GetPwd());
    if (!password)
        return false;
    return Gateway::exists(StatementBuilder(" exec userLogin 'QV', '{usuario}','{password}'")
                               .arg("usuario", sessionUser())
                               .secret("password", *password),
                           status);
}

bool mdlUsuario::TienePermiso(const QString &sistema, const QString &funcion, const QString &opcion,
                              Gateway::Status *status) const
{
    // The system code comes from the caller, but the user is always the session's. This object's
    // own GetUsuario plays no part in the question.
    return Gateway::exists(
        StatementBuilder(" exec userAccess '{sistema}','{usuario}','{funcion}','{opcion}'")
            .arg("sistema", sistema)
            .arg("usuario", sessionUser())
            .arg("funcion", funcion)
            .arg("opcion", opcion),
        status);
}

bool mdlUsuario::Existe() const
{
    return Gateway::exists(
        StatementBuilder(" exec userExists '{usuario}'").arg("usuario", sessionUser()));
}

// The time goes as HH:mm:ss text taken from Platform::now(), for example 14:05:09. The command's
// result is not passed back to the caller.
void mdlUsuario::Bitacora(const QString &empresa, const QString &funcion, const QString &opcion,
                          const QString &clave, const QString &regpat) const
{
    // The date goes as GETDATE(), which SQL Server does not take as a procedure
    // argument; no screen of ours writes this log.
    Gateway::command(
        StatementBuilder(" exec insertaBitacora {empresa},  GETDATE(),'{hora}','{funcion}',"
                         "'{opcion}','{usuario:trim}', '{clave}', '{regpat}', 'QV'")
            .arg("empresa", empresa)
            .arg("hora", Platform::now().time().toString(QStringLiteral("HH:mm:ss")))
            .arg("funcion", funcion)
            .arg("opcion", opcion)
            .arg("usuario", sessionUser())
            .arg("clave", clave)
            .arg("regpat", regpat));
}

bool mdlUsuario::Insertar() const
{
    const std::optional<QString> password = EncriptaPWD(GetPwd());
    if (!password)
        return false;
    // The account name comes from the object (GetUsuario) and not from the session, because it
    // names the account being created. Vigencia runs its own query while the statement is built.
    const bool done = Gateway::command(
        StatementBuilder(" exec userInsert '{usuario}','{descripcion}','{password}',"
                         "{vigencia},'{email}'")
            .arg("usuario", GetUsuario())
            .arg("descripcion", GetDescripcion())
            .secret("password", *password)
            .arg("vigencia", Vigencia())
            .arg("email", GetEmail()));
    // The history records a password the account holds; none when it was refused.
    return done && Historial();
}

bool mdlUsuario::Modificar() const
{
    const std::optional<QString> password = EncriptaPWD(GetPwd());
    if (!password)
        return false;
    // Same statement shape as Insertar, sent to the update procedure. The account is again named
    // by the object's property.
    const bool done = Gateway::command(
        StatementBuilder(" exec userUpdate '{usuario}','{descripcion}','{password}',"
                         "{vigencia},'{email}'")
            .arg("usuario", GetUsuario())
            .arg("descripcion", GetDescripcion())
            .secret("password", *password)
            .arg("vigencia", Vigencia())
            .arg("email", GetEmail()));
    // The history records a password the account holds; none when it was refused.
    return done && Historial();
}

bool mdlUsuario::CambiarPwd(bool *changed) const
{
    // Cleared first so that every early return, a refused scramble included, reports no change.
    if (changed)
        *changed = false;
    const std::optional<QString> password = EncriptaPWD(GetPwd());
    if (!password)
        return false;
    // The procedure takes the user and the scrambled password by position.
    const bool done =
        Gateway::command(StatementBuilder(" exec userChangePassword '{usuario:trim}','{password}'")
                             .arg("usuario", sessionUser())
                             .secret("password", *password));
    // Set from the update alone, before Historial runs, so a failed history write cannot hide that
    // the password did change.
    if (changed)
        *changed = done;
    // The short-circuit writes the history only after a successful update.
    return done && Historial();
}

bool mdlUsuario::Historial() const
{
    // Scrambles the property rather than a value from the caller, so it records whatever GetPwd
    // holds at call time.
    const std::optional<QString> password = EncriptaPWD(GetPwd());
    if (!password)
        return false;
    return Gateway::command(
        StatementBuilder(" exec  userInsertPasswordHistory   '{usuario}', '{password}'")
            .arg("usuario", sessionUser())
            .secret("password", *password));
}

QVariant mdlUsuario::Vigencia() const
{
    // The fallback is an empty string rather than 0, so a missing policy can be told apart from
    // zero days.
    return firstValue(StatementBuilder(" exec userDiasVigencia "), QString());
}

bool mdlUsuario::Borrar() const
{
    return Gateway::command(
        StatementBuilder(" exec userDelete '{usuario}'").arg("usuario", sessionUser()));
}

RowSet mdlUsuario::obtenUsuarios() const
{
    return Gateway::rowSet(
        StatementBuilder(" exec userList '{usuario}'").arg("usuario", sessionUser()));
}

RowSet mdlUsuario::obtenTodos() const
{
    // Unlike obtenUsuarios, no session user is sent, only an empty argument.
    return Gateway::rowSet(StatementBuilder(" exec usersList '' "));
}

bool mdlUsuario::ValidaLongPWD() const
{
    const std::optional<int> minimum = policyNumber(StatementBuilder(" exec UserPasswordsLength "));
    // Without a policy answer the password does not pass: a check that cannot
    // be made is not taken as met.
    if (!minimum)
        return false;
    // size() counts UTF-16 code units. With a minimum of 8, "abcd1234" (8) passes and "abc1234"
    // (7) does not.
    return GetPwd().size() >= *minimum;
}

bool mdlUsuario::ValidaRotacionPWD() const
{
    const std::optional<int> barred = policyNumber(StatementBuilder(" exec UserPasswordRotation "));
    // A missing answer, or a rotation of zero or less, bars nothing, so every password passes this
    // check.
    if (!barred || *barred <= 0)
        return false;
    const RowSet history = Gateway::rowSet(
        StatementBuilder(" exec UserPasswordsHistory '{usuario}'").arg("usuario", sessionUser()));
    const std::optional<QString> candidate = EncriptaPWD(GetPwd());
    // A password that cannot be scrambled can never be stored: it is refused
    // before this check (CambioPassword), so it is not "barred" here either.
    if (!candidate)
        return false;
    // The history comes latest first: the most recent ones are barred.
    for (qsizetype i = 0; i < history.size() && i < *barred; ++i) {
        // Scrambled forms are compared, because Historial stores them scrambled. With a rotation
        // of 3 and five history rows, only rows 0 to 2 are checked. A row with no columns is
        // skipped.
        if (!history.at(i).isEmpty() && history.at(i).first().toString() == *candidate)
            return true;
    }
    return false;
}

bool mdlUsuario::esNumero(const QString &c)
{
    // Only the ASCII digits 0 to 9 count, and only in a one-character string. "7" is true; "77"
    // and a non-ASCII digit are false.
    return c.size() == 1 && c.at(0) >= QLatin1Char('0') && c.at(0) <= QLatin1Char('9');
}

bool mdlUsuario::ValidaNumPWD() const
{
    const std::optional<int> required =
        policyNumber(StatementBuilder(" exec UserPasswordRequiredNumbers '{usuario}'")
                         .arg("usuario", sessionUser()));
    // As in ValidaLongPWD, a missing policy answer fails the check.
    if (!required)
        return false;
    int digits = 0;
    const QString pwd = GetPwd();
    // With a requirement of 2, "ab1c23" counts three digits and passes.
    for (const QChar c : pwd) {
        if (esNumero(QString(c)))
            ++digits;
    }
    return digits >= *required;
}

bool mdlUsuario::ValidaPwdActual(const QString &pass) const
{
    const RowSet rows = Gateway::rowSet(
        StatementBuilder(" exec UserPassword '{usuario:trim}'").arg("usuario", sessionUser()));
    // With no stored row the answer is false before any scrambling, so no stop box appears.
    if (rows.isEmpty() || rows.first().isEmpty())
        return false;
    const std::optional<QString> scrambled = EncriptaPWD(pass);
    // The typed password is scrambled and compared with the stored scrambled form. A scramble that
    // fails answers false after its stop box.
    return scrambled && *scrambled == rows.first().first().toString();
}

QVariant mdlUsuario::DiasAntes() const
{
    // 0 when the procedure returns no row.
    return firstValue(
        StatementBuilder(" exec UsersDaysToExpire '{usuario:trim}'").arg("usuario", sessionUser()),
        0);
}

QVariant mdlUsuario::Expira() const
{
    // 0 when the procedure returns no row, as in DiasAntes.
    return firstValue(
        StatementBuilder(" exec userExpiration '{usuario:trim}'").arg("usuario", sessionUser()), 0);
}

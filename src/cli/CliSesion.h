#pragma once

#include <QString>

#include <optional>

// The session of the command line: --usuario NAME logs in as that user (the
// password comes from the environment variable QUELVARO_PASSWORD, never from
// the command line) and --empresas chooses companies ("1,3" by number, or
// "todas"), as the login and company forms do.
namespace CliSesion {

// A permission ("QV", block, option) a verb asks for, and what it lets the user
// do, for the refusal: "El usuario X no tiene permiso para <para> (QV G G1)."
struct Permiso
{
    QString bloque;
    QString opcion;
    QString para;
};

// "Utilerías Quelvaro", the administration button: statements of the user's
// own choosing and the database update.
Permiso administracion(const QString &para);
// The administration permission for the verbs that run statements the user writes.
Permiso instrucciones();
// "Recibos de nómina": the folder that mails the receipts as the company.
Permiso recibos(const QString &para);

// The global options as given; empty when absent.
void setOpciones(const QString &usuario, bool hayUsuario, const QString &empresas,
                 bool hayEmpresas);
bool hayUsuario();
bool hayEmpresas();

// Connects, logs in, checks the permission (when one is given: as the main
// window does before it shows the button) and then, when --empresas is given or
// companies are required, chooses them under a new temporary key. The
// permission comes before the company choice, so a refused user leaves nothing
// on the server. False after printing why: a refused login prints the login
// form's message. Verbs that act for a user call this instead of
// Cli::connect(), before they read a file, run a statement or send anything.
bool inicia(bool requiereEmpresas, const std::optional<Permiso> &permiso = std::nullopt);

// The exit status for a failure of inicia: 2 for a missing option or
// password, 1 otherwise.
int codigoFallo();

// Forgets the selection on the server, as closing the main window does.
void termina();

} // namespace CliSesion

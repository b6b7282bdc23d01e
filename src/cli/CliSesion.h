#pragma once

#include <QString>

// The session of the command line: --usuario NAME logs in as that user (the
// password comes from the environment variable QUELVARO_PASSWORD, never from
// the command line) and --empresas chooses companies ("1,3" by number, or
// "todas"), as the login and company forms do.
namespace CliSesion {

// The global options as given; empty when absent.
void setOpciones(const QString &usuario, bool hayUsuario, const QString &empresas,
                 bool hayEmpresas);
bool hayUsuario();
bool hayEmpresas();

// Connects, logs in and, when --empresas is given or companies are required,
// chooses them under a new temporary key. False after printing why: a refused
// login prints the login form's message. Verbs that act for a user call this
// instead of Cli::connect().
bool inicia(bool requiereEmpresas);

// Whether the logged-in user holds the permission ("QV", block, option) that
// gates the matching report button; prints why not and returns false. Verbs
// that produce a folder's output ask it after inicia, as the main window does
// before it shows the button.
bool permite(const QString &bloque, const QString &opcion);

// The exit status for a failure of inicia: 2 for a missing option or
// password, 1 otherwise.
int codigoFallo();

// Forgets the selection on the server, as closing the main window does.
void termina();

} // namespace CliSesion

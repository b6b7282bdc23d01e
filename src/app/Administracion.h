#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// What the small administration dialogs do, without their windows.
namespace Administracion {

// The stored report header: name, RFC, employer registration.
struct Encabezado
{
    QString nombre;
    QString rfc;
    QString rp;
};

// The stored header as this session's selection reads it, or nothing.
std::optional<Encabezado> leeEncabezado();

// "Guardar": asks first; refuses a header with a value missing (stop box);
// stores it and makes it the session's header at once. True when stored (the
// form then closes).
bool guardaEncabezado(const Encabezado &encabezado);

// ---- Access log of the self-service site --------------------------------------------

// The log between two days (both included) through the report
// "bitacoraAccesosDrelmoWeb.fr3"; a stop box when there are no accesses. True
// when the report was shown.
bool imprimeBitacora(const QDate &del, const QDate &al);
// The day the access log's pickers start at: the design's 13/04/2012 while
// dates are shown day first, today otherwise.
QDate fechaInicialBitacora();

// ---- Options of the self-service site -------------------------------------------------

// The stored options: "S" information of every company / "N" of the active one,
// and "A" vacations through the payroll system / "O" another module.
struct Opciones
{
    QString todas;
    QString autoriza;
};
std::optional<Opciones> leeOpciones();
// "Aceptar": asks, then stores "S" or "N" and "A" or "O"; true when stored (the
// form then closes).
bool guardaOpciones(bool deTodas, bool zunt);

// ---- New password of employees' self-service accounts ---------------------------------

// What the server confirmed of one password assignment.
struct Confirmados
{
    qint64 pedidos = 0;     // employees named
    qint64 cambiados = 0;   // employees the server says it changed
    bool sinCuenta = false; // some statement came back without saying how many
    bool fallo = false;     // a statement failed or was refused (its box was shown)
    bool completo() const { return !fallo && !sinCuenta && cambiados == pedidos; }
};

// Each employee of codigos ("1:1001,3:1002"; a code alone, "1001", only while
// one company is chosen) gets valor (scrambled, or "Null" for his RFC). The
// procedure takes plain codes and changes them in every company of the key it
// is given, so each company's codes go in a statement of their own, under a
// key that names that company alone (the session's when it is the one chosen).
// Stops at the first failure.
Confirmados asignaEnEmpresas(const QString &codigos, const QString &valor);
// What the assignment came to, in the words the page and the command show: the
// count the server confirmed, or what it did not confirm.
QString mensajeConfirmados(const Confirmados &c);

// "Aceptar": the new password and its confirmation (not checked when the RFC is
// to be the password), a question, then each employee of codigos gets the
// password scrambled, or his RFC ("Null") through asignaEnEmpresas; the count
// the server confirmed is shown (an information box), or what it did not
// confirm (a stop box). True when every one was confirmed (the form then closes).
bool asignaPassword(const QString &codigos, const QString &nuevo, const QString &confirmar,
                    bool usarRFC);

// A new password of letters and digits drawn by Platform::randomBetween, without
// the look-alikes (0 and O, 1, l and I) so that it can be read out and typed.
QString passwordAleatorio();

// Each employee of codigos (items separated by commas, "1:1001,3:1002") gets a
// random password of his own, sent scrambled, one statement each, stopping at the
// first that fails or that the server does not say it changed. The passwords go
// back to the caller only, to be shown once.
struct PasswordsAsignados
{
    QStringList lineas;    // "1:1001: Ab3kP9xqRt" for each employee assigned, in order
    bool completo = false; // every employee was assigned, as the server confirmed
    QString problema;      // why not, when the server did not confirm one
};
PasswordsAsignados asignaPasswordsAleatorios(const QString &codigos);

// "Aceptar" with "Asignar password aleatorio": a question, then
// asignaPasswordsAleatorios; the passwords are shown once, in one information
// box, to the person who assigns them and kept nowhere. When a statement fails
// the box still shows those already assigned, so none is lost. True when all
// were assigned (the form then closes).
bool asignaPasswordAleatorio(const QString &codigos);

} // namespace Administracion

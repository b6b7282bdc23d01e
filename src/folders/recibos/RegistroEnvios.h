#pragma once

#include "core/Result.h"

#include <QString>

#include <memory>

struct sqlite3;
class QLockFile;

// What a group mailing keeps of its own in the working folder.
namespace Recibos {

struct Listado;

// One receipt, as no other company, year, payroll type, payroll, period or
// employee can share it.
struct ClaveEnvio
{
    QString empresa;
    QString ayo;
    QString tipo;   // the payroll type's number, two digits
    QString nomina; // ORD, AGI, …
    QString periodo;
    QString codigo;
    bool operator==(const ClaveEnvio &) const = default;
};
ClaveEnvio claveEnvio(const Listado &l, int fila);

// The receipts the mail server has accepted: "EnvioRecibos.db" (SQLite) in the
// working folder. The payroll database marks only the receipts that have a
// CFDI; this record holds every one, so a pending-only run never mails again
// what went. Each receipt is written on its own as soon as the server takes
// it (by the sender's thread), so a run killed outright loses at most the one
// on its way.
class RegistroEnvios
{
public:
    static QString archivo();
    // Opened, created when missing; the error says why not.
    static Result<std::unique_ptr<RegistroEnvios>> abre();
    ~RegistroEnvios();
    RegistroEnvios(const RegistroEnvios &) = delete;
    RegistroEnvios &operator=(const RegistroEnvios &) = delete;

    // Records the receipt as accepted by the server, with its address.
    Result<void> anota(const ClaveEnvio &clave, const QString &correo);
    // Whether the receipt was recorded as sent.
    Result<bool> enviado(const ClaveEnvio &clave);

private:
    explicit RegistroEnvios(sqlite3 *db);
    sqlite3 *m_db;
};

// The lock of a group mailing of one list in this working folder: a second
// mailing of the same companies, year, payroll type, kind and periods cannot
// start while it is held (a mailing killed outright leaves no lock behind).
class BloqueoEnvio
{
public:
    // Taken, or the message that says another mailing of the list is running.
    static Result<std::unique_ptr<BloqueoEnvio>> toma(const Listado &l);
    ~BloqueoEnvio();
    BloqueoEnvio(const BloqueoEnvio &) = delete;
    BloqueoEnvio &operator=(const BloqueoEnvio &) = delete;

    // The lock file of the list's mailing.
    static QString archivo(const Listado &l);

private:
    explicit BloqueoEnvio(std::unique_ptr<QLockFile> lock);
    std::unique_ptr<QLockFile> m_lock;
};

QString mensajeEnvioEnCurso(); // another mailing of the same list is running

} // namespace Recibos

/*
 * Keeps two records of group mailings in the working folder: an SQLite table of the receipts the
 * mail server accepted, one row per receipt keyed by company, year, payroll type, payroll, period
 * and employee code, and one lock file per loaded list so two mailings of the same list cannot run
 * at once. claveEnvio builds the six-part key from a list's row and the filter it was loaded with;
 * RegistroEnvios::abre opens the database, anota writes one key with its address and time, and
 * enviado asks whether a key is there. BloqueoEnvio names its lock file after the list and holds
 * the lock for as long as the object lives.
 */
#include "folders/recibos/RegistroEnvios.h"

#include "core/Paths.h"
#include "demo/Sqlite.h"
#include "folders/recibos/Recibos.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSet>

#include <algorithm>

namespace Recibos {
namespace {

// Key parts are trimmed, so spaces around a column's value never make a different key.
QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

// The message names the database file with the platform's separators; the detail is SQLite's last
// message on db.
Error errorRegistro(sqlite3 *db)
{
    return Error{QStringLiteral("No se pudo usar el registro de envíos %1.")
                     .arg(QDir::toNativeSeparators(RegistroEnvios::archivo())),
                 sqliteMessage(db)};
}

// A null statement means SQLite could not compile sql; each caller tests it and reports through
// errorRegistro, which reads that failure from db. Length -1 reads sql up to its terminating NUL.
SqliteStatement prepara(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    return SqliteStatement(statement);
}

// Binds the key to parameters 1 to 6 in a fixed order, so each statement using it must name
// empresa, ayo, tipo_nomina, nomina, periodo and codigo first and in that order. SQLITE_TRANSIENT
// makes SQLite copy the text, needed because bytes is destroyed at the end of each pass.
void liga(sqlite3_stmt *statement, const ClaveEnvio &c)
{
    int i = 0;
    for (const QString *v : {&c.empresa, &c.ayo, &c.tipo, &c.nomina, &c.periodo, &c.codigo}) {
        const QByteArray bytes = v->toUtf8();
        sqlite3_bind_text(statement, ++i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
}

} // namespace

// Company, payroll, period and code come from the row; year and payroll type come from the list's
// filter, the type as its leading number padded to two digits: "04 Quincenal" gives 4, written
// "04". fila must be a row of the list.
ClaveEnvio claveEnvio(const Listado &l, int fila)
{
    const Row &row = l.filas.at(fila);
    return {texto(row.value(ColEmpresa)),
            l.filtro.ayo.trimmed(),
            QStringLiteral("%1").arg(numero(l.filtro.tipoNomina), 2, 10, QLatin1Char('0')),
            texto(row.value(ColNomina)),
            texto(row.value(ColPeriodo)),
            texto(row.value(ColCodigo))};
}

QString RegistroEnvios::archivo()
{
    return Paths::resolve(QStringLiteral("EnvioRecibos.db"));
}

RegistroEnvios::RegistroEnvios(sqlite3 *db) : m_db(db) {}

RegistroEnvios::~RegistroEnvios()
{
    sqlite3_close_v2(m_db);
}

Result<std::unique_ptr<RegistroEnvios>> RegistroEnvios::abre()
{
    sqlite3 *abierta = nullptr;
    const int rc = sqlite3_open_v2(
        QFile::encodeName(archivo()).constData(), &abierta,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // Owned at once so the handle is closed on every early return, including a failed open, which
    // can still hand back a handle; release() passes it to the object, whose destructor closes it.
    SqliteDb db(abierta);
    if (rc != SQLITE_OK)
        return errorRegistro(db.get());
    // Another mailing (another list) may be writing at the same moment.
    sqlite3_busy_timeout(db.get(), 30000);
    // An existing table is kept with its rows; the primary key on the six key parts allows one row
    // per receipt.
    if (sqlite3_exec(db.get(),
                     "CREATE TABLE IF NOT EXISTS recibos_enviados ("
                     " empresa TEXT NOT NULL, ayo TEXT NOT NULL, tipo_nomina TEXT NOT NULL,"
                     " nomina TEXT NOT NULL, periodo TEXT NOT NULL, codigo TEXT NOT NULL,"
                     " correo TEXT NOT NULL, fecha TEXT NOT NULL,"
                     " PRIMARY KEY (empresa, ayo, tipo_nomina, nomina, periodo, codigo))",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return errorRegistro(db.get());
    return std::unique_ptr<RegistroEnvios>(new RegistroEnvios(db.release()));
}

// INSERT OR REPLACE: a receipt mailed again replaces its row, so the address and the local ISO
// time are those of the latest send. The key fills parameters 1 to 6, the address 7 and the time
// 8.
Result<void> RegistroEnvios::anota(const ClaveEnvio &clave, const QString &correo)
{
    const SqliteStatement insert =
        prepara(m_db, "INSERT OR REPLACE INTO recibos_enviados (empresa, ayo, tipo_nomina, "
                      "nomina, periodo, codigo, correo, fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert)
        return errorRegistro(m_db);
    liga(insert.get(), clave);
    const QByteArray mail = correo.toUtf8();
    const QByteArray fecha = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(insert.get(), 7, mail.constData(), int(mail.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 8, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert.get()) != SQLITE_DONE)
        return errorRegistro(m_db);
    return {};
}

// One step decides: a row means sent, done means not sent, and any other code (such as still busy
// after the 30-second wait) is an error, never taken as "not sent".
Result<bool> RegistroEnvios::enviado(const ClaveEnvio &clave)
{
    const SqliteStatement select =
        prepara(m_db, "SELECT 1 FROM recibos_enviados WHERE empresa = ? AND ayo = ? AND "
                      "tipo_nomina = ? AND nomina = ? AND periodo = ? AND codigo = ?");
    if (!select)
        return errorRegistro(m_db);
    liga(select.get(), clave);
    const int rc = sqlite3_step(select.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return errorRegistro(m_db);
}

QString mensajeEnvioEnCurso()
{
    return QStringLiteral("Ya hay un envío por correo de estos recibos en curso; espere a que "
                          "termine y vuelva a intentarlo.");
}

QString BloqueoEnvio::archivo(const Listado &l)
{
    // Companies, year, payroll type, kind and periods name the list; a hash
    // keeps the name short whatever the number of companies.
    QSet<QString> vistas;
    // Each company once, then sorted, so the same set of companies gives the same name whatever
    // the order of the rows.
    QStringList empresas;
    for (const Row &row : l.filas) {
        const QString e = texto(row.value(ColEmpresa));
        if (!vistas.contains(e)) {
            vistas.insert(e);
            empresas << e;
        }
    }
    std::sort(empresas.begin(), empresas.end());
    const QString clave = QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(empresas.join(QLatin1Char(',')), l.filtro.ayo.trimmed())
                              .arg(numero(l.filtro.tipoNomina))
                              .arg(int(l.filtro.clase))
                              .arg(numero(l.filtro.periodoDe))
                              .arg(numero(l.filtro.periodoA));
    // The name carries the first 16 hex digits of the SHA-1 of the key.
    const QByteArray hash =
        QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return Paths::resolve(QStringLiteral("EnvioRecibos-%1.lock").arg(QString::fromLatin1(hash)));
}

BloqueoEnvio::BloqueoEnvio(std::unique_ptr<QLockFile> lock) : m_lock(std::move(lock)) {}

BloqueoEnvio::~BloqueoEnvio() = default;

Result<std::unique_ptr<BloqueoEnvio>> BloqueoEnvio::toma(const Listado &l)
{
    auto lock = std::make_unique<QLockFile>(archivo(l));
    // Not taken over by age: a long mailing holds it for as long as it runs;
    // one whose process is gone is taken over at once.
    lock->setStaleLockTime(0);
    // tryLock(0) never waits: LockFailedError means a live process holds the list's lock; any
    // other error means the file could not be made. The lock is released when the QLockFile is
    // destroyed with its BloqueoEnvio.
    if (lock->tryLock(0))
        return std::unique_ptr<BloqueoEnvio>(new BloqueoEnvio(std::move(lock)));
    if (lock->error() == QLockFile::LockFailedError)
        return Error{mensajeEnvioEnCurso(), archivo(l)};
    return Error{
        QStringLiteral("No se pudo crear el archivo %1.").arg(QDir::toNativeSeparators(archivo(l))),
        QString()};
}

} // namespace Recibos

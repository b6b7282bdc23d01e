/*
 * Builds the demo SQLite database, in memory or as a file, from the schema text embedded as Qt
 * resources plus the rows of DemoDataGenerator. populate runs the schema, the data and the header
 * stamp (application_id, user_version) inside one transaction, so the stamp is committed only
 * together with the data. isCurrent reads the stamp back, and ensure regenerates only when it
 * differs. generate fills a reserved temporary file beside the target and renames it over the
 * target, deleting the temporary when any step after the reservation fails.
 */
#include "demo/DemoDatabase.h"

#include "demo/DemoDataGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

// Q_INIT_RESOURCE may not be used inside a namespace or a class.
static void initDemoResources()
{
    Q_INIT_RESOURCE(quelvaro_demo);
}

namespace {

const QString kFailed = QStringLiteral("No se pudo generar la base de datos de demostración.");

Error failure(const QString &detail)
{
    return Error{kFailed, detail};
}

// Runs every statement in sql. On failure, error takes the message sqlite3_exec produced, or the
// connection's last message when it gave none; that buffer is freed either way.
bool exec(sqlite3 *db, const char *sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

// Gives the first column of the first row as an int, or -1 when the statement cannot be prepared
// or yields no row. Neither positive stamp constant can equal -1.
int pragmaValue(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return -1;
    SqliteStatement statement(raw);
    return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int(raw, 0) : -1;
}

} // namespace

void DemoDatabase::initResources()
{
    initDemoResources();
}

// schema.sql comes first, then every *.sql under :/demo/schema in name order, each after a
// newline. An area file that cannot be opened is skipped, but a missing schema.sql gives an empty
// text, which populate reports.
QString DemoDatabase::schemaText()
{
    initResources();
    QFile file(QStringLiteral(":/demo/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Then each area's tables, in name order.
    const QDir areas(QStringLiteral(":/demo/schema"));
    for (const QString &name : areas.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile area(areas.filePath(name));
        if (area.open(QIODevice::ReadOnly))
            text += QLatin1Char('\n') + QString::fromUtf8(area.readAll());
    }
    return text;
}

// If BEGIN itself fails, nothing has started and no rollback is tried. Once the transaction has
// begun, the first failure wins: a schema error skips the generator, any error skips the stamp and
// COMMIT, and ROLLBACK's own error is ignored so done keeps the first detail.
Result<void> DemoDatabase::populate(sqlite3 *db, const Progress &progress)
{
    const QByteArray schema = schemaText().toUtf8();
    if (schema.isEmpty())
        return failure(QStringLiteral("the embedded schema is missing"));
    QString error;
    if (!exec(db, "BEGIN", &error))
        return failure(error);
    Result<void> done;
    if (!exec(db, schema.constData(), &error)) {
        done = failure(error);
    } else {
        done = DemoDataGenerator(db).run(progress);
    }
    const QByteArray stamp = QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2")
                                 .arg(kApplicationId)
                                 .arg(kDataVersion)
                                 .toUtf8();
    if (done && !exec(db, stamp.constData(), &error))
        done = failure(error);
    if (done && !exec(db, "COMMIT", &error))
        done = failure(error);
    if (!done)
        exec(db, "ROLLBACK", &error);
    return done;
}

Result<SqliteDb> DemoDatabase::openInMemory()
{
    sqlite3 *raw = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before the check because SQLite can hand back a handle even when opening fails, and
    // sqliteMessage reads the reason from it.
    SqliteDb db(raw);
    if (rc != SQLITE_OK)
        return failure(sqliteMessage(raw));
    if (Result<void> done = populate(raw); !done)
        return done.error();
    return db;
}

bool DemoDatabase::isCurrent(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    sqlite3 *raw = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK)
        return false;
    return pragmaValue(raw, "PRAGMA application_id") == kApplicationId &&
           pragmaValue(raw, "PRAGMA user_version") == kDataVersion;
}

Result<void> DemoDatabase::ensure(const QString &path)
{
    if (isCurrent(path))
        return {};
    return generate(path, {});
}

Result<void> DemoDatabase::generate(const QString &path, const Progress &progress)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return failure(QStringLiteral("cannot create the folder %1").arg(target.absolutePath()));

    // Reserve a unique name beside the target; SQLite then writes into the empty file.
    QTemporaryFile reserve(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    // Kept after close so that the empty file exists for SQLite to open without
    // SQLITE_OPEN_CREATE. Being in the target's folder, it stays on the same file system for the
    // final rename.
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return failure(QStringLiteral("cannot write in %1: %2")
                           .arg(target.absolutePath(), reserve.errorString()));
    const QString temporary = reserve.fileName();
    reserve.close();

    // Every failure after the reservation goes through here, removing the temporary and any
    // journal file beside it.
    auto discard = [&temporary](const QString &detail) -> Result<void> {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        return failure(detail);
    };

    {
        sqlite3 *raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &raw,
                                       SQLITE_OPEN_READWRITE, nullptr);
        SqliteDb db(raw);
        if (rc != SQLITE_OK)
            return discard(sqliteMessage(raw));
        // A half-written temporary file is thrown away, so it needs no journal.
        QString error;
        if (!exec(raw, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", &error))
            return discard(error);
        if (Result<void> done = populate(raw, progress); !done)
            return discard(done.error().detail);
    }

    std::error_code code;
    // std::filesystem::rename replaces an existing regular file at the target, so an outdated or
    // foreign database there is swapped out.
    std::filesystem::rename(
        std::filesystem::path(QFile::encodeName(temporary).toStdString()),
        std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), code);
    if (code)
        return discard(QString::fromStdString(code.message()));
    return {};
}

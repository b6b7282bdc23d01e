/*
 * Builds, checks and upgrades the demo SQLite database on disk or in memory. inspect opens a file
 * read-only, reads its 100-byte header through SQLite's file layer and lets classify sort it by
 * magic string, application_id, page geometry and user_version. ensure acts on that kind: a
 * missing file is built beside the target and linked into place, an older one of ours is rebuilt
 * while an exclusive lock is held and renamed over it, and anything else is refused with a message
 * for the user. build and populate do the writing, with schema, generated rows and version stamp
 * in one transaction.
 */
#include "demo/DemoDatabase.h"

#include "demo/DemoDataGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

// Q_INIT_RESOURCE may not be used inside a namespace or a class.
static void initDemoResources()
{
    Q_INIT_RESOURCE(quelvaro_demo);
}

namespace {

// Shared summary for every generation failure; the cause goes into the Error's detail.
const QString kFailed = QStringLiteral("No se pudo generar la base de datos de demostración.");

Error failure(const QString &detail)
{
    return Error{kFailed, detail};
}

// Runs one or more statements; on failure *error gets SQLite's own message, or the connection's
// last error when none was returned.
bool exec(sqlite3 *db, const char *sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

// The file header of an SQLite database: 100 bytes, numbers big-endian.
constexpr int kHeaderSize = 100;
// The explicit length of 16 keeps the trailing NUL, which is part of the magic string.
const QByteArray kMagic("SQLite format 3\0", 16);

// Reads size bytes from offset at, most significant first: bytes 0x10 0x00 at offset 16 with size
// 2 give 4096.
quint32 bigEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The first bytes of the file an open connection holds and its size, read
// through SQLite's own file layer: it keeps the locks that other connections
// of this process hold on the file (closing a descriptor of our own would
// drop them), and it needs no lock of its own.
bool readHeader(sqlite3 *db, QByteArray *header, qint64 *size)
{
    // The sqlite3_file behind the main database; a null file or pMethods means no file is open
    // beneath the connection.
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return false;
    sqlite3_int64 bytes = 0;
    if (file->pMethods->xFileSize(file, &bytes) != SQLITE_OK)
        return false;
    *size = bytes;
    // Zero-filled first, so a short read leaves a known tail.
    header->fill('\0', kHeaderSize);
    const int rc = file->pMethods->xRead(file, header->data(), kHeaderSize, 0);
    if (rc == SQLITE_IOERR_SHORT_READ) {
        // A 40-byte file keeps only its 40 bytes, so classify reports it as shorter than a header.
        header->truncate(int(qMin<qint64>(bytes, kHeaderSize)));
        return true;
    }
    return rc == SQLITE_OK;
}

// Checks run from cheapest to most specific: empty file, short header, magic, application_id at
// offset 68, then page geometry, and only then the user_version at offset 60.
DemoDatabase::FileState classify(const QByteArray &header, qint64 size)
{
    using Kind = DemoDatabase::FileKind;
    DemoDatabase::FileState state;
    if (size == 0)
        return {Kind::NotDatabase, 0, QStringLiteral("the file is empty")};
    if (header.size() < kHeaderSize)
        return {Kind::NotDatabase, 0,
                QStringLiteral("%1 bytes, fewer than a database header").arg(size)};
    if (!header.startsWith(kMagic))
        return {Kind::NotDatabase, 0, QStringLiteral("not an SQLite database")};
    const quint32 application = bigEndian(header, 68, 4);
    if (application != quint32(DemoDatabase::kApplicationId))
        return {Kind::Foreign, 0,
                QStringLiteral("an SQLite database of another application (application_id %1)")
                    .arg(application)};
    state.version = int(bigEndian(header, 60, 4));
    quint32 pageSize = bigEndian(header, 16, 2);
    // Two bytes cannot hold 65536, so the header stores it as 1.
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian(header, 28, 4);
    // The page count is valid when written by the same change as the counter.
    const bool counted = pages != 0 && bigEndian(header, 92, 4) == bigEndian(header, 24, 4);
    // With 4096-byte pages, a 5000-byte file is not a whole number of pages, and an 8192-byte file
    // whose valid header counts 3 pages is too short; both count as Damaged.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0 ||
        (counted && size < qint64(pages) * pageSize)) {
        state.kind = Kind::Damaged;
        state.detail = QStringLiteral("%1 bytes, where its header counts %2 pages of %3 bytes")
                           .arg(size)
                           .arg(pages)
                           .arg(pageSize);
        return state;
    }
    // Compared with kDataVersion: a lower user_version is Older, a higher one Newer, an equal one
    // Current.
    state.kind = state.version < DemoDatabase::kDataVersion   ? Kind::Older
                 : state.version > DemoDatabase::kDataVersion ? Kind::Newer
                                                              : Kind::Current;
    return state;
}

// Why a file is left as it is, in the user's words.
Error refusal(const QString &path, const DemoDatabase::FileState &state)
{
    using Kind = DemoDatabase::FileKind;
    const QString file = shown(path);
    QString message;
    switch (state.kind) {
    case Kind::Damaged:
        message = QStringLiteral("La base de datos de demostración %1 está incompleta o dañada; no "
                                 "se modificó. Bórrela para que se genere de nuevo.")
                      .arg(file);
        break;
    // Newer returns early so its detail names both data versions in place of state.detail.
    case Kind::Newer:
        message = QStringLiteral("La base de datos de demostración %1 es de una versión más "
                                 "reciente de Quelvaro; no se modificó.")
                      .arg(file);
        return Error{message, QStringLiteral("data version %1, this program writes %2")
                                  .arg(state.version)
                                  .arg(DemoDatabase::kDataVersion)};
    case Kind::Unreadable:
        message = QStringLiteral("No se puede leer el archivo %1; no se modificó.").arg(file);
        break;
    // ensure passes Older here when its exclusive lock was refused; placeNew passes it when an
    // older file appeared at the target.
    case Kind::Older: // in use by another program: the lock was not granted
        message = QStringLiteral("La base de datos de demostración %1 está en uso por otro "
                                 "programa y no se puede actualizar; no se modificó. Ciérrelo e "
                                 "intente de nuevo.")
                      .arg(file);
        break;
    case Kind::NotDatabase:
    case Kind::Foreign:
    case Kind::Missing:
    case Kind::Current:
        message = QStringLiteral("El archivo %1 no es una base de datos de demostración de "
                                 "Quelvaro; no se modificó. Bórrelo o indique otro archivo en "
                                 "DEMO= de config.ini.")
                      .arg(file);
        break;
    }
    return Error{message, state.detail};
}

// Puts a generated file where nothing stands yet, never over a file that
// appeared meanwhile (another program may have generated one and used it).
Result<void> placeNew(const QString &temporary, const QString &target)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    // link fails with EEXIST when the target exists, so a file that appeared meanwhile is never
    // overwritten; on success the temporary name is dropped and the target keeps the data.
    if (::link(from.constData(), to.constData()) == 0) {
        QFile::remove(temporary);
        return {};
    }
    const int error = errno;
    // The rename fallback is taken only when the failure was not EEXIST and the target is still
    // absent.
    if (error != EEXIST && !QFileInfo::exists(target)) {
        // A file system without hard links: a plain rename, the target being absent.
        std::error_code code;
        std::filesystem::rename(std::filesystem::path(from.toStdString()),
                                std::filesystem::path(to.toStdString()), code);
        if (!code)
            return {};
        QFile::remove(temporary);
        return failure(QString::fromStdString(code.message()));
    }
    QFile::remove(temporary);
    // A file now stands at the target: a current one is accepted as is, any other kind is refused
    // with its state.
    const DemoDatabase::FileState now = DemoDatabase::inspect(target);
    if (now.kind == DemoDatabase::FileKind::Current)
        return {};
    return refusal(target, now);
}

Result<void> replaceInPlace(const QString &temporary, const QString &target)
{
    std::error_code code;
    // Renames over an existing target; on failure the temporary file is removed and the target
    // stays as it was.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporary).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), code);
    if (!code)
        return {};
    QFile::remove(temporary);
    return failure(QString::fromStdString(code.message()));
}

} // namespace

void DemoDatabase::initResources()
{
    initDemoResources();
}

QString DemoDatabase::schemaText()
{
    // The resources must be registered before any ":/" path can be opened.
    initResources();
    QFile file(QStringLiteral(":/demo/schema.sql"));
    // An unreadable base schema gives an empty text, which populate reports as a missing schema.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Then each area's tables, in name order.
    const QDir areas(QStringLiteral(":/demo/schema"));
    for (const QString &name :
         areas.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile area(areas.filePath(name));
        // An area file that cannot be opened is skipped, and the rest are still appended.
        if (area.open(QIODevice::ReadOnly))
            text += QLatin1Char('\n') + QString::fromUtf8(area.readAll());
    }
    return text;
}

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
    // The stamp is written last, inside the same transaction, so application_id and user_version
    // are set only once the schema and rows have gone in without error.
    const QByteArray stamp = QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2")
                                 .arg(kApplicationId)
                                 .arg(kDataVersion)
                                 .toUtf8();
    if (done && !exec(db, stamp.constData(), &error))
        done = failure(error);
    if (done && !exec(db, "COMMIT", &error))
        done = failure(error);
    // The ROLLBACK's own error is ignored; done keeps the first failure.
    if (!done)
        exec(db, "ROLLBACK", &error);
    return done;
}

Result<SqliteDb> DemoDatabase::openInMemory()
{
    sqlite3 *raw = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before the check so that a handle returned by a failed open is still closed.
    SqliteDb db(raw);
    if (rc != SQLITE_OK)
        return failure(sqliteMessage(raw));
    if (Result<void> done = populate(raw); !done)
        return done.error();
    return db;
}

DemoDatabase::FileState DemoDatabase::inspect(const QString &path)
{
    const QFileInfo info(path);
    // A symlink pointing nowhere is not Missing, so nothing is generated through a dangling link.
    if (!info.exists() && !info.isSymLink())
        return {FileKind::Missing, 0, {}};
    if (info.isDir())
        return {FileKind::NotDatabase, 0, QStringLiteral("a folder")};
    if (!info.exists())
        return {FileKind::NotDatabase, 0, QStringLiteral("a link to nothing")};
    sqlite3 *raw = nullptr;
    // Opened read-only, so inspecting never creates or changes the file.
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK)
        return {FileKind::Unreadable, 0, sqliteMessage(raw)};
    QByteArray header;
    qint64 size = 0;
    if (!readHeader(raw, &header, &size))
        return {FileKind::Unreadable, 0, QStringLiteral("the file cannot be read")};
    return classify(header, size);
}

bool DemoDatabase::isCurrent(const QString &path)
{
    return inspect(path).kind == FileKind::Current;
}

// lockWait bounds how long BEGIN EXCLUSIVE waits for other connections; it is clamped to between
// zero and one hour.
Result<void> DemoDatabase::ensure(const QString &path, std::chrono::milliseconds lockWait)
{
    const FileState state = inspect(path);
    switch (state.kind) {
    case FileKind::Current:
        return {};
    case FileKind::Missing: {
        Result<QString> temporary = build(path, {});
        if (!temporary)
            return temporary.error();
        return placeNew(temporary.value(), QFileInfo(path).absoluteFilePath());
    }
    case FileKind::Older:
        break;
    default:
        return refusal(path, state);
    }

    // An older database of ours: replaced while we hold it locked, so that no
    // other connection is writing into it as it goes.
    sqlite3 *raw = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a file that vanished since inspect makes the open fail
    // and nothing is created.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        SqliteDb db(raw);
        return refusal(path, {FileKind::Unreadable, 0, sqliteMessage(raw)});
    }
    SqliteDb db(raw);
    sqlite3_busy_timeout(raw, int(std::clamp<qint64>(lockWait.count(), 0, 3600000)));
    QString error;
    if (!exec(raw, "BEGIN EXCLUSIVE", &error)) {
        const int code = sqlite3_errcode(raw);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            // Another program may have just put a current one in its place.
            if (inspect(path).kind == FileKind::Current)
                return {};
            return refusal(path, {FileKind::Older, state.version, error});
        }
        return Error{QStringLiteral("No se puede actualizar la base de datos de demostración %1; "
                                    "no se modificó.")
                         .arg(shown(path)),
                     error};
    }
    // Another program may have replaced it while we waited for the lock.
    const FileState now = inspect(path);
    Result<void> done;
    if (now.kind == FileKind::Older) {
        Result<QString> temporary = build(path, {});
        done = temporary ? replaceInPlace(temporary.value(), QFileInfo(path).absoluteFilePath())
                         : Result<void>(temporary.error());
    } else if (now.kind != FileKind::Current) {
        done = refusal(path, now);
    }
    // Rolling back the empty transaction releases the exclusive lock after the rename, and its
    // error is ignored.
    exec(raw, "ROLLBACK", &error);
    return done;
}

// Rebuilds without inspecting the target and replaces whatever stands at path.
Result<void> DemoDatabase::generate(const QString &path, const Progress &progress)
{
    Result<QString> temporary = build(path, progress);
    if (!temporary)
        return temporary.error();
    return replaceInPlace(temporary.value(), QFileInfo(path).absoluteFilePath());
}

// Returns the path of a complete temporary database beside path; the caller moves it into place or
// removes it.
Result<QString> DemoDatabase::build(const QString &path, const Progress &progress)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return failure(QStringLiteral("cannot create the folder %1").arg(target.absolutePath()));

    // Reserve a unique name beside the target; SQLite then writes into the empty file.
    QTemporaryFile reserve(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return failure(QStringLiteral("cannot write in %1: %2")
                           .arg(target.absolutePath(), reserve.errorString()));
    const QString temporary = reserve.fileName();
    reserve.close();

    // Removes the temporary file and any rollback journal SQLite left beside it, then reports the
    // detail under the shared summary.
    auto discard = [&temporary](const QString &detail) -> Result<QString> {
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
    return temporary;
}

#pragma once

#include "core/Result.h"
#include "demo/Sqlite.h"

#include <QString>

#include <chrono>
#include <functional>

// The embedded demo payroll database: schema.sql, the generated data and the
// procedures of demo/procedures/, all carried inside the program.
//
// A database file is written whole or not at all: it is generated under a
// temporary name in the destination folder and renamed into place.
class DemoDatabase
{
public:
    // Stored in the file's header; a file of another version is generated anew.
    static constexpr int kDataVersion = 9;
    static constexpr int kApplicationId = 0x51564C4F; // "QVLO"

    // Called before each table; false cancels the generation.
    using Progress = std::function<bool(const QString &table)>;

    // The file name the program uses in its working folder.
    static QString defaultFileName() { return QStringLiteral("quelvaro-demo.db"); }

    // What stands at a database path, told from the file's header alone (no
    // lock is needed to read it, so a database in use is still recognised).
    enum class FileKind {
        Missing,
        Current,     // ours, of this data version
        Older,       // ours, of an earlier data version
        Newer,       // ours, written by a later program
        Damaged,     // ours, but shorter than its header says
        NotDatabase, // a folder, text, an empty or short file, anything not SQLite
        Foreign,     // an SQLite database of another application
        Unreadable,
    };
    struct FileState
    {
        FileKind kind = FileKind::Missing;
        int version = 0;
        QString detail; // why, for the kinds that are refused
    };
    static FileState inspect(const QString &path);

    // Makes sure a current demo database exists at path. Only a missing file
    // or an older demo database of ours is (re)generated; anything else at the
    // path is left untouched and reported. An older one is replaced only while
    // no other connection uses it: its lock is awaited for at most lockWait.
    // (Generating takes a while, and another program may be doing it.)
    static Result<void> ensure(const QString &path,
                               std::chrono::milliseconds lockWait = std::chrono::seconds(120));
    // Generates the database at path, replacing what is there.
    static Result<void> generate(const QString &path, const Progress &progress = {});
    // True when path holds a demo database of the current data version.
    static bool isCurrent(const QString &path);

    // A generated database in memory, for tests and throw-away sessions.
    static Result<SqliteDb> openInMemory();
    // Creates the schema and the data in an empty, open database, in one transaction.
    static Result<void> populate(sqlite3 *db, const Progress &progress = {});

    static QString schemaText();
    // Registers the embedded schema and procedures (the library is static).
    static void initResources();

private:
    // Generates a database under a temporary name beside path; returns that name.
    static Result<QString> build(const QString &path, const Progress &progress);
};

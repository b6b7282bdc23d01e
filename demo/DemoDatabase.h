#pragma once

#include "core/Result.h"
#include "demo/Sqlite.h"

#include <QString>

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
    static constexpr int kDataVersion = 8;
    static constexpr int kApplicationId = 0x51564C4F; // "QVLO"

    // Called before each table; false cancels the generation.
    using Progress = std::function<bool(const QString &table)>;

    // The file name the program uses in its working folder.
    static QString defaultFileName() { return QStringLiteral("quelvaro-demo.db"); }

    // Makes sure a current demo database exists at path, generating it when it
    // is missing, is not a demo database or is of another data version.
    static Result<void> ensure(const QString &path);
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
};

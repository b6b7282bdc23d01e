#pragma once

// The demo database for tests. Generating it takes seconds, so every test
// program copies one file generated once per build instead of generating its
// own: the copy is private (tests may write to it) and cheap.

#include "demo/DemoDatabase.h"
#include "demo/DemoProcedureCatalog.h"
#include "demo/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace DemoFixture {

// The build's generated demo database (made on first use; generation writes a
// temporary file and renames it, so test programs running at once are safe).
inline QString master()
{
    const QString path = QStringLiteral(QUELVARO_BINARY_DIR "/testdata/quelvaro-demo.db");
    const Result<void> ready = DemoDatabase::ensure(path);
    Q_ASSERT_X(ready.ok(), "DemoFixture", "the demo database could not be generated");
    return path;
}

// The procedures written for the tests alone, which the program does not carry.
inline QString testProcedures()
{
    return QStringLiteral(QUELVARO_SOURCE_DIR "/src/demo/test-procedures");
}

// Stores the tests' procedures in an open database, where its backend finds them.
inline void addTestProcedures(sqlite3 *db)
{
    const QString error = DemoProcedureCatalog::storeInDatabase(db, testProcedures());
    Q_ASSERT_X(error.isEmpty(), "DemoFixture", qPrintable(error));
}

// A private copy of it in dir, named as the working folder's config.ini
// names it by default, with the tests' procedures; returns its path.
inline QString copyInto(const QString &dir,
                        const QString &name = QStringLiteral("quelvaro-demo.db"))
{
    const QString target = QDir(dir).filePath(name);
    QFile::remove(target);
    QFile::copy(master(), target);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(target).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const SqliteDb db(raw);
    addTestProcedures(raw);
    return target;
}

} // namespace DemoFixture

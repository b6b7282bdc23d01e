#pragma once

// Another writer on a demo database: a second SQLite connection that holds a
// lock until it goes out of scope, as a program busy with a long change would.
// The program under test waits for it as long as its connection allows and
// then gets "database is locked", the real failure of a busy database.

#include "demo/Sqlite.h"

#include <QFile>
#include <QString>

class DemoLock
{
public:
    enum class Kind {
        Write, // BEGIN IMMEDIATE: others may still read, nobody else may write
        All    // BEGIN EXCLUSIVE: others may neither read nor write
    };

    DemoLock(const QString &path, Kind kind)
    {
        sqlite3 *raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        m_db.reset(raw);
        // Taken at once, not at the first change.
        const char *sql = kind == Kind::All ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
        m_held = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~DemoLock()
    {
        if (m_held)
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    DemoLock(const DemoLock &) = delete;
    DemoLock &operator=(const DemoLock &) = delete;

    bool held() const { return m_held; }

private:
    SqliteDb m_db;
    bool m_held = false;
};

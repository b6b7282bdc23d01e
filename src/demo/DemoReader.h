#pragma once

#include "demo/Sqlite.h"

#include <QDate>
#include <QString>

// Reading the earlier tables back, for the areas generated after them.
namespace DemoReader {

// Runs a query and hands every row to f; the database's message on failure,
// empty text otherwise.
template <typename F> QString eachRow(sqlite3 *db, const char *sql, F &&f)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return sqliteMessage(db);
    SqliteStatement statement(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        f(raw);
    return rc == SQLITE_DONE ? QString() : sqliteMessage(db);
}

inline QString textAt(sqlite3_stmt *st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                             sqlite3_column_bytes(st, i));
}

// An ISO date column; a null date for NULL.
inline QDate dateAt(sqlite3_stmt *st, int i)
{
    if (sqlite3_column_type(st, i) == SQLITE_NULL)
        return {};
    return QDate::fromString(textAt(st, i), Qt::ISODate);
}

} // namespace DemoReader

/*
 * Wraps one prepared INSERT that is reused for every row: insert resets the statement, binds the
 * given variants to parameters 1, 2, 3 in order, and steps it. The first preparation or step error
 * is kept, turns every later insert into a no-op, and result reports it as an Error.
 */
#pragma once

#include "demo/Sqlite.h"

#include "core/Result.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <initializer_list>

// One prepared INSERT, bound from variants: the generator's only way to write.
class DemoInserter
{
public:
    DemoInserter(sqlite3 *db, const char *sql) : m_db(db)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            m_error = sqliteMessage(db);
        m_statement.reset(statement);
    }

    bool insert(std::initializer_list<QVariant> values)
    {
        if (!m_error.isEmpty())
            return false;
        sqlite3_stmt *st = m_statement.get();
        sqlite3_reset(st);
        int index = 1;
        for (const QVariant &value : values)
            bind(st, index++, value);
        if (sqlite3_step(st) != SQLITE_DONE) {
            m_error = sqliteMessage(m_db);
            return false;
        }
        return true;
    }

    Result<void> result() const
    {
        if (m_error.isEmpty())
            return {};
        return Error{QStringLiteral("No se pudo generar la base de datos de demostración."),
                     m_error};
    }

private:
    static void bind(sqlite3_stmt *st, int index, const QVariant &value)
    {
        switch (value.typeId()) {
        // Only an invalid QVariant binds NULL; a null QString still has a string type and binds
        // empty text.
        case QMetaType::UnknownType:
            sqlite3_bind_null(st, index);
            break;
        // true and false bind as 1 and 0.
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(st, index, value.toLongLong());
            break;
        case QMetaType::QDate: {
            const QByteArray text = value.toDate().toString(Qt::ISODate).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is destroyed at the end of
            // this block.
            sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }

    sqlite3 *m_db;
    SqliteStatement m_statement;
    QString m_error;
};

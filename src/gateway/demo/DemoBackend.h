#pragma once

#include "demo/Sqlite.h"
#include "gateway/Backend.h"

#include <QString>

#include <memory>

struct DemoCall;
struct DemoProcedure;
class DemoProcedureCatalog;

// The embedded demo database as a backend: it answers the statements the
// program sends to SQL Server. A procedure call runs the demo procedure of
// that name (found without regard to case) with its arguments bound; any
// other statement runs in SQLite after DemoDialect's rewrites. Failures come
// back worded as the server words them.
//
// Result values: integers as int (int, smallint, tinyint) or qlonglong
// (bigint, decimal(p,0), undeclared); other numbers as double, which carries
// two decimals exactly enough for any amount the demo holds; bit as bool;
// date as QDate, datetime as QDateTime; char(n) padded with blanks to n;
// NULL as an invalid QVariant.
class DemoBackend : public Backend
{
public:
    // The database file, generated when missing or outdated; inMemory() for a
    // fresh database in memory.
    explicit DemoBackend(QString path);
    ~DemoBackend() override;

    static QString inMemory() { return QStringLiteral(":memory:"); }

    bool open(QList<ProviderError> *errors) override;
    void close() override;
    bool isOpen() const override;
    Outcome run(const QString &statement, bool expectRows) override;

    const QString &path() const { return m_path; }
    sqlite3 *database() const { return m_db.get(); }

private:
    Outcome runCall(const DemoCall &call, bool expectRows);
    Outcome runPlain(const QString &statement, bool expectRows);

    QString m_path;
    SqliteDb m_db;
    // The embedded procedures and those the database file stores of its own.
    std::shared_ptr<const DemoProcedureCatalog> m_catalog;
};

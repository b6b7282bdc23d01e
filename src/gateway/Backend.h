#pragma once

#include "core/RowSet.h"

#include <QChar>
#include <QList>
#include <QString>

// Description of one result column, as the query object reports it.
struct ColumnInfo
{
    QString name;
    QChar type = QLatin1Char('C'); // 'N' numeric, 'L' bit, 'D' date/time, 'C' anything else
    int length = 0;                // 1 for 'L', 8 for 'D', else the declared size
    bool operator==(const ColumnInfo &) const = default;
};

// One error as the database reports it.
struct ProviderError
{
    QString description;
    qint64 nativeNumber = 0;
};

// What one statement produced.
struct Outcome
{
    bool ok = true;
    QList<ProviderError> errors; // when !ok
    bool hasResultSet = false;   // the statement produced columns
    QList<ColumnInfo> columns;
    RowSet rows;
    qint64 rowsAffected = -1;
};

// One connection to a database: SQL Server through ODBC, or the embedded demo
// database. Backends never show anything; the data source turns their errors
// into the error box.
class Backend
{
public:
    virtual ~Backend() = default;
    virtual bool open(QList<ProviderError> *errors) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Runs one statement text. expectRows is false for commands.
    virtual Outcome run(const QString &statement, bool expectRows) = 0;
};

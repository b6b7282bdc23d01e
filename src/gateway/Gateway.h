#pragma once

#include "core/RowSet.h"
#include "gateway/StatementBuilder.h"
#include "gateway/TSQLQuery.h"

#include <memory>

class TAdoDataSource;

// The five shapes in which gateway operations hand back their results. Each
// builds its statement (a statement that cannot be built is reported and
// yields the result for no rows), runs it on the session's connection and
// shapes the result.
namespace Gateway {

// Runs the statement as a query on the session connection (AppData::oAdo).
std::unique_ptr<TSQLQuery> runQuery(const BuiltStatement &statement,
                                    const QString &process = QStringLiteral("GENERAL"));

// *row set*: the rows, or an empty list.
RowSet rowSet(const StatementBuilder &builder);

// *query or nothing*: the open query on its first row, or null.
std::unique_ptr<TSQLQuery> queryOrNothing(const StatementBuilder &builder);

// *row set or query*: nothing when there are no rows; otherwise the query
// (already read once, so it stands past its last row) when the report flag is
// set, the row set when not.
struct RowSetOrQuery
{
    RowSet rows;
    std::unique_ptr<TSQLQuery> query;
    bool isNothing() const { return rows.isEmpty() && !query; }
};
RowSetOrQuery rowSetOrQuery(const StatementBuilder &builder, bool report);

// *exists*: whether the query returned any row.
bool exists(const StatementBuilder &builder);

// *command*: the result of Execute (false when the statement cannot be built).
bool command(const StatementBuilder &builder);

} // namespace Gateway

/*
 * Implements the gateway's result shapes on top of two helpers. build() turns a StatementBuilder
 * into a statement, or shows the builder's message in a stop box and marks the Status. run()
 * executes the statement through runQuery on the session connection and copies a database refusal
 * into the Status. Each public operation then checks RecCount to choose between the empty result
 * and its rows or query. Because the result types derive from Status, passing the result itself as
 * the status lets callers ask failed() afterwards.
 */
#include "gateway/Gateway.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/TAdoDataSource.h"

namespace Gateway {

namespace {

// The statement, or the builder's reason shown in a stop box and kept in status.
std::optional<BuiltStatement> build(const StatementBuilder &builder, Status *status)
{
    Result<BuiltStatement> built = builder.build();
    if (!built) {
        MsgStop(built.error().message);
        if (status)
            status->setFailure(built.error());
        return std::nullopt;
    }
    // Moves the statement out of the Result instead of copying it.
    return std::move(built).value();
}

// Runs the statement and records a refusal by the database in status.
std::unique_ptr<TSQLQuery> run(const BuiltStatement &statement, Status *status)
{
    // The query is returned even when it failed, so the caller still decides from RecCount; status
    // is written only when one was given.
    auto query = runQuery(statement);
    if (query->failed() && status)
        status->setFailure(query->error());
    return query;
}

} // namespace

std::unique_ptr<TSQLQuery> runQuery(const BuiltStatement &statement, const QString &process)
{
    auto query = std::make_unique<TSQLQuery>(appData().oAdo, statement, process);
    query->Create();
    return query;
}

Rows rowSet(const StatementBuilder &builder)
{
    Rows rows;
    const auto statement = build(builder, &rows);
    if (!statement)
        return rows;
    auto query = run(*statement, &rows);
    if (query->RecCount() > 0) {
        // The cast assigns only the RowSet base, so the failure that run may have recorded in the
        // Status base is kept.
        static_cast<RowSet &>(rows) = query->GetRows();
        query->Close();
    }
    return rows;
}

Query queryOrNothing(const StatementBuilder &builder)
{
    Query result;
    const auto statement = build(builder, &result);
    if (!statement)
        return result;
    auto query = run(*statement, &result);
    if (query->RecCount() <= 0)
        return result;
    // Positions the query on its first row before ownership moves into the result's unique_ptr
    // base.
    query->GoTop();
    static_cast<std::unique_ptr<TSQLQuery> &>(result) = std::move(query);
    return result;
}

RowSetOrQuery rowSetOrQuery(const StatementBuilder &builder, bool report)
{
    RowSetOrQuery result;
    const auto statement = build(builder, &result);
    if (!statement)
        return result;
    auto query = run(*statement, &result);
    if (query->RecCount() <= 0)
        return result;
    // The rows are read in both cases; with report set they are discarded and only the query, now
    // past its rows, is kept.
    RowSet rows = query->GetRows();
    if (report)
        result.query = std::move(query);
    else
        result.rows = std::move(rows);
    return result;
}

bool exists(const StatementBuilder &builder, Status *status)
{
    const auto statement = build(builder, status);
    if (!statement)
        return false;
    return run(*statement, status)->RecCount() > 0;
}

bool command(const StatementBuilder &builder)
{
    const auto statement = build(builder, nullptr);
    if (!statement)
        return false;
    // Commands go straight to Execute rather than through runQuery, so a missing connection has to
    // be reported here.
    if (!appData().oAdo) {
        TAdoDataSource::showClosed(QStringLiteral("TAdoDataSource:Execute"));
        return false;
    }
    return appData().oAdo->Execute(*statement);
}

QString listaNominas(const QStringList &kinds)
{
    QStringList quoted;
    quoted.reserve(kinds.size());
    for (const QString &kind : kinds)
        quoted.append(QLatin1Char('\'') + kind + QLatin1Char('\''));
    return quoted.join(QLatin1Char(','));
}

} // namespace Gateway

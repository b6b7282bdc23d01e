#include "gateway/Gateway.h"

#include "core/AppData.h"
#include "gateway/TAdoDataSource.h"

namespace Gateway {

std::unique_ptr<TSQLQuery> runQuery(const BuiltStatement &statement, const QString &process)
{
    auto query = std::make_unique<TSQLQuery>(appData().oAdo, statement, process);
    query->Create();
    return query;
}

RowSet rowSet(const StatementBuilder &builder)
{
    RowSet rows;
    const auto statement = buildOrReport(builder);
    if (!statement)
        return rows;
    auto query = runQuery(*statement);
    if (query->RecCount() > 0) {
        rows = query->GetRows();
        query->Close();
    }
    return rows;
}

std::unique_ptr<TSQLQuery> queryOrNothing(const StatementBuilder &builder)
{
    const auto statement = buildOrReport(builder);
    if (!statement)
        return nullptr;
    auto query = runQuery(*statement);
    if (query->RecCount() <= 0)
        return nullptr;
    query->GoTop();
    return query;
}

RowSetOrQuery rowSetOrQuery(const StatementBuilder &builder, bool report)
{
    RowSetOrQuery result;
    const auto statement = buildOrReport(builder);
    if (!statement)
        return result;
    auto query = runQuery(*statement);
    if (query->RecCount() <= 0)
        return result;
    RowSet rows = query->GetRows();
    if (report)
        result.query = std::move(query);
    else
        result.rows = std::move(rows);
    return result;
}

bool exists(const StatementBuilder &builder)
{
    const auto statement = buildOrReport(builder);
    if (!statement)
        return false;
    return runQuery(*statement)->RecCount() > 0;
}

bool command(const StatementBuilder &builder)
{
    const auto statement = buildOrReport(builder);
    if (!statement)
        return false;
    if (!appData().oAdo) {
        TAdoDataSource::showClosed(QStringLiteral("TAdoDataSource:Execute"));
        return false;
    }
    return appData().oAdo->Execute(*statement);
}

} // namespace Gateway

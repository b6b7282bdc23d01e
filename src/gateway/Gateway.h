#pragma once

#include "core/Result.h"
#include "core/RowSet.h"
#include "gateway/StatementBuilder.h"
#include "gateway/TSQLQuery.h"

#include <QStringList>

#include <memory>
#include <optional>

class TAdoDataSource;

// The five shapes in which gateway operations hand back their results. Each
// builds its statement (a statement that cannot be built is reported and
// yields the result for no rows), runs it on the session's connection and
// shapes the result.
//
// A failure looks like no rows to a caller that only reads the rows, as the
// folders written before did. A caller that must tell them apart (a report
// that says "nothing to report" only when there truly was nothing) asks the
// result: failed() is true when the statement could not be built or the
// database refused it, and error() says why in the words already shown to the
// user (message) with the statement as it was traced (detail).
namespace Gateway {

class Status
{
public:
    bool failed() const { return m_failure.has_value(); }
    // Only when failed().
    const Error &error() const { return *m_failure; }
    void setFailure(Error failure) { m_failure = std::move(failure); }

private:
    std::optional<Error> m_failure;
};

// *row set*: the rows, or an empty list; read as a RowSet by callers that
// need nothing more.
class Rows : public RowSet, public Status
{
public:
    Rows() = default;
    Rows(RowSet rows) : RowSet(std::move(rows)) {}
};

// *query or nothing*: the open query on its first row, or null.
class Query : public std::unique_ptr<TSQLQuery>, public Status
{
public:
    Query() = default;
    Query(std::nullptr_t) {}
    Query(std::unique_ptr<TSQLQuery> query) : std::unique_ptr<TSQLQuery>(std::move(query)) {}
};

// Runs the statement as a query on the session connection (AppData::oAdo).
std::unique_ptr<TSQLQuery> runQuery(const BuiltStatement &statement,
                                    const QString &process = QStringLiteral("GENERAL"));

Rows rowSet(const StatementBuilder &builder);

Query queryOrNothing(const StatementBuilder &builder);

// *row set or query*: nothing when there are no rows; otherwise the query
// (already read once, so it stands past its last row) when the report flag is
// set, the row set when not.
struct RowSetOrQuery : Status
{
    RowSet rows;
    std::unique_ptr<TSQLQuery> query;
    bool isNothing() const { return rows.isEmpty() && !query; }
};
RowSetOrQuery rowSetOrQuery(const StatementBuilder &builder, bool report);

// *exists*: whether the query returned any row. A failure is false; status,
// when given, tells it from no row.
bool exists(const StatementBuilder &builder, Status *status = nullptr);

// *command*: the result of Execute (false when the statement cannot be built).
bool command(const StatementBuilder &builder);

// A list of payroll kinds as the procedures take it: each kind between single
// quotes, separated by commas ("ORD", "AGI" give 'ORD','AGI'; none gives an
// empty text). The operations that take such a list put this text between the
// quotes of their statement, where every quote is doubled once like any other
// quote of a value: the server sees '''ORD'',''AGI''' and the procedure
// receives 'ORD','AGI'. A quote inside a kind is therefore doubled once too,
// never twice: the kinds are not quoted a second time.
QString listaNominas(const QStringList &kinds);

} // namespace Gateway

#pragma once

#include "demo/DemoSqlType.h"
#include "gateway/demo/DemoCallParser.h"

#include <QList>
#include <QString>

#include <optional>

// A variable of "DECLARE @name type [= value]".
struct DemoVariable
{
    QString name; // with its "@"
    QString typeText;
    DemoSqlType type;
    std::optional<DemoArgument> literal; // a literal or NULL
    QString expression;                  // or an expression SQLite evaluates, e.g. GETDATE()
};

// One piece of SQLite text, run when its condition holds.
struct DemoStep
{
    QString condition; // an SQLite expression; empty: always
    bool negated = false;
    QString sql; // one or more statements separated by ';'
};

struct DemoScript
{
    QList<DemoVariable> variables;
    QList<DemoStep> steps;
};

struct DemoTranslation
{
    std::optional<DemoScript> script;
    DemoSyntaxError error;
    bool ok() const { return script.has_value(); }
};

// Turns the plain T-SQL statements the program sends into SQLite: the schema
// prefix goes ("dbo.", "[dbo]."), N'' literals lose their N, leading DECLAREs
// become variables bound by name, "SET NOCOUNT" is dropped, and
// "IF [NOT] EXISTS (...) statement" becomes a condition; the updater's
// "if not exists (... object_id(N'T') ...) CREATE TABLE T (...) ON [Primary]"
// becomes "CREATE TABLE IF NOT EXISTS T (...)". The rest is left to SQLite,
// with MONTH, YEAR, DAY, GETDATE and LEN registered by the backend.
class DemoDialect
{
public:
    static DemoTranslation translate(const QString &statement);

    // The schema prefix and the N of N'' removed outside literals and comments.
    static QString normalise(const QString &sql);
};

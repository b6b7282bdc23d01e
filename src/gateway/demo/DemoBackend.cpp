/*
 * Answers the gateway's statements from a SQLite database, returning outcomes shaped like SQL
 * Server's. run sends stored-procedure calls to runCall, which matches arguments to the catalog's
 * parameters and runs the procedure body. It sends any other text to runPlain, which runs
 * DemoDialect's translation as declared variables and conditional steps. Both bind @names through
 * Bindings, execute through Runner and read rows through ResultReader, which types values from
 * declared column types or the procedure's columns. SQLite's error messages are reworded into the
 * server's texts and numbers, and each connection gains the functions year, month, day, getdate
 * and len.
 */
#include "gateway/demo/DemoBackend.h"

#include "core/Platform.h"
#include "demo/DemoDatabase.h"
#include "demo/DemoProcedureCatalog.h"
#include "gateway/demo/DemoCallParser.h"
#include "gateway/demo/DemoDialect.h"
#include "gateway/demo/DemoSqlScanner.h"
#include "gateway/demo/DemoValue.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

// Serves both as the error text the date functions raise and as the message serverError recognises
// in order to answer 241.
const QString kConversionFailed =
    QStringLiteral("Conversion failed when converting date and/or time from character string.");

ProviderError error(const QString &description, qint64 number)
{
    return ProviderError{description, number};
}

Outcome failure(const ProviderError &e)
{
    Outcome outcome;
    outcome.ok = false;
    outcome.errors.append(e);
    return outcome;
}

// SQLite's complaint, worded as the server words the same fault.
ProviderError serverError(const QString &message, const QString &sql)
{
    struct Rule
    {
        QRegularExpression pattern;
        qint64 number;
        QString text; // %1, %2: the pattern's captures
    };
    // The rules are tried in order and the first match wins. "no such column: qty" gives 207
    // naming qty, while "no such column: t.qty" fails the no-dot pattern and gives 4104 naming
    // t.qty.
    static const QList<Rule> rules = {
        {QRegularExpression(QStringLiteral(R"re(^near "(.*)": syntax error$)re")), 102,
         QStringLiteral("Incorrect syntax near '%1'.")},
        {QRegularExpression(QStringLiteral(R"(^no such table: (?:\w+\.)?(.+)$)")), 208,
         QStringLiteral("Invalid object name '%1'.")},
        {QRegularExpression(QStringLiteral(R"(^no such column: ([^.]+)$)")), 207,
         QStringLiteral("Invalid column name '%1'.")},
        {QRegularExpression(QStringLiteral(R"(^no such column: (.+)$)")), 4104,
         QStringLiteral("The multi-part identifier \"%1\" could not be bound.")},
        {QRegularExpression(QStringLiteral(R"(^no such function: (.+)$)")), 195,
         QStringLiteral("'%1' is not a recognized built-in function name.")},
        {QRegularExpression(QStringLiteral(R"(^wrong number of arguments to function (\w+)\(\)$)")),
         174, QStringLiteral("The %1 function requires a different number of arguments.")},
        {QRegularExpression(QStringLiteral(R"(^(?:table|view|index) (\S+) already exists$)")), 2714,
         QStringLiteral("There is already an object named '%1' in the database.")},
        {QRegularExpression(QStringLiteral(R"(^UNIQUE constraint failed: (\w+)\.)")), 2627,
         QStringLiteral("Violation of PRIMARY KEY constraint 'PK_%1'. Cannot insert duplicate key "
                        "in object 'dbo.%1'.")},
        {QRegularExpression(QStringLiteral(R"(^NOT NULL constraint failed: (\w+)\.(\w+)$)")), 515,
         QStringLiteral("Cannot insert the value NULL into column '%2', table '%1'; column does "
                        "not allow nulls. INSERT fails.")},
    };
    if (message == kConversionFailed)
        return error(message, 241);
    // This is SQLite's message for text that ends mid-statement; the server's wording names the
    // last token before the end.
    if (message == QLatin1String("incomplete input"))
        return error(QStringLiteral("Incorrect syntax near '%1'.")
                         .arg(DemoSqlScanner(sql).tokenBefore(sql.size())),
                     102);
    for (const Rule &rule : rules) {
        const QRegularExpressionMatch m = rule.pattern.match(message);
        if (!m.hasMatch())
            continue;
        QString text = rule.text;
        // Each arg() fills the lowest-numbered marker left, so capture 1 goes to %1 and capture 2
        // to %2. A repeated marker, as in the key rule, is filled in every place.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            text = text.arg(m.captured(i));
        return error(text, rule.number);
    }
    // A message that no rule knows keeps SQLite's wording, with number 50000.
    return error(message, 50000);
}

// A NUL character has no place in a statement's text.
ProviderError nulError(const QString &sql)
{
    // When the text has no NUL, the error names the token before the end of the text.
    const qsizetype at = sql.indexOf(QChar(0));
    return error(QStringLiteral("Incorrect syntax near '%1'.")
                     .arg(DemoSqlScanner(sql).tokenBefore(at < 0 ? sql.size() : at)),
                 102);
}

// --- functions SQL Server has and SQLite lacks --------------------------------------------

bool valueDate(sqlite3_value *value, QDate *date, QTime *time)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // Numbers count days from 1 January 1900.
        const double days = sqlite3_value_double(value);
        *date = QDate(1900, 1, 1).addDays(qint64(std::floor(days)));
        *time = QTime(0, 0).addMSecs(int(std::llround((days - std::floor(days)) * 86400000.0)));
        return true;
    }
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        QByteArray trimmed = QByteArray(text, sqlite3_value_bytes(value)).trimmed();
        // Blank text reads as the base date at midnight, not as an error.
        if (trimmed.isEmpty()) {
            *date = QDate(1900, 1, 1);
            *time = QTime(0, 0);
            return true;
        }
        return parseSqlDateTime(trimmed.constData(), trimmed.size(), date, time);
    }
    }
}

// YEAR, MONTH and DAY; the part travels as the function's user data.
void datePart(sqlite3_context *context, int, sqlite3_value **argv)
{
    // NULL in gives NULL out.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QDate date;
    QTime time;
    if (!valueDate(argv[0], &date, &time)) {
        const QByteArray message = kConversionFailed.toUtf8();
        // The error text is kConversionFailed, which serverError later turns into error 241.
        sqlite3_result_error(context, message.constData(), int(message.size()));
        return;
    }
    // A part of 1 gives the year, 2 the month and any other value the day; registerFunctions
    // passes 1, 2 and 3.
    const auto part = reinterpret_cast<quintptr>(sqlite3_user_data(context));
    sqlite3_result_int(context, part == 1 ? date.year() : part == 2 ? date.month() : date.day());
}

void getDate(sqlite3_context *context, int, sqlite3_value **)
{
    const QDateTime now = Platform::now();
    const QByteArray text = sqlDateTimeText(now.date(), now.time()).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, because the byte array is gone once the
    // function returns.
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// LEN counts characters without the trailing blanks.
void len(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                     sqlite3_value_bytes(argv[0]));
    qsizetype size = text.size();
    // Only trailing spaces are dropped: "ab  " counts 2 and "  ab" counts 4. The count is of
    // QString UTF-16 units.
    while (size > 0 && text.at(size - 1) == QLatin1Char(' '))
        --size;
    sqlite3_result_int64(context, size);
}

void registerFunctions(sqlite3 *db)
{
    // Functions marked deterministic let SQLite reuse their results. getdate is registered without
    // that flag because each call reads the clock.
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "year", 1, pure, reinterpret_cast<void *>(quintptr(1)), datePart,
                            nullptr, nullptr);
    sqlite3_create_function(db, "month", 1, pure, reinterpret_cast<void *>(quintptr(2)), datePart,
                            nullptr, nullptr);
    sqlite3_create_function(db, "day", 1, pure, reinterpret_cast<void *>(quintptr(3)), datePart,
                            nullptr, nullptr);
    sqlite3_create_function(db, "getdate", 0, SQLITE_UTF8, nullptr, getDate, nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, pure, nullptr, len, nullptr, nullptr);
}

// --- variables and parameters -------------------------------------------------------------

// Named values bound to the @names of each statement, found without regard to case.
class Bindings
{
public:
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    // There is no duplicate check here: runPlain calls contains() before adding, and lookups
    // return the first of several equal names.
    void add(const QString &name, const DemoValue &value)
    {
        m_names.append(name);
        m_values.append(value);
    }

    // Binds every parameter of the statement; a name without a value is the server's error 137.
    bool bind(sqlite3_stmt *statement, ProviderError *fault) const
    {
        // Parameter indexes are 1-based, and the name SQLite reports keeps its prefix character. A
        // stored name must therefore be written the same way, @ included, to be found.
        const int count = sqlite3_bind_parameter_count(statement);
        for (int i = 1; i <= count; ++i) {
            const char *raw = sqlite3_bind_parameter_name(statement, i);
            // A nameless ? parameter is looked up under the name "?".
            const QString name = raw ? QString::fromUtf8(raw) : QStringLiteral("?");
            const qsizetype index = indexOf(name);
            if (index < 0) {
                *fault = error(QStringLiteral("Must declare the scalar variable \"%1\".").arg(name),
                               137);
                return false;
            }
            m_values.at(index).bind(statement, i);
        }
        return true;
    }

private:
    qsizetype indexOf(const QString &name) const
    {
        // The search is linear and ignores case; the first matching name wins.
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    QStringList m_names;
    QList<DemoValue> m_values;
};

// --- result conversion --------------------------------------------------------------------

bool isPlainName(const QString &name)
{
    // True only for a bare identifier under DemoSqlScanner's word rules, such as qty or _x1, and
    // false for COUNT(*) or a name with a blank.
    if (name.isEmpty() || !DemoSqlScanner::isWordStart(name.at(0)))
        return false;
    for (const QChar c : name) {
        if (!DemoSqlScanner::isWordChar(c))
            return false;
    }
    return true;
}

// Turns the rows of one statement into values of the declared types.
class ResultReader
{
public:
    ResultReader(sqlite3_stmt *statement, const DemoProcedure *procedure) : m_statement(statement)
    {
        const int count = sqlite3_column_count(statement);
        const QString sql = QString::fromUtf8(sqlite3_sql(statement));
        m_plans.reserve(count);
        for (int i = 0; i < count; ++i) {
            Plan plan;
            plan.name = QString::fromUtf8(sqlite3_column_name(statement, i));
            // sqlite3_column_decltype gives a type only for a column read straight from a table;
            // an expression yields null.
            const char *declared = sqlite3_column_decltype(statement, i);
            if (declared)
                plan.type = DemoSqlType::parse(QString::fromUtf8(declared));
            // An untyped column of a procedure's result takes the type that the catalog lists
            // under the same name.
            if (!plan.type.isKnown() && procedure) {
                if (const DemoColumn *column = procedure->column(plan.name))
                    plan.type = column->type;
            }
            // The server gives an expression without an alias no name; SQLite gives it
            // the expression's text.
            if (!declared && !isPlainName(plan.name) &&
                !sql.contains(QLatin1Char('[') + plan.name + QLatin1Char(']')) &&
                !sql.contains(QLatin1Char('"') + plan.name + QLatin1Char('"')) &&
                !sql.contains(QLatin1Char('\'') + plan.name + QLatin1Char('\''))) {
                // In SELECT COUNT(*) FROM t, the name COUNT(*) is not plain, has no declared type
                // and is not written as [COUNT(*)], "COUNT(*)" or 'COUNT(*)', so it is cleared. An
                // alias written in brackets or quotes keeps its name.
                plan.name.clear();
            }
            // A measured column takes its length from the longest text value read, because no
            // declared length supplies one.
            plan.measure = !plan.type.isKnown() ||
                           (plan.type.kind == DemoSqlType::Kind::VarChar && plan.type.length == 0);
            m_plans.append(plan);
        }
    }

    Row row()
    {
        Row values;
        values.reserve(m_plans.size());
        for (int i = 0; i < m_plans.size(); ++i)
            values.append(value(i));
        return values;
    }

    QList<ColumnInfo> columns() const
    {
        // Must run after every row has been read, because the lengths of measured columns and the
        // storage of untyped ones come from the rows seen.
        QList<ColumnInfo> columns;
        columns.reserve(m_plans.size());
        for (const Plan &plan : m_plans) {
            ColumnInfo column;
            column.name = plan.name;
            if (plan.type.isKnown()) {
                column.type = plan.type.letter;
                column.length = plan.measure ? plan.maxLength : plan.type.length;
            } else if (plan.storage == SQLITE_INTEGER || plan.storage == SQLITE_FLOAT) {
                // An untyped column whose first non-NULL value was a number reports N with length
                // 8. An all-NULL untyped column falls to C with length 0.
                column.type = QLatin1Char('N');
                column.length = 8;
            } else {
                column.type = QLatin1Char('C');
                column.length = plan.maxLength;
            }
            columns.append(column);
        }
        return columns;
    }

private:
    struct Plan
    {
        QString name;
        DemoSqlType type;
        bool measure = false;
        int maxLength = 0;
        int storage = 0; // storage class of the first value that is not NULL
    };

    QString text(int i) const
    {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_statement, i)),
            sqlite3_column_bytes(m_statement, i));
    }

    QVariant measured(Plan &plan, QString value)
    {
        // Only the text paths for VarChar and untyped columns call this, so only those columns
        // grow maxLength.
        if (plan.measure && value.size() > plan.maxLength)
            plan.maxLength = int(value.size());
        return value;
    }

    QVariant value(int i)
    {
        using K = DemoSqlType::Kind;
        Plan &plan = m_plans[i];
        const int storage = sqlite3_column_type(m_statement, i);
        if (storage == SQLITE_NULL)
            return {};
        // The first non-NULL value fixes the storage class that columns() reads; later rows do not
        // change it.
        if (plan.storage == 0)
            plan.storage = storage;
        const bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;

        // A value whose storage does not fit the declared kind breaks out of the switch to the
        // stored-form fallback below.
        switch (plan.type.kind) {
        case K::Int:
            if (numeric)
                return int(sqlite3_column_int64(m_statement, i));
            break;
        case K::BigInt:
            if (numeric)
                return qlonglong(sqlite3_column_int64(m_statement, i));
            break;
        case K::Decimal:
        case K::Float:
            if (numeric)
                return sqlite3_column_double(m_statement, i);
            break;
        case K::Number:
            if (storage == SQLITE_INTEGER)
                return qlonglong(sqlite3_column_int64(m_statement, i));
            if (storage == SQLITE_FLOAT)
                return sqlite3_column_double(m_statement, i);
            break;
        case K::Bit:
            if (numeric)
                return sqlite3_column_int64(m_statement, i) != 0;
            break;
        case K::Date:
        case K::DateTime: {
            QDate date;
            QTime time;
            // An integer is parsed from its digits, so an eight-digit number can read as a date.
            // Text that does not parse also falls to the fallback.
            const QByteArray raw = storage == SQLITE_INTEGER
                                       ? QByteArray::number(sqlite3_column_int64(m_statement, i))
                                       : QByteArray(reinterpret_cast<const char *>(
                                                        sqlite3_column_text(m_statement, i)),
                                                    sqlite3_column_bytes(m_statement, i));
            if (parseSqlDateTime(raw.constData(), raw.size(), &date, &time)) {
                if (plan.type.kind == K::Date)
                    return date;
                return QDateTime(date, time);
            }
            break;
        }
        case K::Char: {
            QString value = text(i);
            // CHAR values are padded with spaces to the declared length, so CHAR(5) "ab" becomes
            // "ab   "; longer text is left as it is.
            if (value.size() < plan.type.length)
                value.resize(plan.type.length, QLatin1Char(' '));
            return value;
        }
        case K::VarChar:
            return measured(plan, text(i));
        case K::Binary: {
            // A document held as text or as a blob travels as its bytes.
            const char *bytes =
                storage == SQLITE_BLOB
                    ? static_cast<const char *>(sqlite3_column_blob(m_statement, i))
                    : reinterpret_cast<const char *>(sqlite3_column_text(m_statement, i));
            return QByteArray(bytes, sqlite3_column_bytes(m_statement, i));
        }
        case K::Unknown:
            if (storage == SQLITE_INTEGER)
                return qlonglong(sqlite3_column_int64(m_statement, i));
            if (storage == SQLITE_FLOAT)
                return sqlite3_column_double(m_statement, i);
            if (storage == SQLITE_BLOB)
                return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, i)),
                                  sqlite3_column_bytes(m_statement, i));
            return measured(plan, text(i));
        }
        // A value the declared type cannot hold travels as it is stored.
        if (storage == SQLITE_INTEGER)
            return qlonglong(sqlite3_column_int64(m_statement, i));
        if (storage == SQLITE_FLOAT)
            return sqlite3_column_double(m_statement, i);
        return text(i);
    }

    sqlite3_stmt *m_statement;
    QList<Plan> m_plans;
};

// Runs SQLite text of one or more statements; the result set is that of the
// last statement with columns.
class Runner
{
public:
    Runner(sqlite3 *db, const Bindings &bindings, bool expectRows, Outcome *outcome)
        : m_db(db), m_bindings(bindings), m_expectRows(expectRows), m_outcome(outcome)
    {
    }

    void setProcedure(const DemoProcedure *procedure) { m_procedure = procedure; }

    // The result set is that of the last statement with columns, because each step overwrites the
    // outcome's columns and rows.
    bool run(const QByteArray &sql)
    {
        const char *tail = sql.constData();
        const char *end = tail + sql.size();
        while (tail < end) {
            sqlite3_stmt *raw = nullptr;
            const char *next = nullptr;
            // On a prepare error, all the remaining text is passed on for the error's wording.
            if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &raw, &next) != SQLITE_OK)
                return fail(QString::fromUtf8(tail, int(end - tail)));
            // No statement and no progress means SQLite stopped at a NUL byte. The error then
            // names the token before the NUL in the whole text.
            if (!raw && next <= tail) {
                // SQLite stops reading at a NUL byte: what follows it is never run.
                m_outcome->ok = false;
                m_outcome->errors.append(nulError(QString::fromUtf8(sql)));
                return false;
            }
            tail = next;
            if (!raw)
                continue; // only blanks or comments were left
            SqliteStatement statement(raw);
            ProviderError fault;
            // Binding happens per statement, so a statement lacking a variable stops the batch
            // after the earlier statements have already run.
            if (!m_bindings.bind(raw, &fault)) {
                m_outcome->ok = false;
                m_outcome->errors.append(fault);
                return false;
            }
            if (!step(raw))
                return fail(QString::fromUtf8(sqlite3_sql(raw)));
        }
        return true;
    }

    // The value of "SELECT expression" with the bindings, for conditions and initial values.
    bool evaluate(const QString &expression, DemoValue *value)
    {
        // The expression is prepared as a one-column SELECT, so it may use the bindings and the
        // added functions.
        const QByteArray sql = (QStringLiteral("SELECT ") + expression).toUtf8();
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
            return fail(expression);
        SqliteStatement statement(raw);
        ProviderError fault;
        if (!m_bindings.bind(raw, &fault)) {
            m_outcome->ok = false;
            m_outcome->errors.append(fault);
            return false;
        }
        // When there is no row, the result is null rather than an error.
        const int rc = sqlite3_step(raw);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return fail(expression);
        *value = rc == SQLITE_ROW ? DemoValue::fromSqlite(sqlite3_column_value(raw, 0))
                                  : DemoValue::null();
        return true;
    }

private:
    bool step(sqlite3_stmt *statement)
    {
        const int columns = sqlite3_column_count(statement);
        // Without columns, or when rows are not wanted, the statement is stepped to its end and
        // any rows are discarded.
        if (columns == 0 || !m_expectRows) {
            int rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            }
            return rc == SQLITE_DONE;
        }
        ResultReader reader(statement, m_procedure);
        RowSet rows;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            rows.append(reader.row());
        // An error partway through the rows keeps none of them; run() then reports it through
        // fail().
        if (rc != SQLITE_DONE)
            return false;
        m_outcome->hasResultSet = true;
        m_outcome->columns = reader.columns();
        m_outcome->rows = std::move(rows);
        return true;
    }

    bool fail(const QString &sql)
    {
        m_outcome->ok = false;
        // sqlite3_errmsg still holds the failing call's message, including any text set by the
        // added functions.
        m_outcome->errors.append(serverError(QString::fromUtf8(sqlite3_errmsg(m_db)), sql));
        // Clearing the result set keeps rows from an earlier statement of the batch from reaching
        // the caller along with the error.
        m_outcome->hasResultSet = false;
        m_outcome->columns.clear();
        m_outcome->rows.clear();
        return false;
    }

    sqlite3 *m_db;
    const Bindings &m_bindings;
    bool m_expectRows;
    Outcome *m_outcome;
    const DemoProcedure *m_procedure = nullptr;
};

// A procedure's temporary tables end with it, as on the server.
void dropTemporaryTables(sqlite3 *db)
{
    QList<QByteArray> names;
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM temp.sqlite_master WHERE type = 'table'", -1, &raw,
                           nullptr) != SQLITE_OK)
        return;
    SqliteStatement statement(raw);
    // The names are collected first and the read is reset before any DROP, so no schema read is
    // still pending while tables are dropped.
    while (sqlite3_step(raw) == SQLITE_ROW)
        names.append(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
    statement.reset();
    for (const QByteArray &name : names) {
        const QByteArray sql = "DROP TABLE temp.\"" + name + "\"";
        // Any error from a DROP is ignored.
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
}

} // namespace

DemoBackend::DemoBackend(QString path) : m_path(std::move(path)) {}

DemoBackend::~DemoBackend() = default;

bool DemoBackend::open(QList<ProviderError> *errors)
{
    // An open connection is closed before another is made.
    close();
    // errors may be null, in which case report only returns false.
    auto report = [errors](const QString &description) {
        if (errors)
            errors->append(error(description, 0));
        return false;
    };
    if (m_path == inMemory()) {
        Result<SqliteDb> db = DemoDatabase::openInMemory();
        if (!db)
            return report(db.error().message + QLatin1Char(' ') + db.error().detail);
        m_db = std::move(db).value();
    } else {
        // ensure must make the file ready, because the open below uses READWRITE without CREATE
        // and fails on a missing file.
        if (Result<void> ready = DemoDatabase::ensure(m_path); !ready) {
            const Error &why = ready.error();
            return report(why.detail.isEmpty()
                              ? why.message
                              : why.message + QStringLiteral(" (") + why.detail + QLatin1Char(')'));
        }
        sqlite3 *raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE, nullptr);
        // The handle is wrapped before the check because SQLite returns a handle even when opening
        // fails, and that handle must still be released.
        SqliteDb db(raw);
        if (rc != SQLITE_OK)
            return report(sqliteMessage(raw));
        m_db = std::move(db);
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(m_db.get(), 5000);
    // The added functions belong to this connection, so each open registers them again.
    registerFunctions(m_db.get());
    // The procedure catalog is rebuilt from each newly opened database.
    m_catalog =
        std::make_shared<const DemoProcedureCatalog>(DemoProcedureCatalog::forDatabase(m_db.get()));
    return true;
}

void DemoBackend::close()
{
    m_db.reset();
}

bool DemoBackend::isOpen() const
{
    return m_db != nullptr;
}

Outcome DemoBackend::run(const QString &statement, bool expectRows)
{
    if (!m_db)
        return failure(error(QStringLiteral("Connection closed"), 0));
    // Checked before any parsing, so a NUL anywhere in the text gives error 102.
    if (statement.contains(QChar(0)))
        return failure(nulError(statement));
    if (DemoCallParser::isCall(statement)) {
        const DemoCallParse parsed = DemoCallParser::parse(statement);
        if (!parsed.ok())
            return failure(error(parsed.error.description, parsed.error.nativeNumber));
        return runCall(*parsed.call, expectRows);
    }
    return runPlain(statement, expectRows);
}

Outcome DemoBackend::runCall(const DemoCall &call, bool expectRows)
{
    const DemoProcedure *procedure = m_catalog->find(call.procedure);
    // Only an empty schema or dbo, in any letter case, is accepted; any other schema reports 2812,
    // just like an unknown name.
    if (!procedure ||
        (!call.schema.isEmpty() && call.schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive)))
        return failure(
            error(QStringLiteral("Could not find stored procedure '%1'.").arg(call.qualifiedName()),
                  2812));

    const QList<DemoParameter> &parameters = procedure->parameters;
    // One slot per parameter. An empty optional means not supplied yet, which lets duplicates be
    // caught and later lets defaults fill in.
    QList<std::optional<DemoValue>> values(parameters.size());
    bool namedSeen = false;
    int nextPosition = 0;
    for (int n = 0; n < call.arguments.size(); ++n) {
        const DemoArgument &argument = call.arguments.at(n);
        int index;
        if (argument.isNamed()) {
            namedSeen = true;
            index = procedure->parameterIndex(argument.name);
            if (index < 0)
                return failure(error(QStringLiteral("%1 is not a parameter for procedure %2.")
                                         .arg(argument.name, call.procedure),
                                     8145));
            // This also catches a named argument for a parameter already filled by position, as in
            // EXEC p 1, @a = 2 when @a is the first parameter.
            if (values.at(index))
                return failure(error(QStringLiteral("Parameter '%1' was supplied multiple times.")
                                         .arg(argument.name),
                                     8143));
        } else {
            // n + 1 is the argument's 1-based place: in EXEC p 1, @b = 2, 3 the third argument
            // gives parameter number 3.
            if (namedSeen)
                return failure(error(QStringLiteral("Must pass parameter number %1 and subsequent "
                                                    "parameters as '@name = value'. After the form "
                                                    "'@name = value' has been used, all subsequent "
                                                    "parameters must be passed in the form '@name "
                                                    "= value'.")
                                         .arg(n + 1),
                                     119));
            // Positional arguments fill the parameters in order, counting only positional
            // arguments.
            index = nextPosition++;
            if (index >= parameters.size())
                return failure(error(QStringLiteral("Procedure or function %1 has too many "
                                                    "arguments specified.")
                                         .arg(call.procedure),
                                     8144));
        }
        // Each argument is coerced to its parameter's type here, so a bad value fails before the
        // body runs.
        const DemoCoercion coerced =
            coerceValue(DemoValue::fromArgument(argument), parameters.at(index).type);
        if (!coerced.ok)
            return failure(error(coerced.description, coerced.nativeNumber));
        values[index] = coerced.value;
    }

    Bindings bindings;
    for (int i = 0; i < parameters.size(); ++i) {
        const DemoParameter &parameter = parameters.at(i);
        DemoValue value;
        // A parameter that is neither passed nor defaulted is bound with a default-constructed
        // DemoValue. A default is coerced in the same way as an argument.
        if (values.at(i)) {
            value = *values.at(i);
        } else if (parameter.hasDefault) {
            const DemoCoercion coerced =
                coerceValue(DemoValue::fromVariant(parameter.defaultValue), parameter.type);
            if (!coerced.ok)
                return failure(error(coerced.description, coerced.nativeNumber));
            value = coerced.value;
        }
        bindings.add(parameter.name, value);
    }

    Outcome outcome;
    // The change counter is read before and after the body, so rowsAffected counts every row the
    // procedure changed, whatever statements made the changes.
    const qint64 changesBefore = sqlite3_total_changes64(m_db.get());
    Runner runner(m_db.get(), bindings, expectRows, &outcome);
    runner.setProcedure(procedure);
    // The return value is not checked: a failure is already recorded in outcome, and the temporary
    // tables are dropped either way.
    runner.run(procedure->body);
    dropTemporaryTables(m_db.get());
    outcome.rowsAffected = sqlite3_total_changes64(m_db.get()) - changesBefore;
    return outcome;
}

Outcome DemoBackend::runPlain(const QString &statement, bool expectRows)
{
    // The translation splits the text into declared variables and steps, each step with an
    // optional condition.
    const DemoTranslation translation = DemoDialect::translate(statement);
    if (!translation.ok())
        return failure(error(translation.error.description, translation.error.nativeNumber));

    Outcome outcome;
    Bindings bindings;
    Runner runner(m_db.get(), bindings, expectRows, &outcome);
    const qint64 changesBefore = sqlite3_total_changes64(m_db.get());

    // Variables are declared in order, each with the bindings of those before it. An initial
    // expression can therefore use an earlier variable, but a later one gives error 137.
    for (const DemoVariable &variable : translation.script->variables) {
        if (bindings.contains(variable.name))
            return failure(error(QStringLiteral("The variable name '%1' has already been "
                                                "declared. Variable names must be unique within a "
                                                "query batch or stored procedure.")
                                     .arg(variable.name),
                                 134));
        // A literal is taken as written, and an expression is evaluated with the bindings so far.
        // When evaluation fails, the error is already in outcome, which is returned as it stands.
        DemoValue value;
        if (variable.literal)
            value = DemoValue::fromArgument(*variable.literal);
        else if (!variable.expression.isEmpty() && !runner.evaluate(variable.expression, &value))
            return outcome;
        const DemoCoercion coerced = coerceValue(value, variable.type);
        if (!coerced.ok)
            return failure(error(coerced.description, coerced.nativeNumber));
        bindings.add(variable.name, coerced.value);
    }

    for (const DemoStep &step : translation.script->steps) {
        if (!step.condition.isEmpty()) {
            DemoValue holds;
            if (!runner.evaluate(step.condition, &holds))
                return outcome;
            // Only a nonzero integer counts as true; NULL, text and floats count as false. A step
            // runs when truth differs from negated, so a negated step runs when its condition is
            // false.
            const bool truth = holds.kind == DemoValue::Kind::Integer && holds.integer != 0;
            if (truth == step.negated)
                continue;
        }
        // A failed step ends the batch; the changes of earlier steps stay, and rowsAffected is not
        // computed.
        if (!runner.run(step.sql.toUtf8()))
            return outcome;
    }
    outcome.rowsAffected = sqlite3_total_changes64(m_db.get()) - changesBefore;
    return outcome;
}

/*
 * Rewrites a T-SQL batch for SQLite in two passes. normalise copies the text token by token,
 * dropping a leading dbo schema and the N of national literals while keeping literals, comments
 * and bracketed names intact. translate then walks the normalised text with a DemoSqlScanner:
 * leading DECLAREs become DemoVariables and SET NOCOUNT is skipped. An IF [NOT] EXISTS takes the
 * rest of the text as one conditional step, and anything else becomes one unconditional step. A
 * failure returns a DemoTranslation with no script and an error worded like the server's,
 * positioned in the normalised text.
 */
#include "gateway/demo/DemoDialect.h"

#include "gateway/demo/DemoSqlScanner.h"

#include <QRegularExpression>

namespace {

// Builds a failed translation whose message quotes the token the scanner finds at the position, or
// the one before it when only blanks follow; the native number keeps the default of
// DemoSyntaxError.
DemoTranslation failAt(const DemoSqlScanner &s, qsizetype position)
{
    DemoTranslation result;
    result.error.description =
        QStringLiteral("Incorrect syntax near '%1'.").arg(s.tokenAt(position));
    result.error.position = position;
    return result;
}

// A value of DECLARE: a literal, NULL, a variable or a function call.
bool readInitialValue(DemoSqlScanner &s, DemoVariable *variable)
{
    // The start is kept so that a variable or a function call is stored as its source text, blanks
    // included: "GETDATE ( )" is kept as written.
    const qsizetype start = s.pos();
    QString text;
    bool national = false;
    switch (s.readString(&text, &national)) {
    // An opening quote with no closing one fails the DECLARE rather than falling through to the
    // other forms.
    case DemoSqlScanner::Literal::Unterminated:
        return false;
    case DemoSqlScanner::Literal::Ok: {
        DemoArgument literal;
        literal.kind = DemoArgument::Kind::Text;
        literal.text = text;
        literal.national = national;
        variable->literal = literal;
        return true;
    }
    case DemoSqlScanner::Literal::None:
        break;
    }
    // Numbers are tried after strings and before words, so a leading sign or digit is a number; a
    // word such as null has no digits and falls through.
    if (s.readNumber(&text)) {
        DemoArgument literal;
        literal.kind = DemoArgument::Kind::Number;
        literal.text = text;
        variable->literal = literal;
        return true;
    }
    // NULL becomes a literal of the default kind Null, which tells it apart from a missing initial
    // value, where literal stays empty.
    if (s.takeWord(QLatin1String("null"))) {
        variable->literal = DemoArgument{};
        return true;
    }
    // A variable reference is kept as text, e.g. "@start", to be evaluated with the step.
    if (s.take(QLatin1Char('@'))) {
        if (s.readWord().isEmpty())
            return false;
        variable->expression = s.text().mid(start, s.pos() - start);
        return true;
    }
    // Otherwise only a word followed by a parenthesised argument list is accepted; a bare word
    // fails.
    if (s.readWord().isEmpty())
        return false;
    s.skipBlanks();
    if (!s.skipParenthesised())
        return false;
    variable->expression = s.text().mid(start, s.pos() - start);
    return true;
}

// Trims and strips one pair of enclosing brackets, so "[Log]" and "Log" compare equal.
QString unquoted(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// "CREATE TABLE IF NOT EXISTS" for the updater's test of its own table.
std::optional<QString> createIfMissing(const QString &condition, const QString &statement)
{
    // Captures the quoted name inside object_id(...); the N is optional because normalise has
    // usually removed it already.
    static const QRegularExpression objectId(QStringLiteral(R"(object_id\s*\(\s*N?'([^']+)'\s*\))"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Captures the table name right after CREATE TABLE, either bracketed or running up to a blank
    // or '('.
    static const QRegularExpression createTable(
        QStringLiteral(R"(^\s*create\s+table\s+(\[[^\]]+\]|[^\s(]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch id = objectId.match(condition);
    const QRegularExpressionMatch create = createTable.match(statement);
    if (!id.hasMatch() || !create.hasMatch())
        return std::nullopt;
    // A test is folded only when it names the table the statement creates. For condition "...
    // object_id('Log') ..." and statement "CREATE TABLE [Log] (Id int)", both names unquote to
    // Log, and the result is "CREATE TABLE IF NOT EXISTS [Log] (Id int)".
    if (unquoted(id.captured(1)).compare(unquoted(create.captured(1)), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + statement.mid(create.capturedStart(1));
}

// SQLite has no file groups: "... ) ON [PRIMARY]" loses the clause.
QString withoutFileGroup(const QString &sql)
{
    // Matches only at the very end of the text, after a closing parenthesis; group 2 keeps an
    // optional ';', so ") ON [PRIMARY];" becomes ");" and trailing blanks go.
    static const QRegularExpression fileGroup(
        QStringLiteral(R"(\)\s*ON\s+(\[PRIMARY\]|PRIMARY)\s*(;?)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(fileGroup, QStringLiteral(")\\2"));
    return out;
}

} // namespace

// Copies the text piece by piece, choosing a branch by the character at the cursor; literals,
// comments and bracketed names are copied whole so nothing inside them changes.
QString DemoDialect::normalise(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    DemoSqlScanner s(sql);
    // True when the last character written belongs to a name or a qualified path. A word or
    // bracket after it then continues that name and is never taken for a fresh dbo prefix:
    // "x.dbo.y" stays as it is.
    auto previousIsName = [&out]() {
        if (out.isEmpty())
            return false;
        const QChar c = out.back();
        return DemoSqlScanner::isWordChar(c) || c == QLatin1Char('.') || c == QLatin1Char('@') ||
               c == QLatin1Char('#');
    };
    // After "dbo" or "[dbo]": blanks and a point make it a schema prefix.
    auto takeSchemaDot = [&s]() {
        // Restores the cursor when no point follows, so a name dbo used on its own stays.
        const qsizetype at = s.pos();
        s.skipBlanks();
        if (s.take(QLatin1Char('.'))) {
            s.skipBlanks();
            return true;
        }
        s.setPos(at);
        return false;
    };

    while (!s.atEnd()) {
        const qsizetype start = s.pos();
        const QChar c = s.peek();
        QString ignored;
        if (c == QLatin1Char('\'')) {
            s.readString(&ignored);
            // An unterminated literal leaves the cursor in place; the rest of the text is then
            // copied as it is, which also ends the loop.
            if (s.pos() == start)
                s.setPos(sql.size());
            out.append(QStringView(sql).mid(start, s.pos() - start));
        } else if (c == QLatin1Char('-') && s.peek(1) == QLatin1Char('-')) {
            // A line comment runs up to, but not over, the line break, which the next round
            // copies.
            qsizetype end = sql.indexOf(QLatin1Char('\n'), start);
            s.setPos(end < 0 ? sql.size() : end);
            out.append(QStringView(sql).mid(start, s.pos() - start));
        } else if (c == QLatin1Char('/') && s.peek(1) == QLatin1Char('*')) {
            // A block comment without its end runs to the end of the text.
            const qsizetype end = sql.indexOf(QLatin1String("*/"), start + 2);
            s.setPos(end < 0 ? sql.size() : end + 2);
            out.append(QStringView(sql).mid(start, s.pos() - start));
        } else if (c == QLatin1Char('[')) {
            // Only a bracketed name that starts a name can lose its schema: "[dbo].[T]" becomes
            // "[T]", while "x.[dbo]" keeps it.
            const bool atName = !previousIsName();
            // An unclosed bracket is copied with everything after it, which ends the scan.
            if (!s.readBracketed(&ignored)) {
                s.setPos(sql.size());
                out.append(QStringView(sql).mid(start));
            } else if (atName && ignored.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
                       takeSchemaDot()) {
                // schema prefix dropped
            } else {
                out.append(QStringView(sql).mid(start, s.pos() - start));
            }
        } else if (DemoSqlScanner::isWordStart(c) && !previousIsName()) {
            const QString word = s.readWord();
            if (word.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 && takeSchemaDot())
                continue;
            // Dropping the N leaves the cursor on the quote, so the next round copies the literal:
            // N'abc' becomes 'abc'.
            if (word.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 &&
                s.peek() == QLatin1Char('\''))
                continue;
            out.append(word);
        } else if (DemoSqlScanner::isWordChar(c)) {
            // A word continuing a name is copied whole; a run starting with a digit is refused by
            // readWord and is copied one character at a time.
            out.append(s.readWord().isEmpty() ? QString(c) : sql.mid(start, s.pos() - start));
            if (s.pos() == start)
                s.setPos(start + 1);
        } else {
            // Any other single character, blanks and punctuation included, is copied unchanged.
            out.append(c);
            s.setPos(start + 1);
        }
    }
    return out;
}

DemoTranslation DemoDialect::translate(const QString &statement)
{
    // Works on the normalised text, so error positions refer to it and not to the statement as
    // sent.
    const QString sql = normalise(statement);
    DemoSqlScanner s(sql);
    DemoScript script;

    // Each round reads one leading statement. DECLARE and SET NOCOUNT continue the loop, while IF
    // or any other statement takes the rest of the text and ends it.
    for (;;) {
        s.skipBlanks();
        // Empty statements and the separators between leading statements are skipped.
        while (s.take(QLatin1Char(';')))
            s.skipBlanks();
        const qsizetype at = s.pos();

        if (s.takeWord(QLatin1String("declare"))) {
            // One DECLARE may list several variables separated by commas.
            do {
                s.skipBlanks();
                const qsizetype nameAt = s.pos();
                if (!s.take(QLatin1Char('@')))
                    return failAt(s, nameAt);
                DemoVariable variable;
                const QString name = s.readWord();
                if (name.isEmpty())
                    return failAt(s, nameAt);
                variable.name = QLatin1Char('@') + name;
                s.skipBlanks();
                // AS between the name and the type is optional.
                s.takeWord(QLatin1String("as"));
                s.skipBlanks();
                const qsizetype typeAt = s.pos();
                if (s.readWord().isEmpty())
                    return failAt(s, typeAt);
                const qsizetype afterType = s.pos();
                s.skipBlanks();
                // A parenthesised size such as "(20)" joins the type only when it follows and is
                // closed. Otherwise the cursor goes back to just after the type word, so the
                // blanks are left for the next step.
                if (s.peek() != QLatin1Char('(') || !s.skipParenthesised())
                    s.setPos(afterType);
                variable.typeText = sql.mid(typeAt, s.pos() - typeAt);
                variable.type = DemoSqlType::parse(variable.typeText);
                if (!variable.type.isKnown()) {
                    DemoTranslation result;
                    // The variable number counts every variable declared so far in the whole text,
                    // starting at 1, not only those of this DECLARE.
                    result.error.description =
                        QStringLiteral("Column, parameter, or variable #%1: Cannot find data "
                                       "type %2.")
                            .arg(script.variables.size() + 1)
                            .arg(variable.typeText.trimmed());
                    result.error.nativeNumber = 2715;
                    result.error.position = typeAt;
                    return result;
                }
                s.skipBlanks();
                // Without '=' the variable gets neither a literal nor an expression.
                if (s.take(QLatin1Char('='))) {
                    s.skipBlanks();
                    const qsizetype valueAt = s.pos();
                    if (!readInitialValue(s, &variable))
                        return failAt(s, valueAt);
                }
                script.variables.append(variable);
                s.skipBlanks();
            } while (s.take(QLatin1Char(',')));
            continue;
        }

        // Only SET NOCOUNT ON or OFF is accepted and dropped; any other SET fails at the SET
        // itself.
        if (s.takeWord(QLatin1String("set"))) {
            s.skipBlanks();
            if (s.takeWord(QLatin1String("nocount"))) {
                s.skipBlanks();
                if (s.takeWord(QLatin1String("on")) || s.takeWord(QLatin1String("off")))
                    continue;
            }
            return failAt(s, at);
        }

        if (s.takeWord(QLatin1String("if"))) {
            s.skipBlanks();
            const bool negated = s.takeWord(QLatin1String("not"));
            s.skipBlanks();
            if (!s.takeWord(QLatin1String("exists")))
                return failAt(s, s.pos());
            s.skipBlanks();
            const qsizetype open = s.pos();
            if (!s.skipParenthesised())
                return failAt(s, open);
            // Takes the text between the outer parentheses, without them. For "(select 1)" with
            // open at 0, the cursor ends at 10, giving mid(1, 8) = "select 1".
            const QString condition = sql.mid(open + 1, s.pos() - open - 2).trimmed();
            const QString rest = withoutFileGroup(sql.mid(s.pos()).trimmed());
            // IF needs a statement after its condition.
            if (rest.isEmpty())
                return failAt(s, s.pos());
            DemoStep step;
            // Only IF NOT EXISTS over the table being created becomes an unconditional CREATE
            // TABLE IF NOT EXISTS; every other IF keeps its condition for the backend to test.
            if (const auto create = negated ? createIfMissing(condition, rest) : std::nullopt) {
                step.sql = *create;
            } else {
                step.condition = QStringLiteral("EXISTS (") + condition + QLatin1Char(')');
                step.negated = negated;
                step.sql = rest;
            }
            script.steps.append(step);
            // The statement under IF takes the whole rest of the text, so nothing after it is read
            // as a further leading statement.
            break;
        }

        // Everything from the first token that is not DECLARE, SET or IF becomes one unconditional
        // step.
        const QString rest = sql.mid(at).trimmed();
        if (!rest.isEmpty())
            script.steps.append(DemoStep{QString(), false, withoutFileGroup(rest)});
        break;
    }

    DemoTranslation result;
    result.script = std::move(script);
    return result;
}

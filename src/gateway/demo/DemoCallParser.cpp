/*
 * Turns a statement into a DemoCall and decides whether a statement should be read as a call at
 * all. isCall looks only at the first word. parse walks one DemoSqlScanner forward through an
 * optional exec or execute, a one- or two-part name and a comma-separated argument list. On
 * failure it returns a DemoCallParse whose error holds a server-style message and the scanner
 * position where reading stopped, with the call left empty. On success only the call is filled in.
 */
#include "gateway/demo/DemoCallParser.h"

#include "gateway/demo/DemoSqlScanner.h"

#include <QSet>

namespace {

// The offending token is whatever the scanner reports at that position, quoted into the server's
// generic syntax message.
DemoCallParse failAt(const DemoSqlScanner &s, qsizetype position)
{
    DemoCallParse result;
    result.error.description =
        QStringLiteral("Incorrect syntax near '%1'.").arg(s.tokenAt(position));
    result.error.position = position;
    return result;
}

// The content is what was read before the input ran out. It is paired with native number 105,
// unlike plain syntax failures, which set no number.
DemoCallParse unclosedAt(const QString &content, qsizetype position)
{
    DemoCallParse result;
    result.error.description =
        QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(content);
    result.error.nativeNumber = 105;
    result.error.position = position;
    return result;
}

// A bracketed part must be closed and non-empty, so "[]" fails like a missing name. Otherwise a
// bare word is read, and an empty word means there is no name here.
bool readNamePart(DemoSqlScanner &s, QString *part)
{
    if (s.peek() == QLatin1Char('['))
        return s.readBracketed(part) && !part->isEmpty();
    *part = s.readWord();
    return !part->isEmpty();
}

} // namespace

// Null yields an invalid QVariant. A number with no dot becomes qlonglong when it fits, so "42"
// gives 42. "1.50" gives 1.5 as a double. A dotless number too large for qlonglong falls back to
// double.
QVariant DemoArgument::value() const
{
    switch (kind) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return text;
    case Kind::Number:
        break;
    }
    if (!text.contains(QLatin1Char('.'))) {
        bool ok = false;
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            return whole;
    }
    return text.toDouble();
}

// Schema "dbo" and procedure "p" give "dbo.p". Without a schema, only the procedure name is
// returned.
QString DemoCall::qualifiedName() const
{
    return schema.isEmpty() ? procedure : schema + QLatin1Char('.') + procedure;
}

// Any statement whose first word is not one of these keywords (compared in lower case) counts as a
// call, including "exec p" and a bare "p 1". A leading bracket always counts. A statement that is
// empty or starts with a symbol does not.
bool DemoCallParser::isCall(const QString &statement)
{
    static const QSet<QString> keywords = {
        QStringLiteral("select"),     QStringLiteral("declare"),   QStringLiteral("if"),
        QStringLiteral("insert"),     QStringLiteral("update"),    QStringLiteral("delete"),
        QStringLiteral("create"),     QStringLiteral("with"),      QStringLiteral("alter"),
        QStringLiteral("drop"),       QStringLiteral("set"),       QStringLiteral("begin"),
        QStringLiteral("truncate"),   QStringLiteral("merge"),     QStringLiteral("use"),
        QStringLiteral("print"),      QStringLiteral("grant"),     QStringLiteral("revoke"),
        QStringLiteral("deny"),       QStringLiteral("return"),    QStringLiteral("while"),
        QStringLiteral("commit"),     QStringLiteral("rollback"),  QStringLiteral("save"),
        QStringLiteral("open"),       QStringLiteral("close"),     QStringLiteral("fetch"),
        QStringLiteral("deallocate"), QStringLiteral("raiserror"), QStringLiteral("throw"),
        QStringLiteral("waitfor"),    QStringLiteral("goto"),      QStringLiteral("dbcc"),
        QStringLiteral("backup"),     QStringLiteral("restore"),   QStringLiteral("bulk"),
        QStringLiteral("checkpoint"), QStringLiteral("kill"),      QStringLiteral("replace"),
        QStringLiteral("pragma"),     QStringLiteral("vacuum"),    QStringLiteral("explain"),
        QStringLiteral("values"),     QStringLiteral("reindex"),   QStringLiteral("analyze"),
        QStringLiteral("attach"),     QStringLiteral("detach"),    QStringLiteral("end"),
    };
    DemoSqlScanner s(statement);
    s.skipBlanks();
    if (s.peek() == QLatin1Char('['))
        return true;
    const QString word = s.readWord();
    if (word.isEmpty())
        return false;
    return !keywords.contains(word.toLower());
}

DemoCallParse DemoCallParser::parse(const QString &statement)
{
    DemoSqlScanner s(statement);
    DemoCall call;

    s.skipBlanks();
    // The keyword is optional. Either way a name must follow, and hasExec only records that the
    // keyword was written.
    call.hasExec = s.takeWord(QLatin1String("execute")) || s.takeWord(QLatin1String("exec"));
    s.skipBlanks();

    QString first;
    const qsizetype nameAt = s.pos();
    if (!readNamePart(s, &first))
        return failAt(s, nameAt);
    // If no dot follows, the position is restored here so that the blank-after-name check below
    // sees the character right after the name.
    const qsizetype afterFirst = s.pos();
    s.skipBlanks();
    if (s.take(QLatin1Char('.'))) {
        s.skipBlanks();
        const qsizetype secondAt = s.pos();
        QString second;
        if (!readNamePart(s, &second))
            return failAt(s, secondAt);
        call.schema = first;
        call.procedure = second;
    } else {
        s.setPos(afterFirst);
        call.procedure = first;
    }
    // Blanks must part the name from its first argument: "exec x'a'" is no call.
    if (!s.atEnd() && !DemoSqlScanner::isBlank(s.peek()) && s.peek() != QLatin1Char(';'))
        return failAt(s, s.pos());

    s.skipBlanks();
    // The loop runs only when something other than a semicolon follows the name. It leaves through
    // the break once an argument is not followed by a comma.
    const bool hasArguments = !s.atEnd() && s.peek() != QLatin1Char(';');
    while (hasArguments) {
        DemoArgument argument;
        s.skipBlanks();
        // Named form "@name = value". The name keeps its "@", and a missing "=" fails at whatever
        // stands in its place.
        if (s.peek() == QLatin1Char('@')) {
            const qsizetype at = s.pos();
            s.take(QLatin1Char('@'));
            const QString name = s.readWord();
            if (name.isEmpty())
                return failAt(s, at);
            argument.name = QLatin1Char('@') + name;
            s.skipBlanks();
            if (!s.take(QLatin1Char('=')))
                return failAt(s, s.pos());
            s.skipBlanks();
        }

        const qsizetype valueAt = s.pos();
        QString text;
        bool national = false;
        // None means no quote starts here, so a number is tried first, then the word null.
        // Anything else is a syntax error at the value.
        switch (s.readString(&text, &national)) {
        case DemoSqlScanner::Literal::Unterminated:
            return unclosedAt(text, valueAt);
        case DemoSqlScanner::Literal::Ok:
            argument.kind = DemoArgument::Kind::Text;
            argument.text = text;
            argument.national = national;
            break;
        case DemoSqlScanner::Literal::None:
            if (s.readNumber(&text)) {
                argument.kind = DemoArgument::Kind::Number;
                argument.text = text;
            } else if (s.takeWord(QLatin1String("null"))) {
                argument.kind = DemoArgument::Kind::Null;
            } else {
                return failAt(s, valueAt);
            }
            break;
        }
        call.arguments.append(argument);

        s.skipBlanks();
        if (!s.take(QLatin1Char(',')))
            break;
    }

    // One trailing semicolon is allowed. Anything left over fails: in "exec p 1 2", the error
    // points at the "2".
    s.skipBlanks();
    s.take(QLatin1Char(';'));
    s.skipBlanks();
    if (!s.atEnd())
        return failAt(s, s.pos());

    DemoCallParse result;
    result.call = std::move(call);
    return result;
}

/*
 * Parses template expressions into ExprNode trees and evaluates them against an EvalContext. A
 * recursive-descent Parser reads, from loosest to tightest: or/xor, and, not, a single comparison,
 * + and -, * / div mod, unary signs, and then literals, references, calls and brackets. It keeps
 * the first error with its position and limits both nesting depth and tree height. evaluate walks
 * a tree, returns the first error value it meets, short-circuits and/or and IIF, and sends calls
 * to callFunction, which checks and converts arguments before computing. splitText cuts a text
 * with embedded expressions into literal and expression parts.
 */
#include "output/report/ReportExpression.h"

#include "output/report/ReportFormat.h"

#include <cfenv>
#include <cmath>

namespace Report {

namespace {

// Deeper nesting than any template needs; it keeps hostile input from
// exhausting the stack.
constexpr int kMaxDepth = 200;

struct FunctionInfo
{
    const char *name;
    Function function;
    int minArgs;
    int maxArgs;
};

// Each entry gives the upper-case name, the function it parses to and its allowed argument count.
// FORMAT takes the pattern plus up to kMaxFormatValues values. SUM to COUNT parse here, but
// callFunction computes none of them.
const FunctionInfo kFunctions[] = {
    {"IIF", Function::IIF, 3, 3},
    {"FORMATFLOAT", Function::FormatFloat, 2, 2},
    {"FORMATDATETIME", Function::FormatDateTime, 2, 2},
    {"UPPERCASE", Function::UpperCase, 1, 1},
    {"LOWERCASE", Function::LowerCase, 1, 1},
    {"TRIM", Function::Trim, 1, 1},
    {"TRIMLEFT", Function::TrimLeft, 1, 1},
    {"TRIMRIGHT", Function::TrimRight, 1, 1},
    {"COPY", Function::Copy, 2, 3},
    {"LENGTH", Function::Length, 1, 1},
    {"POS", Function::Pos, 2, 2},
    {"INTTOSTR", Function::IntToStr, 1, 1},
    {"FLOATTOSTR", Function::FloatToStr, 1, 1},
    {"DATETOSTR", Function::DateToStr, 1, 1},
    {"TIMETOSTR", Function::TimeToStr, 1, 1},
    {"STRTOINT", Function::StrToInt, 1, 1},
    {"STRTOFLOAT", Function::StrToFloat, 1, 1},
    {"ROUND", Function::Round, 1, 1},
    {"TRUNC", Function::Trunc, 1, 1},
    {"ABS", Function::Abs, 1, 1},
    {"NOW", Function::Now, 0, 0},
    {"FORMAT", Function::Format, 1, 1 + kMaxFormatValues},
    {"FORMATMASKTEXT", Function::FormatMaskText, 2, 2},
    {"STRTODATE", Function::StrToDate, 1, 1},
    {"YEAROF", Function::YearOf, 1, 1},
    {"MONTHOF", Function::MonthOf, 1, 1},
    {"DAYOF", Function::DayOf, 1, 1},
    {"DAYOFWEEK", Function::DayOfWeek, 1, 1},
    {"INCMONTH", Function::IncMonth, 1, 2},
    {"ENCODEDATE", Function::EncodeDate, 3, 3},
    {"DATETIMETOSTR", Function::DateTimeToStr, 1, 1},
    {"VARTOSTR", Function::VarToStr, 1, 1},
    {"INT", Function::Int, 1, 1},
    {"FRAC", Function::Frac, 1, 1},
    {"SUM", Function::Sum, 1, 3},
    {"AVG", Function::Avg, 1, 3},
    {"MIN", Function::Min, 1, 3},
    {"MAX", Function::Max, 1, 3},
    {"COUNT", Function::Count, 1, 2},
};

// A linear search without regard to case: "copy", "Copy" and "COPY" find the same entry, and an
// unknown name gives nullptr.
const FunctionInfo *findFunction(QStringView name)
{
    for (const FunctionInfo &f : kFunctions) {
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    // '#' counts as an identifier character so that Page#, TotalPages# and Line# read as one name.
    // isIdentStart does not let it begin one.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

ExprPtr makeNode(ExprNode::Kind kind)
{
    auto n = std::make_unique<ExprNode>();
    n->kind = kind;
    return n;
}

ExprPtr makeBinary(Op op, ExprPtr l, ExprPtr r)
{
    auto n = makeNode(ExprNode::Kind::Binary);
    n->code = static_cast<quint8>(op);
    // Height is one more than the taller operand, so a chain a+b+c+… grows by one level per
    // operator. grown() checks that height against kMaxExpressionHeight.
    n->height = 1 + std::max(l->height, r->height);
    n->args.push_back(std::move(l));
    n->args.push_back(std::move(r));
    return n;
}

ExprPtr makeUnary(Op op, ExprPtr a)
{
    auto n = makeNode(ExprNode::Kind::Unary);
    n->code = static_cast<quint8>(op);
    n->height = 1 + a->height;
    n->args.push_back(std::move(a));
    return n;
}

// A reference written between '<' and '>' or bare: Datos."campo", ZUNT."Año",
// Nombre.Empresa, Page#.
ExprPtr referenceNode(QString text)
{
    text = text.trimmed();
    const qsizetype q = text.indexOf(QLatin1String(".\""));
    // A qualified reference needs a `."` after at least one character and a closing quote. For
    // Datos."campo" (13 characters), q is 5, the qualifier is "Datos" and the name is mid(7, 5),
    // "campo". A text such as a." is too short and stays a plain name.
    if (q > 0 && text.endsWith(QLatin1Char('"')) && text.size() >= q + 3) {
        auto n = makeNode(ExprNode::Kind::Qualified);
        n->qualifier = text.left(q).trimmed();
        n->name = text.mid(q + 2, text.size() - q - 3);
        return n;
    }
    if (text.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) {
        auto n = makeNode(ExprNode::Kind::System);
        // The three names differ in their first letter, so p, t or l picks the system value.
        const QChar c = text[0].toLower();
        n->code = static_cast<quint8>(c == QLatin1Char('p')   ? SystemValue::Page
                                      : c == QLatin1Char('t') ? SystemValue::TotalPages
                                                              : SystemValue::Line);
        n->name = text;
        return n;
    }
    // Anything else becomes a Name node, which evaluate() turns into an error marker naming it.
    auto n = makeNode(ExprNode::Kind::Name);
    n->name = text;
    return n;
}

class Parser
{
public:
    explicit Parser(QStringView text) : m_s(text) {}

    ExprPtr parse(QString *error)
    {
        ExprPtr e = parseOr();
        skipSpace();
        // After a complete expression, any leftover non-space text is an error: "1 2" reads 1 and
        // then fails at the 2.
        if (e && m_pos < m_s.size())
            fail(QStringLiteral("texto de más: «%1»").arg(m_s.mid(m_pos, 20).toString()));
        // Any recorded error throws away the tree, even one built before the failure. The message
        // goes to *error when a pointer is given.
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return nullptr;
        }
        return e;
    }

private:
    QStringView m_s;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QString m_error;

    ExprPtr fail(const QString &message)
    {
        // Only the first failure is kept, with a 1-based position: failing at index 4 reports
        // "posición 5". Later fail calls while the parser unwinds do not overwrite it.
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 (posición %2)").arg(message).arg(m_pos + 1);
        return nullptr;
    }

    // A chain of operators grows the tree one level per operator without
    // nesting; it stops as soon as it is too tall, before it is ever walked.
    ExprPtr grown(ExprPtr node)
    {
        if (node->height > kMaxExpressionHeight)
            return fail(QStringLiteral("expresión demasiado larga"));
        return node;
    }

    bool atEnd() const { return m_pos >= m_s.size(); }
    // Past the end, peek returns a null QChar, which matches none of the characters tested.
    // Lookahead therefore needs no bounds checks.
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_s.size() ? m_s[m_pos + ahead] : QChar();
    }

    void skipSpace()
    {
        while (!atEnd() && (m_s[m_pos].isSpace()))
            ++m_pos;
    }

    bool matchChar(QChar c)
    {
        skipSpace();
        if (peek() == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool matchKeyword(const char *kw)
    {
        skipSpace();
        const qsizetype n = static_cast<qsizetype>(qstrlen(kw));
        if (m_pos + n > m_s.size())
            return false;
        if (m_s.mid(m_pos, n).compare(QLatin1String(kw), Qt::CaseInsensitive) != 0)
            return false;
        // A keyword must be followed by a non-identifier character, so "order" is not read as
        // "or", and "divide" is not read as div.
        if (m_pos + n < m_s.size() && isIdentChar(m_s[m_pos + n]))
            return false;
        m_pos += n;
        return true;
    }

    struct DepthGuard
    {
        // Raises the depth for the guard's lifetime and lowers it again on every return path,
        // early failures included.
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
        int &depth;
    };

    ExprPtr parseOr()
    {
        DepthGuard guard(m_depth);
        // Each bracketed group and each function argument re-enters parseOr, so this count tracks
        // how deep brackets and calls nest. Going past kMaxDepth fails before recursing further.
        if (m_depth > kMaxDepth)
            return fail(QStringLiteral("expresión demasiado anidada"));
        ExprPtr left = parseAnd();
        // The loop builds a left-leaning tree: a or b xor c becomes (a or b) xor c.
        while (left) {
            Op op;
            if (matchKeyword("or"))
                op = Op::Or;
            else if (matchKeyword("xor"))
                op = Op::Xor;
            else
                break;
            ExprPtr right = parseAnd();
            // A failed operand returns nullptr at once; its error is already recorded.
            if (!right)
                return nullptr;
            left = grown(makeBinary(op, std::move(left), std::move(right)));
        }
        return left;
    }

    ExprPtr parseAnd()
    {
        ExprPtr left = parseNot();
        while (left && matchKeyword("and")) {
            ExprPtr right = parseNot();
            if (!right)
                return nullptr;
            left = grown(makeBinary(Op::And, std::move(left), std::move(right)));
        }
        return left;
    }

    ExprPtr parseNot()
    {
        // not binds looser than comparison, so not a = b means not (a = b). Repeated not recurses,
        // and the guard counts each level.
        if (matchKeyword("not")) {
            DepthGuard guard(m_depth);
            if (m_depth > kMaxDepth)
                return fail(QStringLiteral("expresión demasiado anidada"));
            ExprPtr a = parseNot();
            return a ? grown(makeUnary(Op::Not, std::move(a))) : nullptr;
        }
        return parseComparison();
    }

    ExprPtr parseComparison()
    {
        ExprPtr left = parseAdditive();
        if (!left)
            return nullptr;
        skipSpace();
        Op op;
        const QChar c = peek();
        const QChar d = peek(1);
        // Two-character operators are tested before their one-character prefixes, so "<=" is not
        // read as "<" followed by "=".
        if (c == QLatin1Char('=')) {
            op = Op::Eq;
            m_pos += 1;
        } else if (c == QLatin1Char('<') && d == QLatin1Char('>')) {
            op = Op::Ne;
            m_pos += 2;
        } else if (c == QLatin1Char('<') && d == QLatin1Char('=')) {
            op = Op::Le;
            m_pos += 2;
        } else if (c == QLatin1Char('>') && d == QLatin1Char('=')) {
            op = Op::Ge;
            m_pos += 2;
        } else if (c == QLatin1Char('<')) {
            op = Op::Lt;
            m_pos += 1;
        } else if (c == QLatin1Char('>')) {
            op = Op::Gt;
            m_pos += 1;
        } else {
            // Only one comparison is taken. In a = b = c the second "=" is left unread, and the
            // caller reports it as an error.
            return left;
        }
        ExprPtr right = parseAdditive();
        if (!right)
            return nullptr;
        return grown(makeBinary(op, std::move(left), std::move(right)));
    }

    ExprPtr parseAdditive()
    {
        ExprPtr left = parseMultiplicative();
        while (left) {
            skipSpace();
            Op op;
            // Because parseUnary handles a leading sign, 1 - -2 reads as 1 minus the negation of
            // 2.
            if (peek() == QLatin1Char('+'))
                op = Op::Add;
            else if (peek() == QLatin1Char('-'))
                op = Op::Sub;
            else
                break;
            ++m_pos;
            ExprPtr right = parseMultiplicative();
            if (!right)
                return nullptr;
            left = grown(makeBinary(op, std::move(left), std::move(right)));
        }
        return left;
    }

    ExprPtr parseMultiplicative()
    {
        ExprPtr left = parseUnary();
        while (left) {
            skipSpace();
            Op op;
            if (peek() == QLatin1Char('*')) {
                op = Op::Mul;
                ++m_pos;
            } else if (peek() == QLatin1Char('/')) {
                op = Op::Div;
                ++m_pos;
            } else if (matchKeyword("div")) {
                op = Op::IntDiv;
            } else if (matchKeyword("mod")) {
                op = Op::Mod;
            } else {
                break;
            }
            ExprPtr right = parseUnary();
            if (!right)
                return nullptr;
            left = grown(makeBinary(op, std::move(left), std::move(right)));
        }
        return left;
    }

    ExprPtr parseUnary()
    {
        skipSpace();
        // Signs stack by recursion: --3 becomes Neg(Neg(3)), and each level counts toward the
        // depth limit.
        if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+')) {
            const Op op = peek() == QLatin1Char('-') ? Op::Neg : Op::Plus;
            ++m_pos;
            DepthGuard guard(m_depth);
            if (m_depth > kMaxDepth)
                return fail(QStringLiteral("expresión demasiado anidada"));
            ExprPtr a = parseUnary();
            return a ? grown(makeUnary(op, std::move(a))) : nullptr;
        }
        return parsePrimary();
    }

    ExprPtr parseNumber()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && m_s[m_pos].isDigit())
            ++m_pos;
        bool isReal = false;
        // A dot belongs to the number only when a digit follows it, so 3.x stops before the dot.
        if (peek() == QLatin1Char('.') && peek(1).isDigit()) {
            ++m_pos;
            while (!atEnd() && m_s[m_pos].isDigit())
                ++m_pos;
        }
        // An exponent needs a digit, optionally after a sign, right after the e: 1e5 and 2E-3
        // qualify, while a lone 1e stops before the e. Only an exponent marks the number as real.
        if ((peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) &&
            (peek(1).isDigit() ||
             ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && peek(2).isDigit()))) {
            isReal = true;
            m_pos += 2;
            while (!atEnd() && m_s[m_pos].isDigit())
                ++m_pos;
        }
        const QStringView text = m_s.mid(start, m_pos - start);
        auto n = makeNode(ExprNode::Kind::Literal);
        // Text without an exponent is read as a Decimal when fromText accepts it. Otherwise, and
        // for every exponent form, it is read as a double, and a text that fails that too is an
        // error.
        if (!isReal) {
            if (const auto d = Decimal::fromText(text)) {
                n->value = Value(Number(*d));
                return n;
            }
        }
        bool ok = false;
        const double x = text.toString().toDouble(&ok);
        if (!ok)
            return fail(QStringLiteral("número mal escrito"));
        n->value = Value(Number::fromDouble(x));
        return n;
    }

    // 'text' with '' for a quote, #13 for a character; adjacent pieces join.
    ExprPtr parseString()
    {
        QString out;
        for (;;) {
            const QChar c = peek();
            // Either quote kind opens a piece, and only the same kind closes it. Inside, a doubled
            // quote gives one quote: 'it''s' is it's.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                ++m_pos;
                for (;;) {
                    if (atEnd())
                        return fail(QStringLiteral("falta cerrar un texto entre comillas"));
                    const QChar x = m_s[m_pos++];
                    if (x == c) {
                        if (peek() == c) {
                            out += c;
                            ++m_pos;
                            continue;
                        }
                        break;
                    }
                    out += x;
                }
            } else if (c == QLatin1Char('#') && peek(1).isDigit()) {
                ++m_pos;
                int code = 0;
                while (!atEnd() && m_s[m_pos].isDigit()) {
                    // The code is capped at 0x10FFFF as each digit is added, so a long run of
                    // digits cannot overflow the int.
                    code = std::min(code * 10 + m_s[m_pos].digitValue(), 0x10FFFF);
                    ++m_pos;
                }
                // Only codes 1 to 0xD7FF become a character; #0 and larger codes add nothing.
                // 'a'#13'b' joins into three characters with code 13 in the middle.
                if (code > 0 && code < 0xD800)
                    out += QChar(code);
            } else {
                // Pieces join only when they touch; a space ends the literal.
                break;
            }
        }
        auto n = makeNode(ExprNode::Kind::Literal);
        n->value = Value(out);
        return n;
    }

    // <...> up to its '>', quoted parts skipped.
    ExprPtr parseAngleReference()
    {
        ++m_pos; // '<'
        const qsizetype start = m_pos;
        QChar quote;
        while (!atEnd()) {
            const QChar c = m_s[m_pos];
            // Inside a quoted part, '>' does not end the reference, so <Datos."a>b"> reads the
            // whole name.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
            ++m_pos;
        }
        // Reaching the end means no '>' was found outside quotes.
        if (atEnd())
            return fail(QStringLiteral("falta el «>» de una referencia"));
        const QString inner = m_s.mid(start, m_pos - start).toString();
        ++m_pos; // '>'
        if (inner.trimmed().isEmpty())
            return fail(QStringLiteral("referencia vacía"));
        return referenceNode(inner);
    }

    ExprPtr parseIdentifier()
    {
        const qsizetype start = m_pos;
        while (!atEnd()) {
            const QChar c = m_s[m_pos];
            // A dot joins the name only when a letter or '_' follows it. Nombre.Empresa is one
            // name, while Datos."x" stops before the dot.
            if (isIdentChar(c)) {
                ++m_pos;
            } else if (c == QLatin1Char('.') && isIdentStart(peek(1))) {
                ++m_pos; // dotted names such as Nombre.Empresa
            } else {
                break;
            }
        }
        const QString name = m_s.mid(start, m_pos - start).toString();
        // name."field" gives a qualified reference whose field name runs to the next double quote,
        // with no doubling rule.
        if (peek() == QLatin1Char('.') && peek(1) == QLatin1Char('"')) {
            m_pos += 2;
            const qsizetype q = m_pos;
            while (!atEnd() && m_s[m_pos] != QLatin1Char('"'))
                ++m_pos;
            if (atEnd())
                return fail(QStringLiteral("falta cerrar el nombre entre comillas"));
            auto n = makeNode(ExprNode::Kind::Qualified);
            n->qualifier = name;
            n->name = m_s.mid(q, m_pos - q).toString();
            ++m_pos;
            return n;
        }
        if (name.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            auto n = makeNode(ExprNode::Kind::Literal);
            // True and False, in any case, become boolean literals rather than references.
            n->value = Value(name.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
            return n;
        }
        skipSpace();
        // Spaces may stand between a function name and its '(' because skipSpace ran just before.
        if (peek() == QLatin1Char('(')) {
            const FunctionInfo *info = findFunction(name);
            if (!info)
                return fail(QStringLiteral("función desconocida: %1").arg(name));
            ++m_pos;
            auto call = makeNode(ExprNode::Kind::Call);
            call->code = static_cast<quint8>(info->function);
            call->name = QString::fromLatin1(info->name);
            skipSpace();
            // Format gets its own argument reader because its values may come as a bracketed list.
            if (info->function == Function::Format) {
                if (!parseFormatArguments(*call))
                    return nullptr;
            } else if (peek() == QLatin1Char(')')) {
                ++m_pos;
            } else {
                for (;;) {
                    ExprPtr arg = parseOr();
                    if (!arg)
                        return nullptr;
                    // The call's height follows its tallest argument, so the height limit also
                    // covers deep argument trees.
                    call->height = std::max(call->height, 1 + arg->height);
                    call->args.push_back(std::move(arg));
                    if (matchChar(QLatin1Char(',')))
                        continue;
                    if (matchChar(QLatin1Char(')')))
                        break;
                    return fail(QStringLiteral("falta «)» en %1").arg(name));
                }
            }
            const int count = static_cast<int>(call->args.size());
            // Counts are checked after all arguments are read. Copy('abc') has 1 where COPY needs
            // 2 or 3, which gives "Copy lleva de 2 a 3 argumentos".
            if (count < info->minArgs || count > info->maxArgs)
                return fail(QStringLiteral("%1 lleva %2 argumentos")
                                .arg(name)
                                .arg(info->minArgs == info->maxArgs ? QString::number(info->minArgs)
                                                                    : QStringLiteral("de %1 a %2")
                                                                          .arg(info->minArgs)
                                                                          .arg(info->maxArgs)));
            return grown(std::move(call));
        }
        // Now may be written without brackets. findFunction always finds NOW, so only that name
        // passes.
        if (findFunction(name) && name.compare(QLatin1String("Now"), Qt::CaseInsensitive) == 0) {
            auto call = makeNode(ExprNode::Kind::Call);
            call->code = static_cast<quint8>(Function::Now);
            return call;
        }
        // Any other bare identifier becomes a reference, including a known function name written
        // without '('.
        return referenceNode(name);
    }

    // Format(pattern, [a, b, ...]): the values of the list become the call's
    // arguments after the pattern. A single value may stand without brackets.
    bool parseFormatArguments(ExprNode &call)
    {
        const auto add = [&](ExprPtr arg) {
            call.height = std::max(call.height, 1 + arg->height);
            call.args.push_back(std::move(arg));
        };
        // An empty Format() fails at once.
        if (matchChar(QLatin1Char(')'))) {
            fail(QStringLiteral("Format lleva un formato y una lista de valores entre corchetes"));
            return false;
        }
        ExprPtr pattern = parseOr();
        if (!pattern)
            return false;
        add(std::move(pattern));
        if (matchChar(QLatin1Char(','))) {
            skipSpace();
            // A bracketed list is flattened into the call: Format('%d-%d', [a, b]) gets three
            // arguments (pattern, a, b), and [] adds none.
            if (peek() == QLatin1Char('[')) {
                ++m_pos;
                if (!matchChar(QLatin1Char(']'))) {
                    for (;;) {
                        ExprPtr arg = parseOr();
                        if (!arg)
                            return false;
                        add(std::move(arg));
                        if (matchChar(QLatin1Char(',')))
                            continue;
                        if (matchChar(QLatin1Char(']')))
                            break;
                        fail(QStringLiteral("falta «]» en Format"));
                        return false;
                    }
                }
            } else {
                // Without brackets only one value is taken, so Format(p, a, b) fails at the second
                // comma with a missing ')'.
                ExprPtr arg = parseOr();
                if (!arg)
                    return false;
                add(std::move(arg));
            }
        }
        if (!matchChar(QLatin1Char(')'))) {
            fail(QStringLiteral("falta «)» en Format"));
            return false;
        }
        return true;
    }

    ExprPtr parsePrimary()
    {
        skipSpace();
        if (atEnd())
            return fail(QStringLiteral("falta un valor"));
        const QChar c = peek();
        // A leading dot followed by a digit starts a number, so .5 is read as a number.
        if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit()))
            return parseNumber();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') ||
            (c == QLatin1Char('#') && peek(1).isDigit()))
            return parseString();
        // Square brackets group like round ones, but each must close with its own kind, so (a]
        // fails.
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char(']');
            ++m_pos;
            ExprPtr e = parseOr();
            if (!e)
                return nullptr;
            if (!matchChar(close))
                return fail(QStringLiteral("falta «%1»").arg(close));
            return e;
        }
        if (c == QLatin1Char('<'))
            return parseAngleReference();
        if (isIdentStart(c))
            return parseIdentifier();
        return fail(QStringLiteral("no se esperaba «%1»").arg(c));
    }
};

// ---- Evaluation --------------------------------------------------------------------

Value add(const Value &a, const Value &b)
{
    // If either side is text, both are turned into text and joined. A result longer than
    // kMaxTextLength becomes an error value instead.
    if (a.isText() || b.isText()) {
        const QString x = a.toText();
        const QString y = b.toText();
        if (x.size() + y.size() > kMaxTextLength)
            return Value::error(textTooLongMarker());
        return Value(x + y);
    }
    // A date plus a number moves the date by that number through dateToSerial and serialToDate.
    // The number may stand on either side.
    if (a.isDate() && !b.isDate())
        return Value(serialToDate(dateToSerial(a.toDateTime()) + b.toNumber().toDouble()));
    if (b.isDate() && !a.isDate())
        return Value(serialToDate(dateToSerial(b.toDateTime()) + a.toNumber().toDouble()));
    return Value(a.toNumber().plus(b.toNumber()));
}

Value subtract(const Value &a, const Value &b)
{
    // Two dates subtract to the difference of their serials, as a number. A date minus a number
    // moves the date back.
    if (a.isDate() && b.isDate())
        return Value(
            Number::fromDouble(dateToSerial(a.toDateTime()) - dateToSerial(b.toDateTime())));
    if (a.isDate())
        return Value(serialToDate(dateToSerial(a.toDateTime()) - b.toNumber().toDouble()));
    return Value(a.toNumber().minus(b.toNumber()));
}

Value divisionByZero()
{
    return Value::error(errorMarker(QStringLiteral("división entre cero")));
}

Value binary(Op op, const Value &a, const Value &b)
{
    switch (op) {
    case Op::Add:
        return add(a, b);
    case Op::Sub:
        return subtract(a, b);
    case Op::Mul:
        return Value(a.toNumber().times(b.toNumber()));
    case Op::Div: {
        // dividedBy returns no value for a zero divisor, and that becomes the division-by-zero
        // marker.
        const auto r = a.toNumber().dividedBy(b.toNumber());
        return r ? Value(*r) : divisionByZero();
    }
    case Op::IntDiv:
    case Op::Mod: {
        // div and mod work on the truncated operands with C++ integer division: 7 div -2 is -3,
        // and -7 mod 2 is -1.
        const qint64 x = a.toNumber().truncated();
        const qint64 y = b.toNumber().truncated();
        if (y == 0)
            return divisionByZero();
        // A divisor of -1 is handled apart so that x / -1 never runs in qint64, where the smallest
        // value divided by -1 overflows. div negates through Number, and mod is always 0.
        if (y == -1)
            return op == Op::IntDiv ? Value(Number::fromInteger(0).minus(Number::fromInteger(x)))
                                    : Value::number(0);
        return Value::number(op == Op::IntDiv ? x / y : x % y);
    }
    case Op::Eq:
        // Every comparison goes through Value::compare, so = and <> use the same ordering as < and
        // >.
        return Value(Value::compare(a, b) == 0);
    case Op::Ne:
        return Value(Value::compare(a, b) != 0);
    case Op::Lt:
        return Value(Value::compare(a, b) < 0);
    case Op::Gt:
        return Value(Value::compare(a, b) > 0);
    case Op::Le:
        return Value(Value::compare(a, b) <= 0);
    case Op::Ge:
        return Value(Value::compare(a, b) >= 0);
    case Op::And:
        // When and gets here, a is true; when or gets here, a is false. Both sides are read as
        // booleans with toBool.
        return Value(a.toBool() && b.toBool());
    case Op::Or:
        return Value(a.toBool() || b.toBool());
    case Op::Xor:
        return Value(a.toBool() != b.toBool());
    default:
        return Value();
    }
}

// Round half to even, the way the templates' own Round works.
Number roundNumber(const Number &n)
{
    // Exact numbers round on their Decimal units, half to even: 2.5 gives 2, 3.5 gives 4, -2.5
    // gives -2 and -3.5 gives -4, since q and r take the sign of u.
    if (n.isExact()) {
        const qint64 u = n.decimal().units();
        qint64 q = u / Decimal::One;
        const qint64 r = u % Decimal::One;
        const qint64 twice = 2 * (r < 0 ? -r : r);
        if (twice > Decimal::One || (twice == Decimal::One && (q % 2 != 0)))
            q += u < 0 ? -1 : 1;
        return Number::fromInteger(q);
    }
    // Other numbers use nearbyint under round-to-nearest, which also sends ties to even. The
    // caller's rounding mode is restored afterwards.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(n.toDouble());
    std::fesetround(mode);
    return Number::fromDouble(r);
}

Value notANumber(const QString &text)
{
    return Value::error(errorMarker(QStringLiteral("'%1' no es un número").arg(text)));
}

Value notADate(const QString &text)
{
    return Value::error(errorMarker(QStringLiteral("'%1' no es una fecha").arg(text)));
}

// The number an argument stands for: a null or a blank text is zero, another
// text must read as a number.
std::optional<Number> numberOf(const Value &v)
{
    if (!v.isText())
        return v.toNumber();
    QString t = v.toText().trimmed();
    if (t.isEmpty())
        return Number();
    // Text that Decimal rejects is retried as a double with commas turned into dots, so "3,5" can
    // read as 3.5. Unreadable or infinite results give no number.
    if (const auto d = Decimal::fromText(t))
        return Number(*d);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double x = t.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return std::nullopt;
    return Number::fromDouble(x);
}

// The date an argument stands for: a date, a day number, or a text such as
// 15/03/2024 or 2024-03-15. A null or a blank text gives a null, so that an
// empty date prints empty; anything else that is no date gives an error.
Value dateOf(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null:
        return Value();
    case Value::Type::Date:
        return v;
    // A number is taken as a date through toDateTime; one that gives no valid date is an error.
    case Value::Type::Number: {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? Value(d) : notADate(v.toText());
    }
    case Value::Type::Text: {
        if (v.toText().trimmed().isEmpty())
            return Value();
        const QDateTime d = v.toDateTime();
        return d.isValid() ? Value(d) : notADate(v.toText());
    }
    default:
        return notADate(v.toText());
    }
}

// Int: the whole part, toward zero.
Number wholePart(const Number &n)
{
    if (n.isExact())
        return Number(Decimal::fromUnits(n.decimal().units() - n.decimal().units() % Decimal::One));
    return Number::fromDouble(std::trunc(n.toDouble()));
}

Value callFunction(const ExprNode &node, EvalContext &ctx)
{
    const auto f = static_cast<Function>(node.code);
    if (f == Function::IIF) {
        // Only the chosen branch is evaluated, so IIF(x = 0, 0, 1 / x) never divides by zero. An
        // error in the condition is returned unchanged.
        const Value c = evaluate(*node.args[0], ctx);
        if (c.isError())
            return c;
        return evaluate(*node.args[c.toBool() ? 1 : 2], ctx);
    }
    // Now joins the day of the Date system value with the time of day of the Time system value.
    if (f == Function::Now)
        return Value(
            ctx.systemValue(SystemValue::Date)
                .toDateTime()
                .date()
                .startOfDay()
                .addMSecs(
                    ctx.systemValue(SystemValue::Time).toDateTime().time().msecsSinceStartOfDay()));
    QList<Value> a;
    a.reserve(static_cast<qsizetype>(node.args.size()));
    // All arguments are evaluated in order before the function runs, and the first error value is
    // returned unchanged.
    for (const auto &arg : node.args) {
        Value v = evaluate(*arg, ctx);
        if (v.isError())
            return v;
        a.append(std::move(v));
    }
    // The numbers and dates the function reads; a value of another kind stops it here.
    std::optional<Number> x;
    Value date;
    // This first pass converts the arguments the function reads as numbers or dates, so a bad
    // argument gives an error before any result is built. Copy's counts and EncodeDate's parts are
    // only checked here and are read again below.
    switch (f) {
    case Function::FormatFloat:
        if (!(x = numberOf(a[1])))
            return notANumber(a[1].toText());
        break;
    case Function::IntToStr:
    case Function::FloatToStr:
    case Function::Round:
    case Function::Trunc:
    case Function::Abs:
    case Function::Int:
    case Function::Frac:
        if (!(x = numberOf(a[0])))
            return notANumber(a[0].toText());
        break;
    case Function::FormatDateTime:
        date = dateOf(a[1]);
        if (date.isError())
            return date;
        break;
    case Function::DateToStr:
    case Function::TimeToStr:
    case Function::DateTimeToStr:
    case Function::YearOf:
    case Function::MonthOf:
    case Function::DayOf:
    case Function::DayOfWeek:
    case Function::IncMonth:
        date = dateOf(a[0]);
        if (date.isError())
            return date;
        break;
    case Function::Copy:
    case Function::EncodeDate:
        for (qsizetype i = f == Function::Copy ? 1 : 0; i < a.size(); ++i) {
            if (!numberOf(a[i]))
                return notANumber(a[i].toText());
        }
        break;
    default:
        break;
    }
    // day is used only by the date functions below; for the others, date stays null.
    const QDate day = date.toDateTime().date();
    switch (f) {
    case Function::FormatFloat:
        return Value(Format::formatFloat(a[0].toText(), *x));
    case Function::FormatDateTime:
        return Value(Format::formatDateTime(a[0].toText(), date.toDateTime()));
    case Function::UpperCase:
        return Value(a[0].toText().toUpper());
    case Function::LowerCase:
        return Value(a[0].toText().toLower());
    case Function::Trim:
        return Value(a[0].toText().trimmed());
    case Function::TrimLeft: {
        QString s = a[0].toText();
        qsizetype i = 0;
        while (i < s.size() && s[i].isSpace())
            ++i;
        return Value(s.mid(i));
    }
    case Function::TrimRight: {
        QString s = a[0].toText();
        qsizetype i = s.size();
        while (i > 0 && s[i - 1].isSpace())
            --i;
        return Value(s.left(i));
    }
    case Function::Copy: {
        const QString s = a[0].toText();
        qint64 from = numberOf(a[1])->truncated();
        // Copy counts from 1. Copy('abcdef', 3, 10) keeps start 3 and cuts the count to 6 - 3 + 1
        // = 4, giving "cdef". A start below 1 counts as 1, and a count of zero or less, or a start
        // past the end, gives empty text.
        qint64 count = a.size() > 2 ? numberOf(a[2])->truncated() : s.size();
        if (from < 1)
            from = 1;
        if (count <= 0 || from > s.size())
            return Value(QString());
        count = std::min<qint64>(count, s.size() - from + 1);
        return Value(s.mid(static_cast<qsizetype>(from - 1), static_cast<qsizetype>(count)));
    }
    case Function::Length:
        return Value::number(a[0].toText().size());
    case Function::Pos:
        // Pos looks for the first argument inside the second and gives a 1-based index. It gives 0
        // when the text is absent, since indexOf returns -1.
        return Value::number(a[1].toText().indexOf(a[0].toText()) + 1);
    case Function::IntToStr:
        // IntToStr rounds half to even before dropping the fraction, so 2.5 gives "2" and 3.5
        // gives "4".
        return Value(QString::number(roundNumber(*x).truncated()));
    case Function::FloatToStr:
        return Value(x->toString());
    case Function::DateToStr:
        return Value(Format::dateToStr(date.toDateTime()));
    case Function::TimeToStr:
        return Value(Format::timeToStr(date.toDateTime()));
    case Function::DateTimeToStr:
        return Value(Format::dateTimeToStr(date.toDateTime()));
    case Function::StrToInt:
    case Function::StrToFloat: {
        const QString s = a[0].toText().trimmed();
        // StrToInt accepts only a whole number that Decimal can read, so "3.5" is an error for it.
        // StrToFloat also falls back to reading a double.
        if (const auto d = Decimal::fromText(s)) {
            const Number n(*d);
            if (f == Function::StrToFloat || n.isInteger())
                return Value(n);
        } else if (f == Function::StrToFloat) {
            bool ok = false;
            const double v = s.toDouble(&ok);
            if (ok)
                return Value(Number::fromDouble(v));
        }
        return notANumber(s);
    }
    case Function::Round:
        return Value(roundNumber(*x));
    case Function::Trunc:
        return Value::number(x->truncated());
    case Function::Abs:
        return Value(x->abs());
    case Function::Int:
        return Value(wholePart(*x));
    case Function::Frac:
        return Value(x->minus(wholePart(*x)));
    case Function::Format: {
        QString error;
        const auto text = Format::formatList(a[0].toText(), a.mid(1), &error);
        if (!text)
            return Value::error(errorMarker(error));
        if (text->size() > kMaxTextLength)
            return Value::error(textTooLongMarker());
        return Value(*text);
    }
    case Function::FormatMaskText:
        return Value(Format::formatMaskText(a[0].toText(), a[1].toText()));
    case Function::StrToDate: {
        // A date keeps only its day, at midnight. Blank text gives null, and any other text must
        // parse with parseDate.
        if (a[0].isDate())
            return Value(QDateTime(a[0].toDateTime().date(), QTime(0, 0)));
        const QString s = a[0].toText().trimmed();
        if (s.isEmpty())
            return Value();
        const QDate d = parseDate(s);
        return d.isValid() ? Value(QDateTime(d, QTime(0, 0))) : notADate(s);
    }
    case Function::YearOf:
        return date.isNull() ? Value() : Value::number(day.year());
    case Function::MonthOf:
        return date.isNull() ? Value() : Value::number(day.month());
    case Function::DayOf:
        return date.isNull() ? Value() : Value::number(day.day());
    case Function::DayOfWeek: // Sunday is 1
        // QDate numbers Monday 1 to Sunday 7. % 7 + 1 turns Sunday into 1 and Monday into 2, up to
        // Saturday 7.
        return date.isNull() ? Value() : Value::number(day.dayOfWeek() % 7 + 1);
    case Function::IncMonth: {
        if (date.isNull())
            return Value();
        // The month count defaults to 1 and is clamped to ±120000 so it fits the int that
        // QDate::addMonths takes. addMonths moves an invalid day to the last day of the month, so
        // 31 January plus one month lands at the end of February.
        const auto months = a.size() > 1 ? numberOf(a[1]) : Number::fromInteger(1);
        if (!months)
            return notANumber(a[1].toText());
        const qint64 m = std::clamp<qint64>(months->truncated(), -120000, 120000);
        const QDateTime d = date.toDateTime();
        return Value(QDateTime(d.date().addMonths(static_cast<int>(m)), d.time()));
    }
    case Function::EncodeDate: {
        const qint64 y = numberOf(a[0])->truncated();
        const qint64 m = numberOf(a[1])->truncated();
        const qint64 d = numberOf(a[2])->truncated();
        // Parts are clamped before the int casts so huge values cannot overflow. Month 0 or 13 and
        // day 0 or 32 still give invalid dates. The explicit year test rejects years the clamp
        // would have pulled into range, such as 10000.
        const QDate encoded(static_cast<int>(std::clamp<qint64>(y, 0, 9999)),
                            static_cast<int>(std::clamp<qint64>(m, 0, 13)),
                            static_cast<int>(std::clamp<qint64>(d, 0, 32)));
        if (y < 1 || y > 9999 || !encoded.isValid())
            return notADate(QStringLiteral("%1/%2/%3").arg(d).arg(m).arg(y));
        return Value(QDateTime(encoded, QTime(0, 0)));
    }
    case Function::VarToStr:
        return Value(a[0].toText());
    default:
        // Aggregates are bound by the engine; one left here was never bound.
        return Value::error(errorMarker(node.name));
    }
}

} // namespace

bool isAggregate(Function f)
{
    // True for exactly the five aggregate functions: Sum, Avg, Min, Max and Count.
    return f == Function::Sum || f == Function::Avg || f == Function::Min || f == Function::Max ||
           f == Function::Count;
}

ExprPtr parseExpression(QStringView text, QString *error)
{
    // Blank or all-space text fails with its own message before any Parser is built.
    if (text.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("expresión vacía");
        return nullptr;
    }
    Parser parser(text);
    return parser.parse(error);
}

// evaluate returns an Invalid node's stored error value as it is.
ExprPtr invalidNode(const QString &marker)
{
    auto n = makeNode(ExprNode::Kind::Invalid);
    n->value = Value::error(marker);
    return n;
}

QString errorMarker(const QString &subject)
{
    // Error text is wrapped as ¿subject?, so a division by zero shows ¿división entre cero?.
    return QStringLiteral("¿") + subject + QLatin1Char('?');
}

QString textTooLongMarker()
{
    return errorMarker(QStringLiteral("texto de más de %1 caracteres").arg(kMaxTextLength));
}

QString describeReference(const ExprNode &node)
{
    if (node.kind == ExprNode::Kind::Qualified)
        return node.qualifier + QStringLiteral(".\"") + node.name + QLatin1Char('"');
    return node.name;
}

// Visits each node before its arguments, depth first, and skips empty argument slots; fn may
// change nodes in place.
void forEachNode(ExprNode &node, const std::function<void(ExprNode &)> &fn)
{
    fn(node);
    for (auto &arg : node.args) {
        if (arg)
            forEachNode(*arg, fn);
    }
}

Value evaluate(const ExprNode &node, EvalContext &ctx)
{
    switch (node.kind) {
    case ExprNode::Kind::Literal:
    case ExprNode::Kind::Invalid:
        return node.value;
    case ExprNode::Kind::Field:
        // Resolved nodes read their values through the context by their stored indexes. Name and
        // Qualified nodes, still unresolved, evaluate to an error marker naming the reference.
        return ctx.fieldValue(node.index, node.index2);
    case ExprNode::Kind::Variable:
        return ctx.variableValue(node.index);
    case ExprNode::Kind::System:
        return ctx.systemValue(static_cast<SystemValue>(node.code));
    case ExprNode::Kind::Aggregate:
        return ctx.aggregateValue(node.index);
    case ExprNode::Kind::Name:
    case ExprNode::Kind::Qualified:
        return Value::error(errorMarker(describeReference(node)));
    case ExprNode::Kind::Unary: {
        const Value a = evaluate(*node.args[0], ctx);
        if (a.isError())
            return a;
        switch (static_cast<Op>(node.code)) {
        case Op::Not:
            return Value(!a.toBool());
        case Op::Neg:
            return Value(a.toNumber().negated());
        default:
            // Unary plus turns text into a number and leaves other values unchanged.
            return a.isText() ? Value(a.toNumber()) : a;
        }
    }
    case ExprNode::Kind::Binary: {
        const auto op = static_cast<Op>(node.code);
        const Value a = evaluate(*node.args[0], ctx);
        if (a.isError())
            return a;
        // Short-circuit logic, so that a guard keeps an error branch from running.
        if (op == Op::And && !a.toBool())
            return Value(false);
        if (op == Op::Or && a.toBool())
            return Value(true);
        const Value b = evaluate(*node.args[1], ctx);
        if (b.isError())
            return b;
        // The operator runs only when neither side is an error.
        return binary(op, a, b);
    }
    case ExprNode::Kind::Call:
        return callFunction(node, ctx);
    }
    return Value();
}

QList<TextPart> splitText(const QString &text, const QString &open, const QString &close)
{
    QList<TextPart> parts;
    // Without both delimiters, the whole text is one literal part.
    if (open.isEmpty() || close.isEmpty()) {
        parts.append({false, text});
        return parts;
    }
    QString literal;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // findClose counts nested opening delimiters and returns the index of the matching close, or
    // -1. With honourQuotes, delimiters inside '...' or "..." are ignored.
    const auto findClose = [&](qsizetype from, bool honourQuotes) -> qsizetype {
        int depth = 1;
        QChar quote;
        for (qsizetype j = from; j < n;) {
            const QChar c = text[j];
            if (honourQuotes && !quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                ++j;
                continue;
            }
            if (honourQuotes && (c == QLatin1Char('\'') || c == QLatin1Char('"'))) {
                quote = c;
                ++j;
                continue;
            }
            // Close is tested before open, so when both delimiters are the same string, the next
            // occurrence ends the expression.
            if (QStringView(text).mid(j).startsWith(close)) {
                if (--depth == 0)
                    return j;
                j += close.size();
                continue;
            }
            if (QStringView(text).mid(j).startsWith(open)) {
                ++depth;
                j += open.size();
                continue;
            }
            ++j;
        }
        return -1;
    };
    while (i < n) {
        if (QStringView(text).mid(i).startsWith(open)) {
            const qsizetype start = i + open.size();
            qsizetype end = findClose(start, true);
            // If an unpaired quote hid the close, as in [it's] with [ and ] as delimiters, the
            // search runs again ignoring quotes.
            if (end < 0)
                end = findClose(start, false);
            // With no close at all, the opening delimiter and the rest of the text stay literal.
            if (end < 0) {
                literal += text.mid(i);
                break;
            }
            if (!literal.isEmpty()) {
                parts.append({false, literal});
                literal.clear();
            }
            // With [ and ] as delimiters, "Total: [Sum(x)] €" gives the literal "Total: ", the
            // expression "Sum(x)" and the literal " €".
            parts.append({true, text.mid(start, end - start)});
            i = end + close.size();
            continue;
        }
        literal += text[i];
        ++i;
    }
    if (!literal.isEmpty())
        parts.append({false, literal});
    return parts;
}

} // namespace Report

#pragma once

#include "output/report/ReportValue.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Report {

enum class SystemValue : quint8 { Page, TotalPages, Line, Date, Time };

enum class Op : quint8 {
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    And,
    Or,
    Xor,
    Not,
    Neg,
    Plus
};

enum class Function : quint8 {
    IIF,
    FormatFloat,
    FormatDateTime,
    UpperCase,
    LowerCase,
    Trim,
    TrimLeft,
    TrimRight,
    Copy,
    Length,
    Pos,
    IntToStr,
    FloatToStr,
    DateToStr,
    TimeToStr,
    StrToInt,
    StrToFloat,
    Round,
    Trunc,
    Abs,
    Now,
    Format,
    FormatMaskText,
    StrToDate,
    YearOf,
    MonthOf,
    DayOf,
    DayOfWeek,
    IncMonth,
    EncodeDate,
    DateTimeToStr,
    VarToStr,
    Int,
    Frac,
    // Aggregates over a band; the engine turns these calls into Aggregate nodes.
    Sum,
    Avg,
    Min,
    Max,
    Count
};

bool isAggregate(Function f);

// One node of a parsed expression. The parser leaves names unresolved (Name,
// Qualified); the engine binds them to fields, variables and aggregates.
struct ExprNode
{
    enum class Kind : quint8 {
        Literal,   // value
        Name,      // name: a variable, a system value or a band name
        Qualified, // qualifier."name": a data set field or a category's variable
        Field,     // index: data set, index2: field
        Variable,  // index: variable
        System,    // code: SystemValue
        Unary,     // code: Op, args[0]
        Binary,    // code: Op, args[0], args[1]
        Call,      // code: Function, args
        Aggregate, // index: aggregate id (args kept for the engine)
        Invalid    // value: the marker shown in the report
    };
    Kind kind = Kind::Literal;
    quint8 code = 0;
    int index = -1;
    int index2 = -1;
    int height = 1; // levels of nodes from this one down to its deepest leaf
    Value value;
    QString name;
    QString qualifier;
    std::vector<std::unique_ptr<ExprNode>> args;
};
using ExprPtr = std::unique_ptr<ExprNode>;

// The tallest expression tree the parser builds: walking a tree recurses once
// per level, so a long chain such as 1+1+...+1 must not outgrow the stack.
inline constexpr int kMaxExpressionHeight = 1000;

// The longest text an expression may build by joining texts; a longer one is
// an error value, so that no template can fill the memory.
inline constexpr qsizetype kMaxTextLength = 1 << 20;

// The most values one Format call may list.
inline constexpr int kMaxFormatValues = 64;

// Parses one expression (the text between brackets). Null and a message on a
// syntax error; never throws, whatever the input.
ExprPtr parseExpression(QStringView text, QString *error);

// An invalid node that shows marker in the report.
ExprPtr invalidNode(const QString &marker);

// The marker a bad reference shows: the reference between "¿" and "?".
QString errorMarker(const QString &subject);

// The marker of a text that would pass kMaxTextLength.
QString textTooLongMarker();

// The reference as the template writes it (for markers and log entries).
QString describeReference(const ExprNode &node);

// Visits every node, parents before children.
void forEachNode(ExprNode &node, const std::function<void(ExprNode &)> &fn);

// What evaluation needs from the engine.
class EvalContext
{
public:
    virtual ~EvalContext() = default;
    virtual Value fieldValue(int dataSet, int field) = 0;
    virtual Value variableValue(int index) = 0;
    virtual Value systemValue(SystemValue which) = 0;
    virtual Value aggregateValue(int id) = 0;
};

Value evaluate(const ExprNode &node, EvalContext &context);

// A memo text cut into literal runs and expressions between delimiters
// (brackets by default; nested brackets and quoted brackets stay inside).
struct TextPart
{
    bool isExpression = false;
    QString text; // the literal, or the expression without its delimiters
};
QList<TextPart> splitText(const QString &text, const QString &open = QStringLiteral("["),
                          const QString &close = QStringLiteral("]"));

} // namespace Report

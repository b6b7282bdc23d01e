#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// One argument of a procedure call.
struct DemoArgument
{
    enum class Kind { Null, Text, Number };

    QString name; // "@name" as written for "@name = value"; empty when positional
    Kind kind = Kind::Null;
    // Text: the literal's content, '' undone. Number: as written, without the blanks around it.
    QString text;
    bool national = false; // written N'...'

    bool isNamed() const { return !name.isEmpty(); }
    // Null, a QString, a qlonglong (whole numbers that fit) or a double.
    QVariant value() const;
    bool operator==(const DemoArgument &) const = default;
};

// A procedure call: "[exec|execute] [dbo.]name [arg [, arg]...] [;]".
struct DemoCall
{
    QString schema;    // "dbo" or empty, as written
    QString procedure; // the name as written, brackets removed
    QList<DemoArgument> arguments;
    bool hasExec = false;

    // The name as the server quotes it in its messages: "dbo.name" or "name".
    QString qualifiedName() const;
};

// A statement the demo backend cannot take, worded as the server words it.
struct DemoSyntaxError
{
    QString description;
    qint64 nativeNumber = 102;
    qsizetype position = 0;
};

struct DemoCallParse
{
    std::optional<DemoCall> call;
    DemoSyntaxError error; // when there is no call

    bool ok() const { return call.has_value(); }
};

// Reads the procedure calls the program sends. The whole text must be one
// call: blanks anywhere between tokens; the keyword exec or execute in any
// case, or none; an optional schema ("dbo." or "[dbo].[name]"); the name
// (letters of any script, digits, '_'); then comma-separated arguments, each
// optionally "@name =", each a string literal ('...' or N'...', '' for a
// quote, anything inside), a number (optional sign, digits, optional
// decimals) or NULL; an optional ';'.
//
// Anything else fails: a second statement, a stray token, a comment, an
// unterminated literal. A call is never read as another procedure or as more
// than one statement.
class DemoCallParser
{
public:
    static DemoCallParse parse(const QString &statement);

    // True when the statement is to be read as a call: its first word is exec
    // or execute, or is not one of the keywords that begin other statements
    // (SELECT, DECLARE, IF, INSERT, UPDATE, DELETE, CREATE, WITH, ...).
    static bool isCall(const QString &statement);
};

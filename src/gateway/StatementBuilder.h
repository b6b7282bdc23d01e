#pragma once

#include "core/Result.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

// A statement ready to send: the text for the server and the text for the
// trace file and error boxes, in which every secret value reads '***'.
struct BuiltStatement
{
    QString text;
    QString traced;
};

// Builds a statement from a template of fixed fragments and slots in braces:
//
//   {name}           the argument as passed (text untouched, numbers as digits)
//   {name:trim}      the argument without leading and trailing blanks
//   {name:yyyymmdd}  a date as eight digits
//   {name:ident}     part of a name (letters, digits, underscore only)
//   {key} {key:trim} the session's temporary key, as held / without blanks
//   {company}        the session's company number as held
//
// The builder knows whether a slot stands inside a quoted literal of the
// template. Inside quotes a single quote of the value is doubled, the standard
// T-SQL literal form, so the server receives the value unchanged. Outside
// quotes a slot accepts only a number (blanks around it allowed), and anything
// else stops the statement before it reaches the server.
class StatementBuilder
{
public:
    explicit StatementBuilder(QString templateText);

    StatementBuilder &arg(const QString &name, const QVariant &value);
    // A value never written in the clear to the trace or an error box.
    StatementBuilder &secret(const QString &name, const QVariant &value);
    // The session values; by default read from AppData when the slot is met.
    StatementBuilder &key(const QString &key);
    StatementBuilder &company(const QString &company);

    Result<BuiltStatement> build() const;

    // The text of a value as a slot writes it.
    static QString valueText(const QVariant &value);
    static bool isNumberText(const QString &text);

private:
    QString m_template;
    QHash<QString, QVariant> m_args;
    QSet<QString> m_secrets;
    std::optional<QString> m_key;
    std::optional<QString> m_company;
};

// Convenience: build and return the statement, or show the reason in a stop
// box and return nothing.
std::optional<BuiltStatement> buildOrReport(const StatementBuilder &builder);

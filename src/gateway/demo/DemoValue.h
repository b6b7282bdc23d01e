#pragma once

#include "demo/DemoSqlType.h"

#include <QDate>
#include <QString>
#include <QTime>

struct DemoArgument;
struct sqlite3_stmt;
struct sqlite3_value;

// A value on its way into SQLite: an argument, a declared variable, a default.
struct DemoValue
{
    enum class Kind { Null, Integer, Real, Text };

    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QString text; // for Text; for numbers, as written when known

    static DemoValue null() { return {}; }
    static DemoValue fromInteger(qint64 v);
    static DemoValue fromReal(double v);
    static DemoValue fromText(const QString &v);
    static DemoValue fromArgument(const DemoArgument &argument);
    static DemoValue fromVariant(const QVariant &value); // null, text, whole or real numbers
    static DemoValue fromSqlite(sqlite3_value *value);

    void bind(sqlite3_stmt *statement, int index) const;
    bool operator==(const DemoValue &) const = default;
};

// The conversion the server applies when a value meets a declared type (a
// procedure parameter, a DECLAREd variable). On failure, the server's message
// and number.
struct DemoCoercion
{
    bool ok = true;
    DemoValue value;
    QString description;
    qint64 nativeNumber = 0;
};
DemoCoercion coerceValue(const DemoValue &value, const DemoSqlType &type);

// Dates as the demo database stores and the server accepts them:
// "yyyy-MM-dd", "yyyyMMdd", either followed by " HH:mm[:ss[.fff]]" (or "T").
bool parseSqlDateTime(const char *text, qsizetype size, QDate *date, QTime *time);
bool parseSqlDateTime(const QString &text, QDate *date, QTime *time);
QString sqlDateText(const QDate &date);
QString sqlDateTimeText(const QDate &date, const QTime &time);

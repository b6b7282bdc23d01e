#pragma once

#include <QChar>
#include <QString>

// A column or parameter type of the demo database, written as SQL Server
// writes it ("int", "decimal(12,2)", "char(12)", "datetime", "bit", ...) or,
// in procedure headers, by the type letter the query object reports ("N",
// "C(40)", "D", "L"). It fixes how a value travels: the letter and size of the
// column descriptor, and the C++ type of each value.
struct DemoSqlType
{
    enum class Kind {
        Unknown,  // no declared type: the value's own storage class decides
        Int,      // int, smallint, tinyint: int
        BigInt,   // bigint, decimal(p,0): qlonglong
        Decimal,  // decimal(p,s>0), money: double (exact enough for two decimals)
        Float,    // float, real: double
        Number,   // the letter N: qlonglong or double as stored
        Bit,      // bool
        Date,     // QDate, stored as "yyyy-MM-dd"
        DateTime, // QDateTime, stored as "yyyy-MM-dd HH:mm:ss[.zzz]"
        Char,     // fixed width: padded with blanks to its length
        VarChar,  // text as stored
        Binary,   // varbinary, binary, image: QByteArray, the bytes as stored
    };

    Kind kind = Kind::Unknown;
    QChar letter = QLatin1Char('C');
    int length = 0; // what FieldLen reports
    int scale = 0;

    bool isKnown() const { return kind != Kind::Unknown; }
    bool isText() const { return kind == Kind::Char || kind == Kind::VarChar; }

    // Unknown for an empty or unrecognised text.
    static DemoSqlType parse(const QString &declared);
    static DemoSqlType fromKind(Kind kind, int length = 0, int scale = 0);
};

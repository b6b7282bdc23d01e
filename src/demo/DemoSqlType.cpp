/*
 * Turns a declared type text into a DemoSqlType. parse lower-cases and splits the text into a
 * name, an optional size (a number or "max") and an optional scale, then maps the name to a Kind
 * and a reported length. fromKind then fills the type letter and fixes the length for the kinds
 * whose size is constant. Text the pattern or the name table does not accept yields the default,
 * Unknown type.
 */
#include "demo/DemoSqlType.h"

#include <QRegularExpression>

namespace {

// Lengths reported for the unbounded text and binary types ("max", text, image) and for the
// n-prefixed ones (nvarchar(max), ntext).
constexpr int kTextSize = 2147483647;
constexpr int kNTextSize = 1073741823;
// The SQL Server provider reports every decimal and numeric column with this size.
constexpr int kDecimalSize = 19;

} // namespace

// The scale is stored for every kind. Bit always reports length 1 and Date and DateTime always
// report 8, whatever length is passed. Unknown, Char, VarChar and Binary keep the default letter
// 'C'.
DemoSqlType DemoSqlType::fromKind(Kind kind, int length, int scale)
{
    DemoSqlType type;
    type.kind = kind;
    type.scale = scale;
    switch (kind) {
    case Kind::Unknown:
        type.length = length;
        break;
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Decimal:
    case Kind::Float:
    case Kind::Number:
        type.letter = QLatin1Char('N');
        type.length = length;
        break;
    case Kind::Bit:
        type.letter = QLatin1Char('L');
        type.length = 1;
        break;
    case Kind::Date:
    case Kind::DateTime:
        type.letter = QLatin1Char('D');
        type.length = 8;
        break;
    case Kind::Char:
    case Kind::VarChar:
    case Kind::Binary:
        type.length = length;
        break;
    }
    return type;
}

DemoSqlType DemoSqlType::parse(const QString &declared)
{
    // The lazy name group may hold inner blanks, so "double precision" and "character varying"
    // match as one name. The size group takes digits or "max" in any case, and the scale is
    // optional after a comma.
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(^\s*([A-Za-z][A-Za-z0-9_ ]*?)\s*(?:\(\s*(\d+|max)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(declared);
    if (!match.hasMatch())
        return {};
    // simplified() collapses inner runs of blanks, so "double   precision" still compares equal to
    // the single-blank form.
    const QString name = match.captured(1).simplified().toLower();
    const QString sizeText = match.captured(2).toLower();
    const bool hasSize = !sizeText.isEmpty();
    const bool isMax = sizeText == QLatin1String("max");
    // "max" and a missing size both give 0 here, so every branch below tests hasSize or isMax
    // rather than the number.
    const int size = hasSize && !isMax ? sizeText.toInt() : 0;
    const int scale = match.captured(3).toInt();

    // The type letters of the procedure headers.
    if (name == QLatin1String("n"))
        return fromKind(Kind::Number, hasSize ? size : 8);
    // A C letter with no size gives a VarChar of length 0, while "C(40)" gives length 40.
    if (name == QLatin1String("c"))
        return fromKind(Kind::VarChar, size);
    if (name == QLatin1String("d"))
        return fromKind(Kind::DateTime);
    if (name == QLatin1String("l"))
        return fromKind(Kind::Bit);

    if (name == QLatin1String("int") || name == QLatin1String("integer"))
        return fromKind(Kind::Int, 4);
    if (name == QLatin1String("smallint"))
        return fromKind(Kind::Int, 2);
    if (name == QLatin1String("tinyint"))
        return fromKind(Kind::Int, 1);
    if (name == QLatin1String("bigint"))
        return fromKind(Kind::BigInt, 8);
    if (name == QLatin1String("decimal") || name == QLatin1String("numeric") ||
        name == QLatin1String("dec")) {
        // The declared precision is dropped and kDecimalSize is reported. "decimal(12,2)" becomes
        // Decimal with scale 2, while "decimal(12)" has scale 0 and becomes BigInt.
        return fromKind(scale > 0 ? Kind::Decimal : Kind::BigInt, kDecimalSize, scale);
    }
    if (name == QLatin1String("money"))
        return fromKind(Kind::Decimal, 8, 4);
    if (name == QLatin1String("smallmoney"))
        return fromKind(Kind::Decimal, 4, 4);
    if (name == QLatin1String("float") || name == QLatin1String("double") ||
        name == QLatin1String("double precision")) {
        return fromKind(Kind::Float, 8);
    }
    if (name == QLatin1String("real"))
        return fromKind(Kind::Float, 4);
    if (name == QLatin1String("bit") || name == QLatin1String("boolean"))
        return fromKind(Kind::Bit);
    if (name == QLatin1String("date"))
        return fromKind(Kind::Date);
    if (name == QLatin1String("datetime") || name == QLatin1String("datetime2") ||
        name == QLatin1String("smalldatetime") || name == QLatin1String("datetimeoffset")) {
        return fromKind(Kind::DateTime);
    }
    if (name == QLatin1String("char") || name == QLatin1String("nchar") ||
        name == QLatin1String("character")) {
        return fromKind(Kind::Char, hasSize ? size : 1);
    }
    if (name == QLatin1String("varchar") || name == QLatin1String("nvarchar") ||
        name == QLatin1String("character varying")) {
        // "varchar(max)" reports kTextSize, and "nvarchar(max)" starts with 'n', so it reports
        // kNTextSize.
        if (isMax)
            return fromKind(Kind::VarChar,
                            name.startsWith(QLatin1Char('n')) ? kNTextSize : kTextSize);
        return fromKind(Kind::VarChar, hasSize ? size : 1);
    }
    if (name == QLatin1String("varbinary") || name == QLatin1String("binary"))
        return fromKind(Kind::Binary, isMax ? kTextSize : hasSize ? size : 1);
    if (name == QLatin1String("image"))
        return fromKind(Kind::Binary, kTextSize);
    if (name == QLatin1String("text"))
        return fromKind(Kind::VarChar, kTextSize);
    if (name == QLatin1String("ntext"))
        return fromKind(Kind::VarChar, kNTextSize);
    return {};
}

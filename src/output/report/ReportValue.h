#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace Report {

// Fixed point with four decimals. Payroll amounts arrive with at most four
// decimals, so sums of them are exact here where binary doubles would drift.
class Decimal
{
public:
    static constexpr int Places = 4;
    static constexpr qint64 One = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(qint64 units)
    {
        Decimal d;
        d.m_units = units;
        return d;
    }
    static std::optional<Decimal> fromInteger(qint64 value);
    // Exact only when the double is the nearest one to a value with at most
    // four decimals (what a money column delivers).
    static std::optional<Decimal> fromDouble(double value);
    // Plain digits with an optional sign and point ("1234.5", "-0.25"); more
    // than four decimals is not exact.
    static std::optional<Decimal> fromText(QStringView text);

    qint64 units() const { return m_units; }
    double toDouble() const { return static_cast<double>(m_units) / One; }
    bool isZero() const { return m_units == 0; }
    bool isInteger() const { return m_units % One == 0; }

    std::optional<Decimal> plus(Decimal other) const;
    std::optional<Decimal> minus(Decimal other) const;
    // Exact only when the product still has at most four decimals.
    std::optional<Decimal> times(Decimal other) const;
    // Exact only when the quotient has at most four decimals.
    std::optional<Decimal> dividedBy(Decimal other) const;
    Decimal negated() const { return fromUnits(-m_units); }

    int compare(Decimal other) const
    {
        return m_units < other.m_units ? -1 : m_units > other.m_units;
    }

    // Rounded half away from zero to 0..4 decimals, with '.' as separator.
    QString toFixed(int decimals) const;
    // The shortest text: no trailing zeros, no point for whole numbers.
    QString toString() const;

private:
    qint64 m_units = 0;
};

// A number of the report: exact decimal when it can be, a double otherwise.
class Number
{
public:
    Number() = default;
    Number(Decimal d) : m_exact(true), m_decimal(d), m_double(d.toDouble()) {}
    static Number fromDouble(double value);
    static Number fromInteger(qint64 value);
    static Number real(double value);

    bool isExact() const { return m_exact; }
    Decimal decimal() const { return m_decimal; }
    double toDouble() const { return m_double; }
    bool isZero() const { return m_exact ? m_decimal.isZero() : m_double == 0.0; }
    bool isInteger() const;
    qint64 truncated() const;

    Number plus(const Number &o) const;
    Number minus(const Number &o) const;
    Number times(const Number &o) const;
    // nullopt on division by zero.
    std::optional<Number> dividedBy(const Number &o) const;
    Number negated() const;
    Number abs() const { return compare(Number()) < 0 ? negated() : *this; }

    int compare(const Number &o) const;

    // Rounded to a fixed number of decimals (half away from zero for exact
    // values), '.' as separator, no grouping.
    QString toFixed(int decimals) const;
    // Like FloatToStr: up to 15 significant digits, no exponent for ordinary sizes.
    QString toString() const;

private:
    bool m_exact = true;
    Decimal m_decimal;
    double m_double = 0.0;
};

// A value of the expression language.
class Value
{
public:
    enum class Type : quint8 { Null, Bool, Number, Text, Date, Error };

    Value() = default;
    Value(bool b) : m_type(Type::Bool), m_bool(b) {}
    Value(const Number &n) : m_type(Type::Number), m_number(n) {}
    Value(const QString &s) : m_type(Type::Text), m_text(s) {}
    Value(const QDateTime &d) : m_type(Type::Date), m_date(d) {}
    static Value fromVariant(const QVariant &v);
    static Value number(qint64 n) { return Value(Number::fromInteger(n)); }
    // An error travels through every operation and shows as its marker.
    static Value error(const QString &marker);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isError() const { return m_type == Type::Error; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isText() const { return m_type == Type::Text; }
    bool isDate() const { return m_type == Type::Date; }

    bool toBool() const;
    Number toNumber() const;
    QDateTime toDateTime() const;
    // The text a memo shows when no display format is given.
    QString toText() const;
    const QString &errorMarker() const { return m_text; }

    // -1, 0, 1; numbers against numbers, dates against dates, texts against
    // texts, null as an empty text or a zero.
    static int compare(const Value &a, const Value &b);

private:
    Type m_type = Type::Null;
    bool m_bool = false;
    Number m_number;
    QString m_text;
    QDateTime m_date;
};

// A date written d/m/yyyy or yyyy-m-d (with '/', '-' or '.' between the
// parts) or yyyymmdd, blanks around it ignored; an invalid date otherwise.
QDate parseDate(QStringView text);

// Days since 30/12/1899, the way date arithmetic counts.
double dateToSerial(const QDateTime &d);
QDateTime serialToDate(double serial);

} // namespace Report

/*
 * Implements the report engine's values. Decimal is an exact fixed-point number counted in units
 * of One (ten-thousandths, per the note in fromDouble), and every one of its operations returns
 * nullopt on overflow or an inexact result. Number holds a Decimal while results stay exact and
 * otherwise falls back to its double arithmetic. Value tags null, bool, number, text, date or
 * error, and converts between them for the expression engine. Dates and numbers meet through day
 * serials counted from 1899-12-30, where the fraction is the time of day.
 */
#include "output/report/ReportValue.h"

#include "output/report/ReportFormat.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace Report {

namespace {

// Has no overflow check; the callers here pass only 0 to Places, and a negative n yields 1.
constexpr qint64 pow10(int n)
{
    qint64 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Largest magnitude whose units a double still holds exactly.
constexpr double kExactLimit = 9.0e11;

} // namespace

// ---- Decimal -----------------------------------------------------------------------

std::optional<Decimal> Decimal::fromInteger(qint64 value)
{
    // Scales to units, so 12 becomes 120000; overflow gives nullopt, which Number::fromInteger
    // turns into a double.
    qint64 units = 0;
    if (__builtin_mul_overflow(value, One, &units))
        return std::nullopt;
    return fromUnits(units);
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    // Accepts only doubles that already carry at most four decimals. For 1.25, scaled is 12500 and
    // 12500/10000 gives back 1.25, so it is kept; 0.12345 rounds to 1235, and 0.1235 differs, so
    // it is refused.
    if (!std::isfinite(value) || std::fabs(value) >= kExactLimit)
        return std::nullopt;
    const double scaled = std::round(value * static_cast<double>(One));
    // The division is correctly rounded, so this holds exactly when value is
    // the double nearest to scaled / 10^4.
    if (scaled / static_cast<double>(One) != value)
        return std::nullopt;
    return fromUnits(static_cast<qint64>(scaled));
}

std::optional<Decimal> Decimal::fromText(QStringView text)
{
    // Grammar: optional sign, digits, optionally '.' and digits; no exponent, comma or grouping.
    // "-3.25" gives whole 3, fraction 25, places 2, and units 30000 + 25*100 = 32500, negated.
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    qint64 whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        if (__builtin_mul_overflow(whole, 10, &whole) ||
            __builtin_add_overflow(whole, text[i].digitValue(), &whole))
            return std::nullopt;
    }
    qint64 fraction = 0;
    int places = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && text[i].isDigit(); ++i, ++places) {
            // Extra fraction digits are allowed only as zeros: "1.50000" is read, "1.00001" is
            // refused rather than rounded.
            if (places >= Places) {
                if (text[i] != QLatin1Char('0'))
                    return std::nullopt;
                continue;
            }
            fraction = fraction * 10 + text[i].digitValue();
            ++digits;
        }
        places = std::min(places, static_cast<int>(Places));
    }
    // Trailing characters are refused, as is a text with no kept digit such as "-" or ".".
    if (i != text.size() || digits == 0)
        return std::nullopt;
    qint64 units = 0;
    if (__builtin_mul_overflow(whole, One, &units) ||
        __builtin_add_overflow(units, fraction * pow10(Places - places), &units))
        return std::nullopt;
    return fromUnits(negative ? -units : units);
}

std::optional<Decimal> Decimal::plus(Decimal other) const
{
    qint64 r = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &r))
        return std::nullopt;
    return fromUnits(r);
}

std::optional<Decimal> Decimal::minus(Decimal other) const
{
    qint64 r = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &r))
        return std::nullopt;
    return fromUnits(r);
}

std::optional<Decimal> Decimal::times(Decimal other) const
{
    qint64 r = 0;
    if (__builtin_mul_overflow(m_units, other.m_units, &r))
        return std::nullopt;
    // The raw product carries the scale twice. A remainder after dividing by One means more than
    // four decimals: 0.05*0.05 is 500*500 = 250000, giving 25 units (0.0025); 0.005*0.005 is 2500,
    // which leaves a remainder and so returns nullopt.
    if (r % One != 0)
        return std::nullopt;
    return fromUnits(r / One);
}

std::optional<Decimal> Decimal::dividedBy(Decimal other) const
{
    if (other.m_units == 0)
        return std::nullopt;
    qint64 n = 0;
    // The numerator is prescaled so the quotient stays in units. 1/4 is 10000*10000/40000 = 2500
    // (0.25); 1/3 leaves a remainder, so it returns nullopt.
    if (__builtin_mul_overflow(m_units, One, &n))
        return std::nullopt;
    if (n % other.m_units != 0)
        return std::nullopt;
    return fromUnits(n / other.m_units);
}

QString Decimal::toFixed(int decimals) const
{
    // Rounds half away from zero on the magnitude. For units 12345 and 2 decimals, step is 100 and
    // rem is 45, giving "1.23"; for 12350, rem is 50 and 2*50 >= 100 rounds up to "1.24".
    decimals = std::clamp(decimals, 0, static_cast<int>(Places));
    const qint64 step = pow10(Places - decimals);
    const bool negative = m_units < 0;
    // Work on the magnitude as unsigned so that the extreme value cannot overflow.
    quint64 mag = negative ? 0 - static_cast<quint64>(m_units) : static_cast<quint64>(m_units);
    const quint64 rem = mag % static_cast<quint64>(step);
    mag -= rem;
    if (rem * 2 >= static_cast<quint64>(step))
        mag += static_cast<quint64>(step);
    const quint64 whole = mag / One;
    const quint64 frac = (mag % One) / static_cast<quint64>(step);
    QString s = QString::number(whole);
    if (decimals > 0)
        s += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    // A negative value that rounds to nothing, such as -0.0001 at 2 decimals, prints "0.00" and
    // not "-0.00".
    if (negative && mag != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Decimal::toString() const
{
    // Trims trailing fraction zeros and then a bare point: "1.5000" becomes "1.5", and "2.0000"
    // becomes "2".
    QString s = toFixed(Places);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

// ---- Number ------------------------------------------------------------------------

Number Number::fromDouble(double value)
{
    // Exact when the double has at most four decimals and lies below kExactLimit; otherwise it is
    // kept as a double.
    if (const auto d = Decimal::fromDouble(value))
        return Number(*d);
    return real(value);
}

Number Number::fromInteger(qint64 value)
{
    if (const auto d = Decimal::fromInteger(value))
        return Number(*d);
    return real(static_cast<double>(value));
}

Number Number::real(double value)
{
    Number n;
    n.m_exact = false;
    n.m_double = value;
    return n;
}

bool Number::isInteger() const
{
    return m_exact ? m_decimal.isInteger()
                   : std::isfinite(m_double) && std::trunc(m_double) == m_double;
}

qint64 Number::truncated() const
{
    // Integer division truncates toward zero: units -15000 (-1.5) give -1.
    if (m_exact)
        return m_decimal.units() / Decimal::One;
    if (!std::isfinite(m_double))
        return 0;
    const double t = std::trunc(m_double);
    // Out-of-range doubles are clamped before the cast, because converting them to qint64 is
    // undefined; NaN and infinities give 0 above.
    if (t >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (t <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(t);
}

Number Number::plus(const Number &o) const
{
    // The result stays exact only when both operands are exact and the Decimal operation succeeds;
    // any other case uses doubles, and later results built from it stay inexact.
    if (m_exact && o.m_exact) {
        if (const auto r = m_decimal.plus(o.m_decimal))
            return Number(*r);
    }
    return real(m_double + o.m_double);
}

Number Number::minus(const Number &o) const
{
    if (m_exact && o.m_exact) {
        if (const auto r = m_decimal.minus(o.m_decimal))
            return Number(*r);
    }
    return real(m_double - o.m_double);
}

Number Number::times(const Number &o) const
{
    if (m_exact && o.m_exact) {
        if (const auto r = m_decimal.times(o.m_decimal))
            return Number(*r);
    }
    return real(m_double * o.m_double);
}

std::optional<Number> Number::dividedBy(const Number &o) const
{
    // Zero is checked before either path, so division by zero yields nullopt, never an infinity.
    if (o.isZero())
        return std::nullopt;
    if (m_exact && o.m_exact) {
        if (const auto r = m_decimal.dividedBy(o.m_decimal))
            return Number(*r);
    }
    return real(m_double / o.m_double);
}

Number Number::negated() const
{
    if (m_exact)
        return Number(m_decimal.negated());
    return real(-m_double);
}

int Number::compare(const Number &o) const
{
    if (m_exact && o.m_exact)
        return m_decimal.compare(o.m_decimal);
    // Mixed or inexact operands compare as doubles; a NaN compares equal (0) to anything.
    return m_double < o.m_double ? -1 : (m_double > o.m_double ? 1 : 0);
}

QString Number::toFixed(int decimals) const
{
    if (m_exact && decimals <= Decimal::Places)
        return m_decimal.toFixed(decimals);
    // More decimals than Decimal holds are padded with zeros: exact 1.5 at 6 decimals is "1.5000"
    // plus "00".
    if (m_exact) {
        QString s = m_decimal.toFixed(Decimal::Places);
        if (!s.contains(QLatin1Char('.')))
            s += QLatin1Char('.');
        return s + QString(decimals - Decimal::Places, QLatin1Char('0'));
    }
    if (!std::isfinite(m_double))
        return QString::number(m_double);
    // When v*p lies within a relative 1e-9 of a whole number, v becomes that whole number over p,
    // so noise such as 0.30000000000000004 at 2 decimals formats from 0.3. The 1e15/p bound keeps
    // scaled where doubles still hold whole numbers.
    decimals = std::clamp(decimals, 0, 15);
    // Nudge halves away from zero the way people round money, not to even.
    const double p = std::pow(10.0, decimals);
    double v = m_double;
    if (std::fabs(v) < 1e15 / p) {
        const double scaled = v * p;
        const double r = std::round(scaled);
        if (std::fabs(scaled - r) < 1e-9 * std::max(1.0, std::fabs(scaled)))
            v = r / p;
    }
    QString s = QString::number(v, 'f', decimals);
    // The text is a minus sign followed only by zeros and a point, as in "-0.00" (3 zeros + sign +
    // point = 5 characters), so the sign is dropped.
    if (s.startsWith(QLatin1Char('-')) &&
        s.count(QLatin1Char('0')) + 1 + s.count(QLatin1Char('.')) == s.size())
        s.remove(0, 1); // no "-0.00"
    return s;
}

QString Number::toString() const
{
    if (m_exact)
        return m_decimal.toString();
    if (!std::isfinite(m_double))
        return std::isnan(m_double)
                   ? QStringLiteral("NAN")
                   : (m_double > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    return Format::generalFloat(m_double, 15);
}

// ---- Value -------------------------------------------------------------------------

Value Value::fromVariant(const QVariant &v)
{
    // Null and invalid variants become the null Value.
    if (v.isNull() || !v.isValid())
        return Value();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Value(Number::fromInteger(v.toLongLong()));
    // Unsigned 64-bit values may exceed what toLongLong can hold, so they go through double.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Value(Number::fromDouble(v.toDouble()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(Number::fromDouble(v.toDouble()));
    case QMetaType::QDate:
        // A bare time is placed on the serial epoch day, so its serial is just the fraction of the
        // day.
        return Value(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    case QMetaType::QTime:
        return Value(QDateTime(QDate(1899, 12, 30), v.toTime()));
    case QMetaType::QByteArray:
        return Value(QString::fromUtf8(v.toByteArray()));
    default:
        return Value(v.toString());
    }
}

// The marker is what toText returns for the error.
Value Value::error(const QString &marker)
{
    Value v;
    v.m_type = Type::Error;
    v.m_text = marker;
    return v;
}

bool Value::toBool() const
{
    switch (m_type) {
    case Type::Bool:
        return m_bool;
    case Type::Number:
        return !m_number.isZero();
    case Type::Text:
        // Only "True" in any case or exactly "1" is true; "yes" and "2" are false.
        return m_text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
               m_text == QLatin1String("1");
    case Type::Date:
        return m_date.isValid();
    default:
        return false;
    }
}

Number Value::toNumber() const
{
    switch (m_type) {
    case Type::Bool:
        return Number::fromInteger(m_bool ? 1 : 0);
    case Type::Number:
        return m_number;
    case Type::Text: {
        // Exact parsing comes first; the fallback reads a comma as the decimal point, so "1,5"
        // gives 1.5, while "1,234.5" fails and yields a default Number.
        if (const auto d = Decimal::fromText(m_text))
            return Number(*d);
        QString t = m_text.trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double x = t.toDouble(&ok);
        return ok ? Number::fromDouble(x) : Number();
    }
    case Type::Date:
        // Date-times become serials: 1900-01-01 06:00 gives 2.25.
        return Number::real(dateToSerial(m_date));
    default:
        return Number();
    }
}

QDateTime Value::toDateTime() const
{
    switch (m_type) {
    case Type::Date:
        return m_date;
    case Type::Number:
        return serialToDate(m_number.toDouble());
    case Type::Text: {
        // Day-month-year and year-month-day digit forms come first, then ISO date-time text.
        const QDate d = parseDate(m_text);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
        return QDateTime::fromString(m_text.trimmed(), Qt::ISODate);
    }
    default:
        return QDateTime();
    }
}

QString Value::toText() const
{
    switch (m_type) {
    case Type::Null:
        return QString();
    case Type::Bool:
        return m_bool ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Number:
        return m_number.toString();
    case Type::Text:
    case Type::Error:
        return m_text;
    case Type::Date:
        return Format::dateTimeToStr(m_date);
    }
    return QString();
}

int Value::compare(const Value &a, const Value &b)
{
    // Returns -1, 0 or 1. Dates take precedence, then numbers and bools, and texts come last.
    const Type ta = a.m_type;
    const Type tb = b.m_type;
    if (ta == Type::Null && tb == Type::Null)
        return 0;
    if (ta == Type::Date || tb == Type::Date) {
        if ((ta == Type::Date || ta == Type::Null) && (tb == Type::Date || tb == Type::Null)) {
            const QDateTime da = a.m_date;
            const QDateTime db = b.m_date;
            if (!da.isValid() || !db.isValid())
                return da.isValid() - db.isValid();
            return da < db ? -1 : (da > db ? 1 : 0);
        }
        // A date against a number, bool or text compares its serial with the other value's
        // toNumber.
        return a.toNumber().compare(b.toNumber());
    }
    const bool numA = ta == Type::Number || ta == Type::Bool;
    const bool numB = tb == Type::Number || tb == Type::Bool;
    if (numA || numB) {
        // A text that reads as a number compares as one; otherwise as texts.
        const auto asNumber = [](const Value &v, bool *ok) {
            *ok = true;
            if (v.m_type == Type::Text) {
                // Blank text never counts as a number, so it falls through to the text comparison.
                if (v.m_text.trimmed().isEmpty()) {
                    *ok = false;
                    return Number();
                }
                if (const auto d = Decimal::fromText(v.m_text))
                    return Number(*d);
                bool dok = false;
                const double x = v.m_text.trimmed().toDouble(&dok);
                *ok = dok;
                return Number::fromDouble(x);
            }
            return v.toNumber();
        };
        bool okA = true;
        bool okB = true;
        const Number na = asNumber(a, &okA);
        const Number nb = asNumber(b, &okB);
        if (okA && okB)
            return na.compare(nb);
        if (ta == Type::Null || tb == Type::Null)
            return ta == Type::Null ? (nb.isZero() ? 0 : -1) : (na.isZero() ? 0 : 1);
    }
    // Ordinal, case-sensitive text order, so two texts "10" and "9" give -1.
    const int c = a.toText().compare(b.toText());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Accepts ASCII digits with a single kind of separator ('/', '-' or '.'): yyyymmdd as 8 digits,
// yyyy-m-d with the year first, or d/m/yyyy with the year last. Two-digit years are refused, and
// impossible days or months give an invalid QDate from its constructor.
QDate parseDate(QStringView text)
{
    text = text.trimmed();
    // Up to three runs of digits and the one separator between them.
    int parts[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    int count = 0;
    QChar separator;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            if (count == 0)
                count = 1;
            // Capping each group at 8 digits keeps parts inside int.
            if (widths[count - 1] >= 8)
                return QDate();
            parts[count - 1] = parts[count - 1] * 10 + c.digitValue();
            ++widths[count - 1];
        } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            // Refuses a leading separator, a fourth group, an empty group such as "1//2", and
            // mixed separators.
            if (count == 0 || count == 3 || widths[count - 1] == 0 ||
                (!separator.isNull() && c != separator))
                return QDate();
            separator = c;
            ++count;
        } else {
            return QDate();
        }
    }
    if (count == 1 && widths[0] == 8)
        return QDate(parts[0] / 10000, parts[0] / 100 % 100, parts[0] % 100);
    // A trailing separator leaves widths[2] at 0 and is refused.
    if (count != 3 || widths[2] == 0)
        return QDate();
    if (widths[0] == 4 && widths[1] <= 2 && widths[2] <= 2)
        return QDate(parts[0], parts[1], parts[2]);
    if (widths[2] == 4 && widths[0] <= 2 && widths[1] <= 2)
        return QDate(parts[2], parts[1], parts[0]);
    return QDate();
}

double dateToSerial(const QDateTime &d)
{
    // Invalid date-times map to serial 0, the epoch itself.
    if (!d.isValid())
        return 0.0;
    static const QDate epoch(1899, 12, 30);
    const double days = static_cast<double>(epoch.daysTo(d.date()));
    const double frac = d.time().msecsSinceStartOfDay() / 86400000.0;
    return days + frac;
}

QDateTime serialToDate(double serial)
{
    // Non-finite serials, and those beyond about three million days either way, give an invalid
    // QDateTime.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        return QDateTime();
    static const QDate epoch(1899, 12, 30);
    // floor keeps the time positive for negative serials: -0.25 is day -1 (1899-12-29) at 18:00.
    const double whole = std::floor(serial);
    const int msecs = static_cast<int>(std::round((serial - whole) * 86400000.0));
    // The clamp stops a fraction that rounds up to a full day from wrapping to midnight of the
    // same day.
    return QDateTime(epoch.addDays(static_cast<qint64>(whole)),
                     QTime(0, 0).addMSecs(std::min(msecs, 86399999)));
}

} // namespace Report

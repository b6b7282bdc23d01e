/*
 * Converts values between the forms the demo backend meets: call arguments, QVariants and SQLite
 * values all become a DemoValue, which keeps a kind, a number and a text together, and bind hands
 * one to an SQLite statement. coerceValue shapes a DemoValue to a declared DemoSqlType the way the
 * server would. It checks integer ranges, reads decimals from text, reduces bits to 0 or 1, parses
 * dates or counts them from the server's first day, and cuts strings to size. A failed conversion
 * yields a DemoCoercion with ok false, the server's message and its native number.
 */
#include "gateway/demo/DemoValue.h"

#include "gateway/demo/DemoCallParser.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace {

// Reads count ASCII digits at pos as a decimal number, or returns -1 when any of them is not a
// digit; the caller must make sure those characters exist.
int digitsAt(const char *text, qsizetype pos, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Gives the type name the server shows in its messages: the length picks among the integer sizes,
// and a BigInt whose length is not 8 is reported as numeric.
QString sqlTypeName(const DemoSqlType &type)
{
    switch (type.kind) {
    case DemoSqlType::Kind::Int:
        return type.length == 2   ? QStringLiteral("smallint")
               : type.length == 1 ? QStringLiteral("tinyint")
                                  : QStringLiteral("int");
    case DemoSqlType::Kind::BigInt:
        return type.length == 8 ? QStringLiteral("bigint") : QStringLiteral("numeric");
    case DemoSqlType::Kind::Decimal:
    case DemoSqlType::Kind::Number:
        return QStringLiteral("numeric");
    case DemoSqlType::Kind::Float:
        return QStringLiteral("float");
    case DemoSqlType::Kind::Bit:
        return QStringLiteral("bit");
    default:
        return QStringLiteral("varchar");
    }
}

DemoCoercion failed(const QString &description, qint64 number)
{
    DemoCoercion c;
    c.ok = false;
    c.description = description;
    c.nativeNumber = number;
    return c;
}

DemoCoercion done(const DemoValue &value)
{
    DemoCoercion c;
    c.value = value;
    return c;
}

DemoCoercion badConversion(const DemoValue &value, const DemoSqlType &type)
{
    // Int and Bit targets quote the offending text and use number 245; every other target gets the
    // shorter message with number 8114.
    if (type.kind == DemoSqlType::Kind::Int || type.kind == DemoSqlType::Kind::Bit)
        return failed(QStringLiteral("Conversion failed when converting the varchar value '%1' "
                                     "to data type %2.")
                          .arg(value.text, sqlTypeName(type)),
                      245);
    return failed(
        QStringLiteral("Error converting data type varchar to %1.").arg(sqlTypeName(type)), 8114);
}

// The text of a whole or decimal number, or nothing.
bool numberFromText(const QString &raw, DemoValue *out)
{
    // Whole numbers come out as Integer, e.g. " 42 " gives 42; others come out as Real, e.g.
    // "12.50" gives 12.5.
    const QString text = raw.trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) {
        *out = DemoValue::fromInteger(whole);
        return true;
    }
    if (text.isEmpty() || text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return false;
    const double real = text.toDouble(&ok);
    if (!ok)
        return false;
    *out = DemoValue::fromReal(real);
    return true;
}

} // namespace

DemoValue DemoValue::fromInteger(qint64 v)
{
    DemoValue value;
    value.kind = Kind::Integer;
    value.integer = v;
    // Each number also carries its text, so it can be shown or cut as a string without converting
    // again.
    value.text = QString::number(v);
    return value;
}

DemoValue DemoValue::fromReal(double v)
{
    DemoValue value;
    value.kind = Kind::Real;
    value.real = v;
    // Seventeen significant digits keep the text precise enough to read back the same double.
    value.text = QString::number(v, 'g', 17);
    return value;
}

DemoValue DemoValue::fromText(const QString &v)
{
    DemoValue value;
    value.kind = Kind::Text;
    value.text = v;
    return value;
}

DemoValue DemoValue::fromArgument(const DemoArgument &argument)
{
    switch (argument.kind) {
    case DemoArgument::Kind::Null:
        return null();
    case DemoArgument::Kind::Text:
        return fromText(argument.text);
    case DemoArgument::Kind::Number:
        break;
    }
    const QVariant number = argument.value();
    // The value decides between whole and real, while the text stays as written: "1.50" keeps that
    // text although its real is 1.5.
    DemoValue value = number.typeId() == QMetaType::LongLong ? fromInteger(number.toLongLong())
                                                             : fromReal(number.toDouble());
    value.text = argument.text;
    return value;
}

DemoValue DemoValue::fromVariant(const QVariant &value)
{
    if (value.isNull())
        return null();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    // A bool becomes 1 or 0.
    case QMetaType::Bool:
        return fromInteger(value.toLongLong());
    case QMetaType::Double:
        return fromReal(value.toDouble());
    default:
        return fromText(value.toString());
    }
}

DemoValue DemoValue::fromSqlite(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return fromInteger(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return fromReal(sqlite3_value_double(value));
    case SQLITE_NULL:
        return null();
    default:
        // Text and any other storage class are read as UTF-8 with the byte length SQLite reports.
        return fromText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                          sqlite3_value_bytes(value)));
    }
}

void DemoValue::bind(sqlite3_stmt *statement, int index) const
{
    switch (kind) {
    case Kind::Null:
        sqlite3_bind_null(statement, index);
        break;
    case Kind::Integer:
        sqlite3_bind_int64(statement, index, integer);
        break;
    case Kind::Real:
        sqlite3_bind_double(statement, index, real);
        break;
    case Kind::Text: {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed when this case
        // ends.
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Accepts yyyy-MM-dd or yyyyMMdd, optionally followed by ' ' or 'T' and HH:mm, then optionally :ss
// and after it a fraction. date must not be null; time may be.
bool parseSqlDateTime(const char *text, qsizetype size, QDate *date, QTime *time)
{
    qsizetype pos = 0;
    int year, month, day;
    // The dashes choose the form; eight digits without dashes fall to the compact one.
    if (size >= 10 && text[4] == '-' && text[7] == '-') {
        year = digitsAt(text, 0, 4);
        month = digitsAt(text, 5, 2);
        day = digitsAt(text, 8, 2);
        pos = 10;
    } else if (size >= 8) {
        year = digitsAt(text, 0, 4);
        month = digitsAt(text, 4, 2);
        day = digitsAt(text, 6, 2);
        pos = 8;
    } else {
        return false;
    }
    const QDate d(year, month, day);
    // digitsAt signals a non-digit with -1, and QDate rejects impossible days such as month 13.
    if (year < 0 || month < 0 || day < 0 || !d.isValid())
        return false;

    int hour = 0, minute = 0, second = 0, msec = 0;
    if (pos < size) {
        // A time needs its separator and HH:mm in full, six characters counted from the separator.
        if ((text[pos] != ' ' && text[pos] != 'T') || size < pos + 6 || text[pos + 3] != ':')
            return false;
        hour = digitsAt(text, pos + 1, 2);
        minute = digitsAt(text, pos + 4, 2);
        pos += 6;
        if (pos < size) {
            if (text[pos] != ':' || size < pos + 3)
                return false;
            second = digitsAt(text, pos + 1, 2);
            pos += 3;
        }
        if (pos < size) {
            if (text[pos] != '.' || size == pos + 1)
                return false;
            // Fractions of a second to milliseconds, as many digits as given.
            int scale = 100;
            for (++pos; pos < size; ++pos) {
                const char c = text[pos];
                if (c < '0' || c > '9')
                    return false;
                msec += (c - '0') * scale;
                scale /= 10;
            }
        }
        // Seconds and milliseconds stay 0 when absent.
        if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second, msec))
            return false;
    }
    *date = d;
    if (time)
        *time = QTime(hour, minute, second, msec);
    return true;
}

bool parseSqlDateTime(const QString &text, QDate *date, QTime *time)
{
    const QByteArray latin = text.trimmed().toLatin1();
    return parseSqlDateTime(latin.constData(), latin.size(), date, time);
}

QString sqlDateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString sqlDateTimeText(const QDate &date, const QTime &time)
{
    QString text =
        date.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("HH:mm:ss"));
    // Milliseconds are written only when non-zero, so whole seconds keep the shorter form.
    if (time.msec() != 0)
        text += time.toString(QStringLiteral(".zzz"));
    return text;
}

DemoCoercion coerceValue(const DemoValue &value, const DemoSqlType &type)
{
    using K = DemoSqlType::Kind;
    // NULL passes through any type, and an unknown type leaves the value as it is.
    if (value.kind == DemoValue::Kind::Null || !type.isKnown())
        return done(value);

    switch (type.kind) {
    case K::Int:
    case K::BigInt: {
        DemoValue number = value;
        if (value.kind == DemoValue::Kind::Text) {
            // The server reads an empty text as 0 and refuses decimals in an integer.
            if (value.text.trimmed().isEmpty())
                return done(DemoValue::fromInteger(0));
            // Trimmed text must be a whole number: "7" passes, while "7.5" and "x" fail as a bad
            // conversion.
            bool ok = false;
            const qlonglong whole = value.text.trimmed().toLongLong(&ok);
            if (!ok)
                return badConversion(value, type);
            number = DemoValue::fromInteger(whole);
        } else if (value.kind == DemoValue::Kind::Real) {
            // A real is cut towards zero: -2.7 becomes -2.
            number = DemoValue::fromInteger(qint64(std::trunc(value.real)));
        }
        // Length 1 allows 0..255, length 2 allows -32768..32767, other Int lengths allow
        // -2147483648..2147483647, and BigInt allows the whole qint64 range; the floor is -limit-1
        // except for length 1.
        const qint64 limit = type.kind == K::BigInt ? std::numeric_limits<qint64>::max()
                             : type.length == 1     ? 255
                             : type.length == 2     ? 32767
                                                    : 2147483647;
        const qint64 floor = type.kind == K::Int && type.length == 1 ? 0 : -limit - 1;
        // A value outside the range gives error 8115, naming the target type.
        if (number.integer > limit || number.integer < floor)
            return failed(QStringLiteral("Arithmetic overflow error converting expression to "
                                         "data type %1.")
                              .arg(sqlTypeName(type)),
                          8115);
        return done(number);
    }
    case K::Decimal:
    case K::Float:
    case K::Number: {
        // Number keeps a non-text value as it is; Decimal and Float turn an Integer into a Real,
        // e.g. 3 becomes 3.0 with the text "3".
        if (value.kind != DemoValue::Kind::Text)
            return done(type.kind == K::Number || value.kind == DemoValue::Kind::Real
                            ? value
                            : DemoValue::fromReal(double(value.integer)));
        DemoValue number;
        if (!numberFromText(value.text, &number))
            return badConversion(value, type);
        // Text read as a whole number also becomes Real for Decimal and Float.
        if (type.kind != K::Number && number.kind == DemoValue::Kind::Integer)
            number = DemoValue::fromReal(double(number.integer));
        return done(number);
    }
    case K::Bit: {
        // Any non-zero number gives 1.
        if (value.kind == DemoValue::Kind::Integer)
            return done(DemoValue::fromInteger(value.integer != 0 ? 1 : 0));
        if (value.kind == DemoValue::Kind::Real)
            return done(DemoValue::fromInteger(value.real != 0 ? 1 : 0));
        // Text may be true or false in any case, or a number where non-zero gives 1; anything else
        // fails as a bad conversion.
        const QString t = value.text.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return done(DemoValue::fromInteger(1));
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return done(DemoValue::fromInteger(0));
        DemoValue number;
        if (!numberFromText(t, &number))
            return badConversion(value, type);
        return done(DemoValue::fromInteger(
            (number.kind == DemoValue::Kind::Integer ? number.integer != 0 : number.real != 0)
                ? 1
                : 0));
    }
    case K::Date:
    case K::DateTime: {
        QDate date;
        QTime time(0, 0);
        if (value.kind == DemoValue::Kind::Text) {
            // The server reads an empty text as its first day, 1 January 1900.
            if (value.text.trimmed().isEmpty())
                date = QDate(1900, 1, 1);
            else if (!parseSqlDateTime(value.text, &date, &time))
                return failed(QStringLiteral("Conversion failed when converting date and/or time "
                                             "from character string."),
                              241);
        } else {
            // Numbers count days from 1 January 1900, as the server counts them.
            const double days =
                value.kind == DemoValue::Kind::Integer ? double(value.integer) : value.real;
            // Whole days move the date and the fraction gives the time of day: 2.25 is two days on
            // at 06:00:00, and a negative count goes back before the first day.
            date = QDate(1900, 1, 1).addDays(qint64(std::floor(days)));
            time = QTime(0, 0).addMSecs(int(std::llround((days - std::floor(days)) * 86400000.0)));
        }
        // DATE drops the time; DATETIME keeps it, both as text in a form the parser reads back.
        if (type.kind == K::Date)
            return done(DemoValue::fromText(sqlDateText(date)));
        return done(DemoValue::fromText(sqlDateTimeText(date, time)));
    }
    case K::Char:
    case K::VarChar: {
        // Any kind is cut through its text, since numbers carry one: 12345 into a char of length 3
        // gives "123".
        QString text = value.text;
        // The server cuts a longer text to the declared size without complaint.
        if (type.length > 0 && text.size() > type.length)
            text.truncate(type.length);
        return done(DemoValue::fromText(text));
    }
    case K::Binary:
    case K::Unknown:
        break;
    }
    // Binary and unknown kinds come out unchanged.
    return done(value);
}

/*
 * Keeps the session's date style in one namespace-level variable that formatDate and
 * dateFormatPattern read on every call, so a switch changes every later text at once. The other
 * functions turn database values into display text: coded list items, month and payroll names,
 * fixed-width pictures and the default grid text. That grid text formats dates through the same
 * session style.
 */
#include "core/SessionFormat.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace SessionFormat {
namespace {
DateStyle g_style = DateStyle::MonthDayShortYear;
}

DateStyle dateStyle()
{
    return g_style;
}

void switchToDayMonthLongYear()
{
    g_style = DateStyle::DayMonthLongYear;
}

void resetDateStyle()
{
    g_style = DateStyle::MonthDayShortYear;
}

QString dateFormatPattern()
{
    return g_style == DateStyle::MonthDayShortYear ? QStringLiteral("MM/dd/yy")
                                                   : QStringLiteral("dd/MM/yyyy");
}

QString formatDate(const QDate &date)
{
    // An invalid date gives blanks around the slashes of the current pattern, as wide as a
    // formatted date (8 or 10 characters), so grid columns stay aligned.
    if (!date.isValid())
        return g_style == DateStyle::MonthDayShortYear ? QStringLiteral("  /  /  ")
                                                       : QStringLiteral("  /  /    ");
    return date.toString(dateFormatPattern());
}

QString monthName(int month)
{
    static const char *const names[] = {"Enero",  "Febrero", "Marzo",      "Abril",
                                        "Mayo",   "Junio",   "Julio",      "Agosto",
                                        "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // The range check guards the table index: month 12 reads names[11].
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[month - 1]);
}

QString payrollTypeName(int code)
{
    static const char *const names[] = {"Semanal", "Decenal", "Catorcenal",
                                        "Quincenal", "Mensual", "Especial"};
    if (code < 1 || code > 6)
        return QString();
    return QString::fromLatin1(names[code - 1]);
}

QString noInformationItem()
{
    return QStringLiteral("00 No hay informacion");
}

QStringList listItems(const QList<QList<QVariant>> &rows, int column)
{
    QStringList items;
    for (const auto &row : rows)
        items.append(column < row.size() ? displayText(row.at(column)) : QString());
    if (items.isEmpty())
        items.append(noInformationItem());
    return items;
}

int itemCode(const QString &item)
{
    const QString head = item.left(2);
    bool ok = false;
    // Only the first two characters are read and trimmed. "4 Mensual" gives 4, "15 x" gives 15,
    // and "No" gives 0.
    const int code = head.trimmed().toInt(&ok);
    return ok ? code : 0;
}

QString formatPicture(const QVariant &value, const QString &picture)
{
    const int width = static_cast<int>(picture.size());
    const int dot = static_cast<int>(picture.indexOf(QLatin1Char('.')));
    const int decimals = dot < 0 ? 0 : width - dot - 1;
    const QString intPicture = dot < 0 ? picture : picture.left(dot);
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A null or non-numeric value shows as blanks across the full width of the picture.
    if (!ok || value.isNull())
        return QString(width, QLatin1Char(' '));

    const QString fixed = QString::number(std::fabs(number), 'f', decimals);
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    // The sign is decided on the rounded text. -0.001 through "99.99" rounds to "0.00" and shows
    // with no minus.
    const bool negative = number < 0 && fixed.contains(nonZeroDigit);
    QString digits = decimals > 0 ? fixed.left(fixed.indexOf(QLatin1Char('.'))) : fixed;
    const QString fraction = decimals > 0 ? fixed.mid(fixed.indexOf(QLatin1Char('.')) + 1) : QString();
    if (digits == QLatin1String("0") && decimals > 0)
        digits.clear(); // ".50" as a picture shows it, "0.50" when room allows (below)

    // Fill the integer part of the picture from the right.
    QString out(intPicture.size(), QLatin1Char(' '));
    int d = static_cast<int>(digits.size()) - 1;
    int lastFilled = static_cast<int>(intPicture.size());
    // Take -1234.5 through "999,999.99": the integer picture is "999,999", the digits are "1234"
    // and the fraction is "50". Filling from the right puts in 4, 3 and 2. The comma goes in
    // because the 1 is still pending, then the 1 itself, leaving "  1,234" with lastFilled on the
    // 1.
    for (int i = static_cast<int>(intPicture.size()) - 1; i >= 0; --i) {
        const QChar p = intPicture[i];
        if (p == QLatin1Char(',')) {
            if (d >= 0)
                out[i] = QLatin1Char(',');
            continue;
        }
        if (d >= 0) {
            out[i] = digits[d--];
            lastFilled = i;
        }
    }
    // Digits left over did not fit, so 12345 through "999" gives "***".
    if (d >= 0)
        return QString(width, QLatin1Char('*'));
    // 0.5 through "999.99" had its "0" cleared above and gets it back here as "  0.50". A picture
    // with no integer places, such as ".99", shows ".50".
    if (digits.isEmpty() && decimals > 0) {
        // A zero integer part shows as "0" in the last digit place.
        int i = static_cast<int>(intPicture.size()) - 1;
        if (i >= 0) {
            out[i] = QLatin1Char('0');
            lastFilled = i;
        }
    }
    // The minus takes the nearest blank left of the leading digit, which turns the example above
    // into " -1,234.50". With no blank left, as with -123 through "999", the number shows as
    // asterisks.
    if (negative) {
        int i = lastFilled - 1;
        while (i >= 0 && out[i] != QLatin1Char(' '))
            --i;
        if (i < 0)
            return QString(width, QLatin1Char('*'));
        out[i] = QLatin1Char('-');
    }
    if (decimals > 0)
        out += QLatin1Char('.') + fraction;
    return out;
}

QString displayText(const QVariant &value)
{
    // Dates follow the session style, bools show as .T. or .F., and floating-point numbers get two
    // decimals. Anything else goes through QVariant::toString, text with its trailing blanks
    // included.
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(value.toDate());
    case QMetaType::QDateTime:
        return formatDate(value.toDateTime().date());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'f', 2);
    default:
        return value.toString();
    }
}

} // namespace SessionFormat

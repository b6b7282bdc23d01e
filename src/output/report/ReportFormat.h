#pragma once

#include "output/report/ReportValue.h"

#include <QDateTime>
#include <QString>

namespace Report {

// How a memo shows the values of its expressions.
struct DisplayFormat
{
    enum class Kind : quint8 { None, Numeric, DateTime, Text, Boolean };
    Kind kind = Kind::None;
    QString formatStr;
    QString decimalSeparator = QStringLiteral(".");
    QString thousandSeparator = QStringLiteral(",");
    bool operator==(const DisplayFormat &) const = default;
};

namespace Format {

// Number texts of the templates: "#,##0.00" patterns with up to three sections
// (positive;negative;zero), '0' and '#' places, ',' grouping, quoted literals.
QString formatFloat(const QString &pattern, const Number &value, QChar decimal = QLatin1Char('.'),
                    QChar thousands = QLatin1Char(','));

// Date texts: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz,
// am/pm, "ddddd" short date, "c", quoted literals. Month and day names in Spanish.
QString formatDateTime(const QString &pattern, const QDateTime &value);

// "%2.2n" style: one conversion (d, u, e, f, g, n, m, s, x) with optional
// width and precision, literal text around it.
QString formatPercent(const QString &pattern, const Value &value, QChar decimal = QLatin1Char('.'),
                      QChar thousands = QLatin1Char(','));

// The value shown through a memo's display format.
QString applyDisplayFormat(const DisplayFormat &format, const Value &value);

// Default texts: the session's date format, 24-hour time.
QString dateToStr(const QDateTime &value);
QString timeToStr(const QDateTime &value);
QString dateTimeToStr(const QDateTime &value); // date, and the time when it is not midnight

// Digits of a number with a fixed count of decimals and thousands grouping.
QString groupedFixed(const Number &value, int decimals, QChar decimal, QChar thousands);

} // namespace Format
} // namespace Report

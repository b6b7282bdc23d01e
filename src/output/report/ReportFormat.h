#pragma once

#include "output/report/ReportValue.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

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

// Format(pattern, [values]): the conversions %[index:][-][width][.precision]type
// with type d, u, x (whole numbers), e, f, g, n, m (numbers), s (texts); '*'
// takes a width or precision from the list, "%%" is a percent sign. A null is
// zero or an empty text. Nothing, and *error in the program's words, when a
// conversion has no value left or one of another kind.
std::optional<QString> formatList(const QString &pattern, const QList<Value> &values,
                                  QString *error);

// A text laid over an edit mask "mask;save;blank": 0 L A C mark a character
// the text must fill, 9 # l a c one it may; '!' fills from the right; '\'
// makes the next character literal; '>' and '<' are accepted and change
// nothing; '_' stands for a blank. Save "0": the text holds only the
// characters and the mask's literals go between them; otherwise the text
// holds the literals too and each run between them is padded to its width.
// Places the text leaves empty show the blank character (by default '_').
QString formatMaskText(const QString &mask, const QString &text);

// FloatToStr's notation: up to precision significant digits, fixed when the
// value is at least 0.00001 and its whole digits fit, else "1.5E20", "2E-7".
QString generalFloat(double value, int precision);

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

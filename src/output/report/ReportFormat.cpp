/*
 * Turns report values into display text through four pattern languages: sectioned number patterns
 * such as "#,##0.00;(#,##0.00);zero", date and time patterns built from letter runs and using
 * Spanish month and day names, printf-like conversions with "%", and input masks.
 * applyDisplayFormat is the entry point for a field's display format. It picks formatPercent,
 * formatFloat or formatDateTime by the format's kind and by whether its pattern holds a
 * conversion. formatFloat splits the pattern with splitSections, reads each section with
 * parseSection and renders it with formatWithSection. formatList serves Format calls: unlike
 * formatPercent, it takes several values and reports mismatches as errors instead of guessing. The
 * only state is the constant name tables and one static regular expression.
 */
#include "output/report/ReportFormat.h"

#include "core/SessionFormat.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace Report::Format {

namespace {

// Indexed by month() - 1, so January is entry 0.
const char *const kMonthLong[] = {"enero",      "febrero", "marzo",     "abril",
                                  "mayo",       "junio",   "julio",     "agosto",
                                  "septiembre", "octubre", "noviembre", "diciembre"};
const char *const kMonthShort[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                   "jul", "ago", "sep", "oct", "nov", "dic"};
// Indexed by QDate::dayOfWeek() - 1, which puts Monday first and Sunday last.
const char *const kDayLong[] = {"lunes",   "martes", "miércoles", "jueves",
                                "viernes", "sábado", "domingo"};
const char *const kDayShort[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};

// Splits at separators that stand outside quoted literals.
QStringList splitSections(const QString &pattern)
{
    // "#,##0;(#,##0);'a;b'" gives three sections, "#,##0", "(#,##0)" and "'a;b'", because the
    // quoted ';' is kept. Quote characters stay in the section text for parseSection to read.
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote opened here is closed only by the same character, so "'" may appear inside
            // "..." and the reverse.
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last section is always appended, so an empty pattern still yields one empty section and
    // a trailing ';' yields an empty last one.
    sections.append(current);
    return sections;
}

// Inserts a separator every three digits, counted from the right. For "1234567", lead is 1, and
// the test (i - lead) % 3 == 0 fires at i = 1 and i = 4, giving "1,234,567". With a null separator
// or up to three digits, the input comes back unchanged. The input must be bare digits with no
// sign or decimal point.
QString insertGrouping(const QString &digits, QChar thousands)
{
    if (thousands.isNull() || digits.size() <= 3)
        return digits;
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0)
            out += thousands;
        out += digits[i];
    }
    return out;
}

// The shape of one number section. minInt counts the '0' before the point. maxDec counts every '0'
// and '#' after it. minDec is the position of the last '0' after it, so "0.0#0#" has maxDec 4 and
// minDec 3.
struct Section
{
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
    bool hasDigits = false;
    bool scientific = false;
    bool expSign = false; // E+ always shows the sign
    int expDigits = 0;
};

// Reads a section left to right. Text before the first digit or point becomes the prefix. Text
// after that is held in pendingLiteral and moved to the suffix. For "$#,##0.00 'USD'" this gives
// prefix "$", grouping, minInt 1, minDec = maxDec = 2 and suffix " USD".
Section parseSection(const QString &text)
{
    Section s;
    bool inDecimals = false;
    bool seenDigit = false;
    QString pendingLiteral;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = text.indexOf(c, i + 1);
            const QString lit = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenDigit ? pendingLiteral : s.prefix) += lit;
            i = end < 0 ? text.size() : end;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            s.hasDigits = true;
            // A literal that stands between digit places, as in "0-0", ends up after all the
            // digits instead of splitting them.
            s.suffix += pendingLiteral; // a literal among the digits goes after them
            pendingLiteral.clear();
            if (inDecimals) {
                ++s.maxDec;
                if (c == QLatin1Char('0'))
                    s.minDec = s.maxDec;
            } else if (c == QLatin1Char('0')) {
                ++s.minInt;
            }
            continue;
        }
        if (c == QLatin1Char('.') && !inDecimals) {
            inDecimals = true;
            // A leading point, as in ".00", also ends the prefix, so later literals go to the
            // suffix.
            seenDigit = true;
            continue;
        }
        // A ',' only switches grouping on, wherever it stands in the integer part; after the point
        // it is treated as a literal.
        if (c == QLatin1Char(',') && !inDecimals) {
            s.grouping = true;
            continue;
        }
        // "E+" or "E-" counts as an exponent only after a digit or point, and each '0' after it
        // sets one exponent digit. "0.00E+00" gives expSign true and expDigits 2. A bare "E" stays
        // a literal.
        if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < text.size() &&
            (text[i + 1] == QLatin1Char('+') || text[i + 1] == QLatin1Char('-')) && seenDigit) {
            s.scientific = true;
            s.expSign = text[i + 1] == QLatin1Char('+');
            i += 2;
            while (i < text.size() && text[i] == QLatin1Char('0')) {
                ++s.expDigits;
                ++i;
            }
            // Steps back one so the loop's ++i lands on the first character after the exponent
            // zeros.
            --i;
            continue;
        }
        (seenDigit ? pendingLiteral : s.prefix) += c;
    }
    s.suffix += pendingLiteral;
    return s;
}

// Drops trailing zeros past minDec, then a bare point. ("1.500", 1) gives "1.5", and ("2.000", 0)
// gives "2".
QString trimDecimals(QString fixed, int minDec)
{
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return fixed;
    while (fixed.size() - dot - 1 > minDec && fixed.endsWith(QLatin1Char('0')))
        fixed.chop(1);
    if (fixed.endsWith(QLatin1Char('.')))
        fixed.chop(1);
    return fixed;
}

// The magnitude must be non-negative: callers add any minus sign. A section with no digit places,
// such as "'none'", prints only its literals.
QString formatWithSection(const Section &s, const Number &magnitude, QChar decimal, QChar thousands)
{
    if (!s.hasDigits)
        return s.prefix + s.suffix;
    if (s.scientific) {
        const double v = magnitude.toDouble();
        // For v = 12345 with "0.00E+00", exp is 4 and mant is 1.2345, which prints as "1.23" and
        // then "1.23E+04".
        int exp = v == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(v)));
        double mant = v == 0.0 ? 0.0 : v / std::pow(10.0, exp);
        QString m = trimDecimals(QString::number(mant, 'f', s.maxDec), s.minDec);
        // For v = 9.999 with two places, mant prints as "10.00". The exponent is raised to 1 and
        // mant / 10 prints as "1.00", so the result is "1.00E+01" and not "10.00E+00".
        if (m.startsWith(QLatin1String("10"))) { // rounding carried into the next power
            ++exp;
            m = trimDecimals(QString::number(mant / 10.0, 'f', s.maxDec), s.minDec);
        }
        m.replace(QLatin1Char('.'), decimal);
        QString e = QString::number(std::abs(exp))
                        .rightJustified(std::max(1, s.expDigits), QLatin1Char('0'));
        // A negative exponent always shows '-'. A positive one shows '+' only for "E+".
        e.prepend(exp < 0 ? QStringLiteral("-") : (s.expSign ? QStringLiteral("+") : QString()));
        return s.prefix + m + QLatin1Char('E') + e + s.suffix;
    }
    const QString fixed = trimDecimals(magnitude.toFixed(s.maxDec), s.minDec);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? fixed : fixed.left(dot);
    const QString decPart = dot < 0 ? QString() : fixed.mid(dot + 1);
    // With no required integer digit, 0.5 under "#.##" prints as ".5".
    if (intPart == QLatin1String("0") && s.minInt == 0)
        intPart.clear();
    if (intPart.size() < s.minInt)
        intPart = intPart.rightJustified(s.minInt, QLatin1Char('0'));
    if (s.grouping)
        intPart = insertGrouping(intPart, thousands);
    QString out = s.prefix + intPart;
    if (!decPart.isEmpty())
        out += decimal + decPart;
    return out + s.suffix;
}

// Tells whether the number prints as all zeros under this section. For example, 0.004 with two
// places gives "0.00". The result chooses the zero section and keeps a minus sign off "-0.00".
bool roundsToZero(const Number &v, const Section &s)
{
    if (s.scientific)
        return v.isZero();
    const QString f = v.abs().toFixed(s.maxDec);
    for (const QChar c : f) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
    }
    return true;
}

} // namespace

// -1234.5 with two decimals, '.' and ',' gives "-1,234.50". The sign is removed before grouping so
// it never counts as a digit, and it is put back at the end.
QString groupedFixed(const Number &value, int decimals, QChar decimal, QChar thousands)
{
    const QString fixed = value.toFixed(decimals);
    const bool negative = fixed.startsWith(QLatin1Char('-'));
    const QString body = negative ? fixed.mid(1) : fixed;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    QString out = insertGrouping(dot < 0 ? body : body.left(dot), thousands);
    if (dot >= 0)
        out += decimal + body.mid(dot + 1);
    return negative ? QLatin1Char('-') + out : out;
}

// An empty pattern prints the number's own text with the decimal character swapped in.
QString formatFloat(const QString &pattern, const Number &value, QChar decimal, QChar thousands)
{
    if (pattern.isEmpty())
        return value.toString().replace(QLatin1Char('.'), decimal);
    const QStringList sections = splitSections(pattern);
    const Section first = parseSection(sections.value(0));
    const bool negative = value.compare(Number()) < 0;
    const Number magnitude = value.abs();
    // The third section is for zero and is chosen by how the value rounds under the first section.
    // It is rendered with an exact zero.
    if (sections.size() >= 3 && !sections[2].isEmpty() && roundsToZero(value, first))
        return formatWithSection(parseSection(sections[2]), Number(), decimal, thousands);
    // A non-empty negative section gets the bare magnitude and no automatic minus, so "(#,##0)"
    // prints -5 as "(5)".
    if (negative && sections.size() >= 2 && !sections[1].isEmpty())
        return formatWithSection(parseSection(sections[1]), magnitude, decimal, thousands);
    QString out = formatWithSection(first, magnitude, decimal, thousands);
    if (negative && !roundsToZero(value, first))
        out.prepend(QLatin1Char('-'));
    return out;
}

// Letters are read in runs, ignoring case: "dd" is the two-digit day, "mmm" a short month name and
// "yyyy" the full year. An invalid date gives an empty text. An empty pattern gives dateTimeToStr.
QString formatDateTime(const QString &pattern, const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    if (pattern.isEmpty())
        return dateTimeToStr(value);
    const QDate d = value.date();
    const QTime t = value.time();
    // "m" right after an hour is minutes, as in h:m.
    bool afterHour = false;
    // A 12-hour clock is used for every "h" when "am/pm" or "a/p" appears anywhere in the pattern,
    // even after the hours.
    const bool twelveHour = pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    QString out;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].toLower() == lc)
            ++run;
        // Quoted text is copied without its quotes. An unterminated quote copies the rest of the
        // pattern.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // This check comes before the letter cases, so the 'm' of "am/pm" is never read as a
        // month.
        if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("a.m.") : QStringLiteral("p.m.");
            i += 5;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QLatin1Char('a') : QLatin1Char('p');
            i += 3;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += QString::number(d.day()).rightJustified(2, QLatin1Char('0'));
            else if (run == 3)
                out += QString::fromUtf8(kDayShort[d.dayOfWeek() - 1]);
            else if (run == 4)
                out += QString::fromUtf8(kDayLong[d.dayOfWeek() - 1]);
            else if (run == 5)
                out += dateToStr(value);
            else
                out += QString::fromUtf8(kDayLong[d.dayOfWeek() - 1]) + QStringLiteral(", ") +
                       QString::number(d.day()) + QStringLiteral(" de ") +
                       QString::fromUtf8(kMonthLong[d.month() - 1]) + QStringLiteral(" de ") +
                       QString::number(d.year());
            // A day, month, year, minute or second between an hour and an 'm' makes that 'm' a
            // month again.
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            // Only one or two letters can mean minutes. "h:mmm" still prints a short month name.
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(t.minute())
                                : QString::number(t.minute()).rightJustified(2, QLatin1Char('0'));
            } else if (run == 1) {
                out += QString::number(d.month());
            } else if (run == 2) {
                out += QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
            } else if (run == 3) {
                out += QString::fromUtf8(kMonthShort[d.month() - 1]);
            } else {
                out += QString::fromUtf8(kMonthLong[d.month() - 1]);
            }
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            out += run <= 2 ? QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'))
                            : QString::number(d.year());
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            int h = t.hour();
            if (twelveHour) {
                // In 12-hour mode, 0 becomes 12 and 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += run == 1 ? QString::number(h)
                            : QString::number(h).rightJustified(2, QLatin1Char('0'));
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += run == 1 ? QString::number(t.minute())
                            : QString::number(t.minute()).rightJustified(2, QLatin1Char('0'));
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += run == 1 ? QString::number(t.second())
                            : QString::number(t.second()).rightJustified(2, QLatin1Char('0'));
            afterHour = false;
        } else if (lc == QLatin1Char('z')) {
            out += run >= 3 ? QString::number(t.msec()).rightJustified(3, QLatin1Char('0'))
                            : QString::number(t.msec());
        } else if (lc == QLatin1Char('c') && run == 1) {
            out += dateTimeToStr(value);
        } else {
            // Any other run, including "cc", is copied as written.
            out += pattern.mid(i, run);
            i += run;
            continue;
        }
        i += run;
    }
    return out;
}

// Renders a numeric display pattern that holds one printf-like conversion, with the locale's
// separators. "%%" prints '%'. Text around the conversion is copied.
QString formatPercent(const QString &pattern, const Value &value, QChar decimal, QChar thousands)
{
    QString out;
    bool used = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool left = false;
        if (j < pattern.size() && pattern[j] == QLatin1Char('-')) {
            left = true;
            ++j;
        }
        int width = 0;
        // Digits stop being read once the count reaches 1000.
        while (j < pattern.size() && pattern[j].isDigit() && width < 1000)
            width = width * 10 + pattern[j++].digitValue();
        int prec = -1;
        if (j < pattern.size() && pattern[j] == QLatin1Char('.')) {
            ++j;
            prec = 0;
            while (j < pattern.size() && pattern[j].isDigit() && prec < 1000)
                prec = prec * 10 + pattern[j++].digitValue();
        }
        // A '%' with no type letter after it is copied to the end as literal text.
        if (j >= pattern.size()) {
            out += pattern.mid(i);
            break;
        }
        const QChar type = pattern[j].toLower();
        QString text;
        if (used) {
            // Only the first conversion takes the value; any later one prints empty text, though
            // it may still be padded to its width.
            text.clear(); // one value per format: a second conversion shows nothing
        } else if (type == QLatin1Char('s')) {
            text = value.toText();
            if (prec >= 0)
                text.truncate(prec);
        } else {
            const Number n = value.toNumber();
            // -1 (no precision) stays -1; larger precisions are capped at 18.
            const int p = std::min(prec, 18);
            switch (type.toLatin1()) {
            case 'd':
            case 'u': {
                // The value is truncated, padded to the precision and then signed, so -5 with
                // "%.3d" gives "-005".
                const qint64 v = n.truncated();
                text = QString::number(v < 0 ? -v : v);
                if (p > 0 && text.size() < p)
                    text = text.rightJustified(p, QLatin1Char('0'));
                if (v < 0)
                    text.prepend(QLatin1Char('-'));
                break;
            }
            case 'f':
                text = n.toFixed(p < 0 ? 2 : p).replace(QLatin1Char('.'), decimal);
                break;
            case 'n':
                text = groupedFixed(n, p < 0 ? 2 : p, decimal, thousands);
                break;
            case 'm': {
                const QString body = groupedFixed(n.abs(), p < 0 ? 2 : p, decimal, thousands);
                // The minus sign appears only when a nonzero digit is printed, so -0.001 with "%m"
                // gives "$0.00".
                const bool neg = n.compare(Number()) < 0 &&
                                 body.contains(QRegularExpression(QStringLiteral("[1-9]")));
                text = (neg ? QStringLiteral("-$") : QStringLiteral("$")) + body;
                break;
            }
            case 'g':
                text = QString::number(n.toDouble(), 'g', p <= 0 ? 15 : p)
                           .replace(QLatin1Char('.'), decimal);
                break;
            case 'e':
                // The precision counts significant digits, so "%.3e" prints 1234 as "1.23E+03"
                // with the locale's decimal character.
                text = QString::number(n.toDouble(), 'E', std::max(0, (p <= 0 ? 15 : p) - 1))
                           .replace(QLatin1Char('.'), decimal);
                break;
            case 'x':
                text = QString::number(n.truncated(), 16).toUpper();
                if (p > 0 && text.size() < p)
                    text = text.rightJustified(p, QLatin1Char('0'));
                break;
            default:
                // An unknown type letter prints the conversion exactly as written.
                text = pattern.mid(i, j - i + 1);
                break;
            }
        }
        used = true;
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
        i = j;
    }
    return out;
}

// Prints up to precision significant digits (clamped to 1..18) and trims trailing zeros. With
// precision 15, 1234.5 takes the fixed form with 11 decimals, trimmed to "1234.5". With precision
// 5, 123456789 rounds to exponent 8, which is not below 5, so it prints as "1.2346E8". Values
// below 0.00001 in size also take the exponent form: 0.000001 gives "1E-6".
QString generalFloat(double value, int precision)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0.0)
        return QStringLiteral("0");
    precision = std::clamp(precision, 1, 18);
    // The digits rounded to the precision tell the exponent.
    const QString sci = QString::number(value, 'e', precision - 1);
    const qsizetype e = sci.indexOf(QLatin1Char('e'));
    const int exponent = QStringView(sci).mid(e + 1).toInt();
    const auto trimmed = [](QString digits) {
        if (digits.contains(QLatin1Char('.'))) {
            while (digits.endsWith(QLatin1Char('0')))
                digits.chop(1);
            if (digits.endsWith(QLatin1Char('.')))
                digits.chop(1);
        }
        return digits;
    };
    // The exponent is read after rounding, so 99999.6 at precision 5 rounds to "1.0000e+05" and
    // takes the exponent form.
    if (exponent >= precision || std::fabs(value) < 0.00001)
        return trimmed(sci.left(e)) + QLatin1Char('E') + QString::number(exponent);
    return trimmed(QString::number(value, 'f', std::max(0, precision - 1 - exponent)));
}

namespace {

// A conversion as formatList reads it. The width and precision come from the pattern or from "*",
// and precision -1 means none was given.
struct Conversion
{
    QString written; // the conversion as the pattern writes it, for messages
    bool left = false;
    int width = 0;
    int precision = -1;
    char type = 0;
};

// The whole number of a d, u or x conversion; a null is zero.
std::optional<qint64> wholeNumber(const Value &v)
{
    // A d, u or x conversion refuses text, dates and numbers with a fraction. Only a null counts
    // as zero.
    if (v.isNull())
        return 0;
    if (!v.isNumber() || !v.toNumber().isInteger())
        return std::nullopt;
    return v.toNumber().truncated();
}

// The number of an e, f, g, n or m conversion: numbers and dates; a null is zero.
std::optional<Number> realNumber(const Value &v)
{
    if (v.isNull())
        return Number();
    if (!v.isNumber() && !v.isDate())
        return std::nullopt;
    return v.toNumber();
}

// exponentText(12345, 3) gives "1.23E+004": the three-digit exponent always carries a sign.
QString exponentText(double v, int digits)
{
    // d.ddd…E+ddd: digits significant digits, the exponent signed, three digits at least.
    const QString sci = QString::number(v, 'E', std::clamp(digits, 1, 18) - 1);
    const qsizetype e = sci.indexOf(QLatin1Char('E'));
    const int exponent = QStringView(sci).mid(e + 1).toInt();
    return sci.left(e + 1) + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QString::number(std::abs(exponent)).rightJustified(3, QLatin1Char('0'));
}

// Digits of an exact value that has no more than precision significant ones.
bool fitsDigits(const Number &n, int precision)
{
    if (!n.isExact())
        return false;
    int digits = 0;
    bool leading = true;
    for (const QChar c : n.toString()) {
        if (!c.isDigit())
            continue;
        if (leading && c == QLatin1Char('0'))
            continue;
        leading = false;
        ++digits;
    }
    return digits <= precision;
}

} // namespace

// Renders a Format call. Each conversion takes the next value of the list, unless an index such as
// "%1:" moves the position. Width and precision may be "*", which takes a value too. Any missing
// value, unknown type or value of the wrong kind stops the call with null and the message in
// error, if error is given. Unlike formatPercent, it uses '.' and ',' whatever the locale.
std::optional<QString> formatList(const QString &pattern, const QList<Value> &values,
                                  QString *error)
{
    QString out;
    qsizetype next = 0; // the value the next conversion takes
    const qsizetype n = pattern.size();
    const auto fail = [error](const QString &message) -> std::optional<QString> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype start = i;
        qsizetype j = i + 1;
        Conversion conv;
        bool ok = true;
        // A number written in the pattern, or '*' for the next value of the list.
        const auto readCount = [&](int *target) {
            // "*" takes the next value, which must be a whole number. It is clamped to 0..1000, so
            // a negative width gives none.
            if (j < n && pattern[j] == QLatin1Char('*')) {
                ++j;
                if (next >= values.size()) {
                    ok = false;
                    return;
                }
                const auto w = wholeNumber(values[next++]);
                if (!w) {
                    ok = false;
                    return;
                }
                *target = static_cast<int>(std::clamp<qint64>(*w, 0, 1000));
                return;
            }
            int v = 0;
            bool any = false;
            while (j < n && pattern[j].isDigit()) {
                // Written counts are capped at 1000 as each digit is added, so a long digit run
                // cannot overflow.
                v = std::min(v * 10 + pattern[j++].digitValue(), 1000);
                any = true;
            }
            if (any)
                *target = v;
        };
        // "%1:s" chooses the value by its position, counted from 0.
        {
            qsizetype k = j;
            int index = 0;
            while (k < n && pattern[k].isDigit())
                index = std::min(index * 10 + pattern[k++].digitValue(), 100000);
            // Digits count as an index only when a ':' follows, so "%10d" is a width. Later
            // conversions continue from the chosen index: with "%1:s %s", the second one takes
            // value 2.
            if (k > j && k < n && pattern[k] == QLatin1Char(':')) {
                next = index;
                j = k + 1;
            }
        }
        if (j < n && pattern[j] == QLatin1Char('-')) {
            conv.left = true;
            ++j;
        }
        readCount(&conv.width);
        if (ok && j < n && pattern[j] == QLatin1Char('.')) {
            ++j;
            conv.precision = 0;
            readCount(&conv.precision);
        }
        // The written conversion runs up to and including the type letter, or to the end of the
        // pattern when none is left.
        conv.written = pattern.mid(start, std::min(j + 1, n) - start);
        if (!ok)
            return fail(QStringLiteral("Format: falta el valor de %1").arg(conv.written));
        const QChar type = j < n ? pattern[j].toLower() : QChar();
        if (type.isNull() || !QStringLiteral("duxefgnms").contains(type))
            return fail(QStringLiteral("Format: %1 no es una conversión").arg(conv.written));
        if (next >= values.size())
            return fail(QStringLiteral("Format: falta el valor de %1").arg(conv.written));
        const Value &v = values[next++];
        const auto mismatch = [&] {
            return fail(
                QStringLiteral("Format: %1 no corresponde a '%2'").arg(conv.written, v.toText()));
        };
        const int p = conv.precision;
        QString text;
        switch (type.toLatin1()) {
        case 'd':
        case 'u':
        case 'x': {
            const auto w = wholeNumber(v);
            if (!w)
                return mismatch();
            qint64 x = *w;
            if (type == QLatin1Char('d')) {
                // Going through the unsigned type keeps the lowest qint64 from overflowing when
                // its sign is removed. The sign is added back after padding, so -5 with "%.3d"
                // gives "-005".
                text = QString::number(x < 0 ? -static_cast<quint64>(x) : static_cast<quint64>(x));
            } else {
                // A negative value shows as its unsigned 32-bit pattern when it fits one.
                const quint64 u = x < 0 && x >= std::numeric_limits<qint32>::min()
                                      ? static_cast<quint64>(x + (qint64(1) << 32))
                                      : static_cast<quint64>(x);
                text = QString::number(u, type == QLatin1Char('x') ? 16 : 10).toUpper();
                // Clearing x keeps u and x results from gaining a minus sign.
                x = 0;
            }
            if (p > 0 && text.size() < p)
                text = text.rightJustified(p, QLatin1Char('0'));
            if (x < 0)
                text.prepend(QLatin1Char('-'));
            break;
        }
        case 's':
            // A null prints as its text; any other non-text value is an error.
            if (!v.isText() && !v.isNull())
                return mismatch();
            text = v.toText();
            if (p >= 0)
                text.truncate(p);
            break;
        default: {
            const auto number = realNumber(v);
            if (!number)
                return mismatch();
            // With no precision, two places are used; the most is 18.
            const int places = std::min(p < 0 ? 2 : p, 18);
            switch (type.toLatin1()) {
            case 'f':
                text = number->toFixed(places);
                break;
            case 'n':
                text = groupedFixed(*number, places, QLatin1Char('.'), QLatin1Char(','));
                break;
            case 'm': {
                text = groupedFixed(number->abs(), places, QLatin1Char('.'), QLatin1Char(','));
                // Only a nonzero digit earns the minus sign, so a value that rounds away prints as
                // "$0.00".
                const bool negative = number->compare(Number()) < 0 &&
                                      text.contains(QRegularExpression(QStringLiteral("[1-9]")));
                text.prepend(negative ? QStringLiteral("-$") : QStringLiteral("$"));
                break;
            }
            case 'e':
                text = exponentText(number->toDouble(), p < 0 ? 15 : p);
                break;
            default: // 'g'
                // An exact value with no more significant digits than the precision prints as its
                // own text. Any other value goes through generalFloat with the default of 15
                // digits.
                text = fitsDigits(*number, p < 0 ? 15 : p)
                           ? number->toString()
                           : generalFloat(number->toDouble(), p < 0 ? 15 : p);
                break;
            }
            break;
        }
        }
        if (text.size() < conv.width)
            text = conv.left ? text.leftJustified(conv.width) : text.rightJustified(conv.width);
        out += text;
        i = j;
    }
    return out;
}

// Fits text into an edit mask, whose ';'-separated fields are the pattern, a flag and the blank
// character. With a second field that starts with '0', the text holds only the characters for the
// places and the mask adds its literals. Otherwise the text already carries the literals. Letters,
// '0', '9', '#', 'C' and 'A' mark places. '_' is a fixed space, '\' makes the next character
// literal, and '!' fills from the right. '<' and '>' are dropped.
QString formatMaskText(const QString &mask, const QString &text)
{
    // The fields of the mask, split at the semicolons that are not escaped.
    QStringList fields{QString()};
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == QLatin1Char('\\') && i + 1 < mask.size()) {
            fields.last() += mask.mid(i, 2);
            ++i;
        } else if (mask[i] == QLatin1Char(';')) {
            fields.append(QString());
        } else {
            fields.last() += mask[i];
        }
    }
    // With no second field, literals are taken to be in the text.
    const bool saveLiterals = fields.size() < 2 || !fields[1].startsWith(QLatin1Char('0'));
    // The blank character fills places the text leaves empty. It defaults to '_'.
    const QChar blank =
        fields.size() >= 3 && !fields[2].isEmpty() ? fields[2][0] : QLatin1Char('_');

    // The mask as places for characters (a null QChar) and literals.
    const QString &body = fields[0];
    QList<QChar> items;
    bool fromRight = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
        case '\\':
            if (i + 1 < body.size())
                items.append(body[++i]);
            break;
        case '!':
            fromRight = true;
            break;
        case '>':
        case '<':
            break;
        case '_':
            items.append(QLatin1Char(' '));
            break;
        case 'L':
        case 'l':
        case 'A':
        case 'a':
        case 'C':
        case 'c':
        case '0':
        case '9':
        case '#':
            items.append(QChar());
            break;
        default:
            items.append(c);
            break;
        }
    }

    // Mask "00-000;0" with text "12345" gives "12-345". Characters the places cannot take are
    // appended after the mask.
    if (!saveLiterals) {
        // The text's characters fill the places one by one; what is left over stays.
        QString out;
        if (!fromRight) {
            qsizetype t = 0;
            for (const QChar item : items)
                out += item.isNull() ? (t < text.size() ? text[t++] : blank) : item;
            return out + text.mid(t);
        }
        // Filling from the right, "00-000;0;*" with "123" gives "**-123". Extra leading characters
        // stay in front.
        qsizetype t = text.size();
        for (qsizetype k = items.size() - 1; k >= 0; --k)
            out.prepend(items[k].isNull() ? (t > 0 ? text[--t] : blank) : items[k]);
        return text.left(t) + out;
    }

    // The text carries the literals: each run of places takes the text up to
    // the literal after it, padded to the run's width.
    QString out;
    // Mask "00-000" with text "1-23" gives "1_-23_": each run takes the text up to the matching
    // literal and is padded with the blank.
    qsizetype t = 0;
    for (qsizetype k = 0; k < items.size();) {
        int width = 0;
        while (k < items.size() && items[k].isNull()) {
            ++width;
            ++k;
        }
        QString part;
        // Two adjacent literals: the text's character is skipped only when it matches the one the
        // mask has here.
        if (k < items.size() && width == 0) {
            if (t < text.size() && text[t] == items[k])
                ++t; // the literal is in the text where the mask has it
        } else if (k < items.size()) {
            const qsizetype at = text.indexOf(items[k], t);
            part = text.mid(t, at < 0 ? -1 : at - t);
            t = at < 0 ? text.size() : at + 1;
        } else {
            part = text.mid(t);
            t = text.size();
        }
        if (part.size() < width)
            part = fromRight ? part.rightJustified(width, blank) : part.leftJustified(width, blank);
        out += part;
        if (k < items.size())
            out += items[k++];
    }
    return out + text.mid(t);
}

// An error or null value always prints its own text, whatever the format. A missing decimal
// separator means '.', and a missing thousands separator means no grouping.
QString applyDisplayFormat(const DisplayFormat &format, const Value &value)
{
    if (value.isError() || value.isNull())
        return value.toText();
    const QChar decimal =
        format.decimalSeparator.isEmpty() ? QLatin1Char('.') : format.decimalSeparator[0];
    const QChar thousands =
        format.thousandSeparator.isEmpty() ? QChar() : format.thousandSeparator[0];
    switch (format.kind) {
    case DisplayFormat::Kind::Numeric: {
        // Dates, and texts that do not read as a decimal number, bypass numeric formatting.
        if (value.isText() || value.isDate()) {
            // A text that reads as a number is shown as one; others as they are.
            if (!value.isText() || !Decimal::fromText(value.toText()))
                return value.toText();
        }
        // "%2.2n" is a Format conversion; a '%' elsewhere ("0.00 '%'") is a literal.
        static const QRegularExpression conversion(QStringLiteral("%-?\\d*(\\.\\d*)?[duefgnmsx]"),
                                                   QRegularExpression::CaseInsensitiveOption);
        if (format.formatStr.contains(conversion))
            return formatPercent(format.formatStr, value, decimal, thousands);
        if (format.formatStr.isEmpty())
            return value.toNumber().toString().replace(QLatin1Char('.'), decimal);
        return formatFloat(format.formatStr, value.toNumber(), decimal, thousands);
    }
    case DisplayFormat::Kind::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return value.toText();
        return formatDateTime(format.formatStr, dt);
    }
    case DisplayFormat::Kind::Boolean: {
        const QStringList names = format.formatStr.split(QLatin1Char(','));
        // "No,Yes" prints the second name for true and the first for false. Any other number of
        // names prints the value's text.
        if (names.size() == 2)
            return value.toBool() ? names[1] : names[0];
        return value.toText();
    }
    case DisplayFormat::Kind::Text:
    case DisplayFormat::Kind::None:
        break;
    }
    return value.toText();
}

QString dateToStr(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // The date is printed in the session's date format; the time is dropped.
    return SessionFormat::formatDate(value.date());
}

QString timeToStr(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // A 24-hour clock with seconds is used.
    return value.time().toString(QStringLiteral("HH:mm:ss"));
}

QString dateTimeToStr(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // At exactly midnight only the date is printed, so a date with no time shows without
    // "00:00:00".
    if (value.time() == QTime(0, 0))
        return dateToStr(value);
    return dateToStr(value) + QLatin1Char(' ') + timeToStr(value);
}

} // namespace Report::Format

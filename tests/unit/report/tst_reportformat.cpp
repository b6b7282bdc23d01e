// Numbers, money sums and the display formats of the templates.

#include "core/SessionFormat.h"
#include "output/report/ReportFormat.h"
#include "output/report/ReportValue.h"

#include <QTest>

using Report::Decimal;
using Report::DisplayFormat;
using Report::Number;
using Report::Value;

// Each test function runs every row of its `_data` table and compares the text the report code
// gives with the text the row expects. No test changes shared state except the session date style,
// which `init` resets.
class TestReportFormat : public QObject
{
    Q_OBJECT
private slots:
    // `init` runs before every test function, so a test that changes the session date style cannot
    // leak into another. The "no format: date in session style" row expects the style this reset
    // restores.
    void init() { SessionFormat::resetDateStyle(); }

    // Money that arrives as doubles sums to the cent, however many rows.
    void sumsAreExact_data()
    {
        // The value column is a QVariant, so one loop covers amounts that arrive as doubles and
        // amounts that arrive as text, such as "19.99".
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        // Added as plain doubles, 0.1 ten times gives 0.9999999999999999. The expected "1.00"
        // holds only if each value is turned into an exact decimal before it is added.
        QTest::newRow("0.1 ten times") << QVariant(0.1) << 10 << "1.00";
        QTest::newRow("0.01 ten thousand times") << QVariant(0.01) << 10000 << "100.00";
        QTest::newRow("1234.56 a thousand times") << QVariant(1234.56) << 1000 << "1234560.00";
        // Each 0.0005 keeps its four decimals, so the sum is 0.0010. Shown with two decimals, that
        // is "0.00".
        QTest::newRow("0.0005 twice: four decimals") << QVariant(0.0005) << 2 << "0.00";
        QTest::newRow("text amount") << QVariant(QStringLiteral("19.99")) << 3 << "59.97";
        QTest::newRow("negative") << QVariant(-0.07) << 100 << "-7.00";
    }
    void sumsAreExact()
    {
        QFETCH(QVariant, value);
        QFETCH(int, count);
        QFETCH(QString, expected);
        // A default Number is the starting sum. It must itself be exact, because `isExact()` is
        // checked after the loop, even for rows whose amounts are all exact.
        Number sum;
        for (int i = 0; i < count; ++i)
            sum = sum.plus(Value::fromVariant(value).toNumber());
        // Exactness is checked before the text. A sum that fell back to a double fails here, even
        // where rounding to two places would hide the drift.
        QCOMPARE(sum.isExact(), true);
        QCOMPARE(sum.toFixed(2), expected);
    }

    // A text becomes a Decimal only with at most four decimals that matter. Trailing zeros are
    // dropped before counting, so "2.500000" becomes 2.5, and outer blanks are trimmed. Letters, a
    // bare point, a fifth real decimal or twenty whole digits give an empty result.
    void decimalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "1234.5" << true << "1234.5";
        QTest::newRow("four decimals") << "0.0001" << true << "0.0001";
        QTest::newRow("five decimals") << "0.00001" << false << "";
        QTest::newRow("trailing zeros beyond four") << "2.500000" << true << "2.5";
        QTest::newRow("sign and blanks") << "  -7.25 " << true << "-7.25";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("only a point") << "." << false << "";
        QTest::newRow("overflow") << "99999999999999999999" << false << "";
    }
    void decimalText()
    {
        QFETCH(QString, text);
        QFETCH(bool, exact);
        QFETCH(QString, shown);
        // `fromText` returns an optional. The shown text is compared only when it holds a value,
        // so the empty `shown` of a rejected row is never checked.
        const auto d = Decimal::fromText(text);
        QCOMPARE(d.has_value(), exact);
        if (d)
            QCOMPARE(d->toString(), shown);
    }

    // The double 2.675 is stored just below 2.675 (2.67499999…), so rounding the raw double gives
    // 2.67. The expected "2.68" shows that `fromDouble` rounds half away from zero on the decimal
    // value. Asking for five decimals keeps 1.12346, so a Number made from a double is not held to
    // four places.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half away from zero") << 2.675 << 2 << "2.68";
        QTest::newRow("negative half") << -2.675 << 2 << "-2.68";
        QTest::newRow("whole") << 2.5 << 0 << "3";
        // -0.001 rounds to zero at two places and must print "0.00", not "-0.00".
        QTest::newRow("no minus zero") << -0.001 << 2 << "0.00";
        QTest::newRow("beyond four decimals") << 1.123456 << 5 << "1.12346";
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(Number::fromDouble(value).toFixed(decimals), expected);
    }

    // Patterns may have up to three sections, split by ';', for positive, negative and zero
    // values. '0' forces a digit, '#' is optional, ',' groups thousands, and quoted text is
    // literal. A value without its own negative section gets the minus in front of everything,
    // currency sign included: "-$5.00". An empty pattern falls back to the general form.
    void formatFloat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped money") << "#,##0.00" << 1234567.891 << "1,234,567.89";
        QTest::newRow("small") << "#,##0.00" << 0.5 << "0.50";
        QTest::newRow("negative") << "#,##0.00" << -1234.5 << "-1,234.50";
        QTest::newRow("negative section") << "#,##0.00;(#,##0.00)" << -12.5 << "(12.50)";
        QTest::newRow("zero section") << "#,##0.00;-#,##0.00;'cero'" << 0.0 << "cero";
        // The zero section is chosen after rounding. 0.04 with "0.0" becomes 0.0, so the third
        // section, "-", is printed.
        QTest::newRow("rounds to zero uses zero section") << "0.0;-0.0;-" << 0.04 << "-";
        QTest::newRow("optional decimals") << "0.##" << 2.5 << "2.5";
        QTest::newRow("optional decimals whole") << "0.##" << 3.0 << "3";
        QTest::newRow("no integer digit") << "#.00" << 0.25 << ".25";
        QTest::newRow("leading zeros") << "00000" << 42.0 << "00042";
        QTest::newRow("literal suffix") << "0.00 '%'" << 2.5 << "2.50 %";
        QTest::newRow("currency prefix") << "$#,##0.00" << -5.0 << "-$5.00";
        // 12345 is 1.2345 × 10⁴. Two decimals give 1.23, and "E+00" asks for a signed exponent of
        // at least two digits, so the result is "E+04".
        QTest::newRow("scientific") << "0.00E+00" << 12345.0 << "1.23E+04";
        QTest::newRow("empty pattern") << "" << 2.5 << "2.5";
    }
    void formatFloat()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(Report::Format::formatFloat(pattern, Number::fromDouble(value)), expected);
    }

    // These are printf-like patterns. 'n' groups with commas, 'm' also puts the currency sign
    // after any minus, 'f' does not group, and 'd' pads digits. For "%5.3d", 7 becomes "007" and
    // is then right-aligned in five places, giving "  007". A '-' after '%' aligns left, and "%%"
    // prints one '%'.
    void formatPercent_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("%2.2n") << "%2.2n" << QVariant(1234567.5) << "1,234,567.50";
        QTest::newRow("%2.2m") << "%2.2m" << QVariant(1234.5) << "$1,234.50";
        QTest::newRow("%2.2m negative") << "%2.2m" << QVariant(-0.5) << "-$0.50";
        QTest::newRow("%2.2f") << "%2.2f" << QVariant(1234.5) << "1234.50";
        QTest::newRow("%d padded") << "%5.3d" << QVariant(7) << "  007";
        QTest::newRow("%s with text")
            << "Clave: %s" << QVariant(QStringLiteral("A1")) << "Clave: A1";
        QTest::newRow("%% literal") << "%2.0n%%" << QVariant(95.4) << "95%";
        // 1.25 is exactly representable, so one decimal rounds half away from zero to 1.3. It is
        // then padded on the right to six places before the literal '|'.
        QTest::newRow("left justified") << "%-6.1f|" << QVariant(1.25) << "1.3   |";
    }
    void formatPercent()
    {
        QFETCH(QString, pattern);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(Report::Format::formatPercent(pattern, Value::fromVariant(value)), expected);
    }

    // Every row formats the same fixed moment from `formatDateTime`, a Tuesday, at 14:07:09. "mm"
    // right after an hour means minutes and elsewhere means month, while "nn" always means
    // minutes. Names come out in Spanish, so "mar" is both the short day and the short month.
    // "am/pm" gives "p.m." and switches to the 12-hour "02".
    void formatDateTime_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dd/mm/yyyy") << "dd/mm/yyyy"
                                    << "05/03/2024";
        QTest::newRow("d/m/yy") << "d/m/yy"
                                << "5/3/24";
        QTest::newRow("month names") << "d 'de' mmmm 'de' yyyy"
                                     << "5 de marzo de 2024";
        QTest::newRow("short names") << "ddd dd-mmm"
                                     << "mar 05-mar";
        QTest::newRow("time minutes after hour") << "hh:mm"
                                                 << "14:07";
        QTest::newRow("nn minutes") << "h:nn:ss"
                                    << "14:07:09";
        QTest::newRow("am/pm") << "hh:nn am/pm"
                               << "02:07 p.m.";
        QTest::newRow("long day name") << "dddd"
                                       << "martes";
    }
    void formatDateTime()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
        QCOMPARE(Report::Format::formatDateTime(pattern, when), expected);
    }

    // The kind goes through an int column and is cast back in `displayFormat`. A decimal separator
    // of "," swaps only the decimal point and leaves grouping commas, so 1500.25 gives "1,500,25".
    // Text that reads as a number is formatted, a word passes through unchanged, and null prints
    // empty. For Boolean, the pattern gives the false text first and the true text second.
    void displayFormat_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const int numeric = static_cast<int>(DisplayFormat::Kind::Numeric);
        const int date = static_cast<int>(DisplayFormat::Kind::DateTime);
        const int boolean = static_cast<int>(DisplayFormat::Kind::Boolean);
        const int none = static_cast<int>(DisplayFormat::Kind::None);
        QTest::newRow("numeric %2.2n") << numeric << "%2.2n"
                                       << "." << QVariant(1500.0) << "1,500.00";
        QTest::newRow("numeric comma decimal") << numeric << "%2.2n"
                                               << "," << QVariant(1500.25) << "1,500,25";
        QTest::newRow("numeric text that reads as number")
            << numeric << "#,##0.00"
            << "." << QVariant(QStringLiteral("2500.5")) << "2,500.50";
        QTest::newRow("numeric on a word stays") << numeric << "#,##0.00"
                                                 << "." << QVariant(QStringLiteral("N/A")) << "N/A";
        QTest::newRow("numeric null is empty") << numeric << "%2.2n"
                                               << "." << QVariant() << "";
        QTest::newRow("date") << date << "dd/mm/yyyy"
                              << "." << QVariant(QDate(2024, 1, 31)) << "31/01/2024";
        QTest::newRow("boolean") << boolean << "No,Sí"
                                 << "." << QVariant(true) << "Sí";
        // With no format, 2.50 prints in the general form "2.5", a date prints in the session
        // style, and text keeps its trailing blanks.
        QTest::newRow("no format: number") << none << ""
                                           << "." << QVariant(2.50) << "2.5";
        QTest::newRow("no format: date in session style")
            << none << ""
            << "." << QVariant(QDate(2024, 1, 31)) << "01/31/24";
        QTest::newRow("no format: text keeps blanks")
            << none << ""
            << "." << QVariant(QStringLiteral("ab  ")) << "ab  ";
    }
    void displayFormat()
    {
        QFETCH(int, kind);
        QFETCH(QString, pattern);
        QFETCH(QString, decimal);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        DisplayFormat f;
        f.kind = static_cast<DisplayFormat::Kind>(kind);
        f.formatStr = pattern;
        f.decimalSeparator = decimal;
        QCOMPARE(Report::Format::applyDisplayFormat(f, Value::fromVariant(value)), expected);
    }

    // `compare` gives -1, 0 or 1. Text that reads as a number compares as a number: "10" is above
    // 9, although as text it sorts below "9". 0.3 and "0.30" are equal because both become the
    // same exact decimal. Null equals both empty text and zero.
    void compare_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("numbers") << QVariant(2) << QVariant(10.5) << -1;
        QTest::newRow("money double and text")
            << QVariant(0.3) << QVariant(QStringLiteral("0.30")) << 0;
        QTest::newRow("text numbers as numbers")
            << QVariant(QStringLiteral("10")) << QVariant(9) << 1;
        QTest::newRow("texts") << QVariant(QStringLiteral("Ana"))
                               << QVariant(QStringLiteral("Luis")) << -1;
        QTest::newRow("null and empty text") << QVariant() << QVariant(QString()) << 0;
        QTest::newRow("null and zero") << QVariant() << QVariant(0) << 0;
        QTest::newRow("dates") << QVariant(QDate(2024, 1, 2)) << QVariant(QDate(2024, 1, 1)) << 1;
    }
    void compare()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, expected);
        QCOMPARE(Value::compare(Value::fromVariant(a), Value::fromVariant(b)), expected);
    }

    // Date texts of the templates and the database: day first with a
    // four-digit year, year first, or eight digits; nothing else guesses.
    void parseDate_data()
    {
        // Only three shapes are accepted: day-month-year with a four-digit year and one separator
        // used throughout, year first, or exactly eight digits. Outer blanks are trimmed. Anything
        // else, or a day the calendar lacks such as 29 February of a non-leap year, gives an
        // invalid QDate.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("dd/mm/yyyy") << "15/03/2024" << QDate(2024, 3, 15);
        QTest::newRow("d-m-yyyy with blanks") << " 5-3-2024 " << QDate(2024, 3, 5);
        QTest::newRow("d.m.yyyy") << "1.12.2023" << QDate(2023, 12, 1);
        QTest::newRow("yyyy-mm-dd") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("yyyy/m/d") << "2024/3/5" << QDate(2024, 3, 5);
        QTest::newRow("yyyymmdd") << "20240301" << QDate(2024, 3, 1);
        QTest::newRow("no such day") << "29/02/2023" << QDate();
        QTest::newRow("two-digit year") << "15/03/24" << QDate();
        QTest::newRow("mixed separators") << "15/03-2024" << QDate();
        QTest::newRow("time after it") << "15/03/2024 10:00" << QDate();
        QTest::newRow("seven digits") << "2024031" << QDate();
        QTest::newRow("empty part") << "15//2024" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(Report::parseDate(text), date);
        // The same reading wherever a text stands for a date.
        QCOMPARE(Value(text).toDateTime().date(), date);
    }

    // At most `precision` significant digits are kept and trailing zeros are dropped. Fixed
    // notation is used while the whole digits fit in the precision and the magnitude is at least
    // 0.00001. Otherwise the form is "E" with no '+' and no padding.
    void generalFloat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");
        QTest::newRow("third") << 1.0 / 3 << 15 << "0.333333333333333";
        QTest::newRow("large whole") << 123456789012345.0 << 15 << "123456789012345";
        QTest::newRow("too many whole digits") << 1.5e20 << 15 << "1.5E20";
        QTest::newRow("smallest fixed") << 0.00001 << 15 << "0.00001";
        QTest::newRow("below it") << -2e-7 << 15 << "-2E-7";
        // Rounding can add a digit: 9.99 at two digits becomes 10, which still fits.
        QTest::newRow("rounded up to the next power") << 9.99 << 2 << "10";
        // 1234.5 has four whole digits, one more than the precision of 3, so it is written as
        // 1.23E3.
        QTest::newRow("few digits") << 1234.5 << 3 << "1.23E3";
        QTest::newRow("zero") << 0.0 << 15 << "0";
    }
    void generalFloat()
    {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        QCOMPARE(Report::Format::generalFloat(value, precision), expected);
    }
};

// No GUI application object is created: formatting numbers, dates and text needs no fonts or
// windows.
QTEST_GUILESS_MAIN(TestReportFormat)
#include "tst_reportformat.moc"

/*
 * Data-driven checks of the SessionFormat helpers: numeric picture formatting, month names, items
 * that carry a leading code, payroll type names and the switchable date style. pictures_data lists
 * each value with its picture and the exact fixed-width text expected, and pictures compares
 * formatPicture against every row. The date style is global, so its test resets it both before and
 * after it switches.
 */
#include "core/SessionFormat.h"

#include <QTest>

using namespace SessionFormat;

class TestSessionFormat : public QObject
{
    Q_OBJECT
private slots:
    void pictures_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        // 123456.789 rounds to 123456.79, and the comma in the picture becomes a thousands
        // separator, which fills all ten positions of "999,999.99".
        QTest::newRow("thousands") << QVariant(123456.789) << "999,999.99" << "123,456.79";
        // A comma with no digit on its left prints as a space, so 456.5 still takes the full width
        // of ten characters.
        QTest::newRow("no comma without digits left") << QVariant(456.5) << "999,999.99"
                                                      << "    456.50";
        QTest::newRow("zero") << QVariant(0) << "999,999.99" << "      0.00";
        QTest::newRow("below one") << QVariant(0.5) << "999,999.99" << "      0.50";
        // The minus sign takes a leading blank: "-1,234.50" is nine characters, padded to ten.
        QTest::newRow("negative") << QVariant(-1234.5) << "999,999.99" << " -1,234.50";
        // -0.001 rounds to 0.00 and is printed without a sign.
        QTest::newRow("negative rounding to zero") << QVariant(-0.001) << "999,999.99"
                                                   << "      0.00";
        // Seven integer digits cannot fit in six places, so the whole field becomes asterisks, one
        // for each character of the picture.
        QTest::newRow("too wide") << QVariant(1234567.0) << "999,999.99" << "**********";
        QTest::newRow("integer picture") << QVariant(2024) << "9999" << "2024";
        // A picture without a decimal point rounds to an integer: 12.6 gives 13, right-aligned in
        // four places.
        QTest::newRow("integer rounds") << QVariant(12.6) << "9999" << "  13";
        QTest::newRow("long code") << QVariant(1234) << "99999999" << "    1234";
        QTest::newRow("four decimals") << QVariant(1.23456) << "9,999.9999" << "    1.2346";
        // Numeric text is read as a number before it is formatted.
        QTest::newRow("text number") << QVariant(QStringLiteral("1500.25")) << "999,999.99"
                                     << "  1,500.25";
        // A null value or text that is not a number gives blanks as wide as the picture.
        QTest::newRow("null") << QVariant() << "9999" << "    ";
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << "9999" << "    ";
    }
    void pictures()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QCOMPARE(formatPicture(value, picture), expected);
    }

    void monthNames_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "Enero";
        QTest::newRow("9") << 9 << "Septiembre";
        QTest::newRow("12") << 12 << "Diciembre";
        // Months outside 1 to 12, including zero and negative values, give an empty name.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("13") << 13 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void monthNames()
    {
        QFETCH(int, month);
        QFETCH(QString, name);
        QCOMPARE(monthName(month), name);
    }

    void codedItems()
    {
        // itemCode reads the number at the start of the item text, and text without a leading
        // number gives 0.
        QCOMPARE(itemCode("04 Quincenal"), 4);
        QCOMPARE(itemCode("12 Periodo doce"), 12);
        QCOMPARE(itemCode("00 No hay informacion"), 0);
        QCOMPARE(itemCode("x"), 0);
        QCOMPARE(payrollTypeName(1), QStringLiteral("Semanal"));
        QCOMPARE(payrollTypeName(6), QStringLiteral("Especial"));
        // Type 7 has no name and gives a null QString.
        QCOMPARE(payrollTypeName(7), QString());
        // An empty list gives a single placeholder item; otherwise each row's value is listed in
        // order.
        QCOMPARE(listItems({}), QStringList{QStringLiteral("00 No hay informacion")});
        QCOMPARE(listItems({{QStringLiteral("01 Semanal")}, {QStringLiteral("04 Quincenal")}}),
                 (QStringList{"01 Semanal", "04 Quincenal"}));
    }

    void dateStyleSwitchesOnce()
    {
        // The default style is month/day with a two-digit year, and switching twice in a row
        // changes nothing more; the final reset keeps later tests from inheriting the global
        // style.
        resetDateStyle();
        const QDate d(2024, 1, 31);
        QCOMPARE(formatDate(d), QStringLiteral("01/31/24"));
        switchToDayMonthLongYear();
        QCOMPARE(formatDate(d), QStringLiteral("31/01/2024"));
        switchToDayMonthLongYear();
        QCOMPARE(formatDate(d), QStringLiteral("31/01/2024"));
        resetDateStyle();
    }
};

QTEST_GUILESS_MAIN(TestSessionFormat)
#include "tst_sessionformat.moc"

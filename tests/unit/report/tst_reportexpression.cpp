// The expression language of the templates: parsing, evaluation, memo text
// cutting, and hostile input.

#include "core/AppData.h"
#include "core/SessionFormat.h"
#include "output/report/EncabezadoReporte.h"
#include "output/report/ReportExpression.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Report;

namespace {

// Binds names the way the engine does for a tiny fixed world: a data set
// "Datos" with four fields (a text, an amount, a null and a date) and two
// variables.
class World : public EvalContext
{
public:
    // Ignores the data set index and picks by field number. Field 0 keeps two blanks on each side,
    // so Length sees 7 and Trim has work to do. Field 1 is 1234.5 made from a double. Field 2 is a
    // default Value, used as the null. Any other field is 29 Feb 2024, a leap day, so IncMonth and
    // EncodeDate rows can test the month's end.
    Value fieldValue(int, int field) override
    {
        switch (field) {
        case 0:
            return Value(QStringLiteral("  Ana  "));
        case 1:
            return Value(Number::fromDouble(1234.5));
        case 2:
            return Value();
        default:
            return Value(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        }
    }
    // Only indexes 0 and 1 come out of bind. 0 gives the text ACME and any other index gives the
    // number 2024, so <Año> + 1 adds numbers and yields 2025.
    Value variableValue(int index) override
    {
        return index == 0 ? Value(QStringLiteral("ACME")) : Value::number(2024);
    }
    // Fixed values keep the page rows predictable. "Page# * 10 + Line#" is 3 * 10 + 12 = 42. Date
    // + 20 from 15 March runs past the 31st into April: 15 + 20 = 35, and 35 - 31 = 4, giving
    // 04/04.
    Value systemValue(SystemValue which) override
    {
        switch (which) {
        case SystemValue::Page:
            return Value::number(3);
        case SystemValue::TotalPages:
            return Value::number(7);
        case SystemValue::Line:
            return Value::number(12);
        case SystemValue::Date:
            return Value(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        case SystemValue::Time:
            return Value(QDateTime(QDate(1899, 12, 30), QTime(9, 30)));
        }
        // Reached for any SystemValue not listed above, which then evaluates as a null.
        return Value();
    }
    // Always zero, whatever aggregate is asked for.
    Value aggregateValue(int) override { return Value::number(0); }

    // Resolves references in place after parsing. Only Qualified and Name nodes are looked up, by
    // the text describeReference gives for them. A match rewrites the node into a Field, Variable
    // or System node. A miss leaves it untouched, which is how the unknown-reference row ends up
    // showing ¿Otro."campo"?. Any other node recurses into its arguments, so references inside
    // calls and operators get bound too.
    void bind(ExprPtr &node)
    {
        if (node->kind == ExprNode::Kind::Qualified || node->kind == ExprNode::Kind::Name) {
            const QString ref = describeReference(*node);
            int field = -1;
            int var = -1;
            // The compared texts keep the quotes of quoted names. So rows with
            // <Datos."importe.002"> and with the bare Datos."importe.002" bind only if
            // describeReference gives this exact form for both spellings. ZUNT."Nombre.Empresa"
            // and Nombre.Empresa share variable 0.
            if (ref == QLatin1String("Datos.\"nombre.001\""))
                field = 0;
            else if (ref == QLatin1String("Datos.\"importe.002\""))
                field = 1;
            else if (ref == QLatin1String("Datos.\"nulo.003\""))
                field = 2;
            else if (ref == QLatin1String("Datos.\"fecha.004\""))
                field = 3;
            else if (ref == QLatin1String("ZUNT.\"Nombre.Empresa\"") ||
                     ref == QLatin1String("Nombre.Empresa"))
                var = 0;
            else if (ref == QStringLiteral("Año"))
                var = 1;
            // Date becomes a system node here. Page#, TotalPages# and Line# are never matched in
            // bind, so the rows using them depend on the parser producing system nodes for them
            // directly.
            if (ref == QLatin1String("Date")) {
                node->kind = ExprNode::Kind::System;
                node->code = static_cast<quint8>(SystemValue::Date);
                return;
            }
            if (field >= 0) {
                node->kind = ExprNode::Kind::Field;
                // index is the data set, always 0 and unread by fieldValue; index2 carries the
                // field number.
                node->index = 0;
                node->index2 = field;
            } else if (var >= 0) {
                node->kind = ExprNode::Kind::Variable;
                node->index = var;
            }
            // A reference node's own args are not visited; only non-reference nodes recurse.
            return;
        }
        for (auto &arg : node->args)
            bind(arg);
    }

    // Parses, binds, evaluates and renders with toText. The parse error is copied out even on
    // success, so callers can require it to be empty. A failed parse returns the literal
    // "<error>", which the hostile-input test compares against.
    QString run(const QString &text, QString *error = nullptr)
    {
        QString e;
        ExprPtr node = parseExpression(text, &e);
        if (error)
            *error = e;
        if (!node)
            return QStringLiteral("<error>");
        bind(node);
        return evaluate(*node, *this).toText();
    }
};

} // namespace

class TestReportExpression : public QObject
{
    Q_OBJECT
private slots:
    // Called before each test function. The session-style rows (DateToStr, DateTimeToStr) expect
    // month/day/two-digit-year text such as 03/15/24 after this reset, so they depend on no
    // earlier test leaving another style in place.
    void init() { SessionFormat::resetDateStyle(); }

    void evaluates_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("field in angle brackets") << "<Datos.\"importe.002\"> * 2"
                                                 << "2469";
        QTest::newRow("bare field") << "Datos.\"importe.002\" + 0.25"
                                    << "1234.75";
        QTest::newRow("variable by category") << "ZUNT.\"Nombre.Empresa\""
                                              << "ACME";
        QTest::newRow("variable by name") << "<Nombre.Empresa> + ' S.A.'"
                                          << "ACME S.A.";
        QTest::newRow("variable with accent") << "<Año> + 1"
                                              << "2025";
        // 900 chained additions must parse and give 901. Meanwhile 300 nested parentheses are
        // rejected as too deep, so a flat chain must not count as nesting.
        QTest::newRow("a long chain of additions")
            << QStringLiteral("1") + QStringLiteral(" + 1").repeated(900) << "901";
        QTest::newRow("precedence") << "2 + 3 * 4"
                                    << "14";
        QTest::newRow("parentheses") << "(2 + 3) * 4"
                                     << "20";
        QTest::newRow("division") << "7 / 2"
                                  << "3.5";
        QTest::newRow("div and mod") << "17 div 5 + 17 mod 5"
                                     << "5";
        QTest::newRow("unary minus") << "-2 - -3"
                                     << "1";
        // Passes only if numbers add as exact decimals, so that 0.1 + 0.2 equals 0.3 exactly.
        QTest::newRow("exact decimals") << "0.1 + 0.2 = 0.3"
                                        << "True";
        QTest::newRow("comparison chain with and") << "(1 < 2) and (3 >= 3) and not (2 <> 2)"
                                                   << "True";
        // Reads as 1 > 2 or (2 > 1 and 3 = 3), which is True.
        QTest::newRow("conventional and/or precedence") << "1 > 2 or 2 > 1 and 3 = 3"
                                                        << "True";
        QTest::newRow("text concatenation with number") << "'Total: ' + 5"
                                                        << "Total: 5";
        QTest::newRow("quote doubled") << "'O''Brien'"
                                       << "O'Brien";
        // #65 is a character code joined between the two quoted texts with no operator.
        QTest::newRow("character codes") << "'a'#65'b'"
                                         << "aAb";
        QTest::newRow("IIF true") << "IIF(<Page#> = 3, 'tres', 'otro')"
                                  << "tres";
        // The branch not taken is never evaluated; otherwise 1 / 0 would produce the
        // division-by-zero marker.
        QTest::newRow("IIF does not run the other branch") << "IIF(1 = 1, 'ok', 1 / 0)"
                                                           << "ok";
        QTest::newRow("page numbers") << "<Page#> + ' de ' + <TotalPages#>"
                                      << "3 de 7";
        QTest::newRow("bare system names") << "Page# * 10 + Line#"
                                           << "42";
        QTest::newRow("UpperCase Trim") << "UpperCase(Trim(<Datos.\"nombre.001\">))"
                                        << "ANA";
        QTest::newRow("LowerCase") << "LowerCase('ÑANDÚ')"
                                   << "ñandú";
        QTest::newRow("Copy") << "Copy('Quelvaro', 2, 3)"
                              << "uel";
        // A start beyond the text gives an empty result instead of an error; a start of 0 behaves
        // like 1.
        QTest::newRow("Copy past the end") << "Copy('abc', 5, 2)"
                                           << "";
        QTest::newRow("Copy from zero") << "Copy('abc', 0, 2)"
                                        << "ab";
        QTest::newRow("Length") << "Length(<Datos.\"nombre.001\">)"
                                << "7";
        QTest::newRow("Pos") << "Pos('lv', 'Quelvaro')"
                             << "4";
        // 2.6 becomes 3, so IntToStr rounds rather than truncates.
        QTest::newRow("IntToStr rounds") << "IntToStr(2.6)"
                                         << "3";
        QTest::newRow("FloatToStr") << "FloatToStr(1.50)"
                                    << "1.5";
        QTest::newRow("FormatFloat") << "FormatFloat('#,##0.00', <Datos.\"importe.002\">)"
                                     << "1,234.50";
        QTest::newRow("FormatDateTime of Date") << "FormatDateTime('dd/mm/yyyy', <Date>)"
                                                << "15/03/2024";
        QTest::newRow("DateToStr in session style") << "DateToStr(Date)"
                                                    << "03/15/24";
        QTest::newRow("date arithmetic") << "FormatDateTime('dd/mm', Date + 20)"
                                         << "04/04";
        // Half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, totalling 6.
        QTest::newRow("Round to even") << "Round(2.5) + Round(3.5)"
                                       << "6";
        // Trunc(-2.7) is -2 (toward zero) and Abs(-1.25) is 1.25; the sum is -0.75.
        QTest::newRow("Trunc and Abs") << "Trunc(-2.7) + Abs(-1.25)"
                                       << "-0.75";
        QTest::newRow("StrToInt") << "StrToInt('42') + 1"
                                  << "43";
        // Run-time failures become a marker text of the form ¿...? as the value. The parse error
        // stays empty, and evaluates() checks exactly that.
        QTest::newRow("StrToFloat of a word") << "StrToFloat('x')"
                                              << "¿'x' no es un número?";
        QTest::newRow("division by zero") << "5 / (2 - 2)"
                                          << "¿división entre cero?";
        // Once one operand is an error, the whole result is that error; 'a' is not concatenated in
        // front.
        QTest::newRow("error travels through") << "'a' + (1 mod 0)"
                                               << "¿división entre cero?";
        QTest::newRow("unknown reference stays visible") << "<Otro.\"campo\">"
                                                         << "¿Otro.\"campo\"?";
        // Square brackets nest and act as grouping inside an expression.
        QTest::newRow("nested brackets") << "[[2 + 2]]"
                                         << "4";
        QTest::newRow("function names any case") << "uppercase('x') + UPPERCASE('y')"
                                                 << "XY";
    }
    // Every row must both parse without a message and render exactly the expected text.
    void evaluates()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        World world;
        QString error;
        QCOMPARE(world.run(expression, &error), expected);
        QCOMPARE(error, QString());
    }

    // The functions of the templates with ordinary values, with a null (the
    // field Datos."nulo.003") or an empty text, and with a value of the wrong
    // kind, which shows a marker in the report instead of a wrong text.
    void functions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // The literals hold accented letters, so both columns are built from UTF-8.
        const auto row = [](const char *name, const char *expression, const char *expected) {
            QTest::newRow(name) << QString::fromUtf8(expression) << QString::fromUtf8(expected);
        };
        // Format: Delphi's conversions.
        row("Format %s %d", "Format('%s tiene %d días', ['Ana', 15])", "Ana tiene 15 días");
        // With a precision, %d pads digits to that count and keeps the sign in front: -7 becomes
        // -007.
        row("Format width, left, digits", "Format('[%5d|%-5s|%.3d|%.3d]', [42, 'ab', 7, -7])",
            "[   42|ab   |007|-007]");
        // Plain %f gives two decimals. %.0f turns 2.5 into 3, so Format rounds half away from
        // zero, unlike Round's half-to-even.
        row("Format %f %.2f %.0f", "Format('%f %.2f %.0f', [2, 1234.5, 2.5])", "2.00 1234.50 3");
        row("Format %n %m", "Format('%n %m %.0m', [<Datos.\"importe.002\">, -1234.5, 7])",
            "1,234.50 -$1,234.50 $7");
        // Each value sits on an exact half, and each rounds up: 1.005 to 1.01, 2.675 to 2.68,
        // 0.125 to 0.13.
        row("Format money rounds exact cents", "Format('%.2f %.2n %.2m', [1.005, 2.675, 0.125])",
            "1.01 2.68 $0.13");
        // %u shows -1 as 4294967295, which is 2^32 - 1. %e writes fifteen digits and a three-digit
        // exponent.
        row("Format %e %g %x %u", "Format('%e %.3e %g %x %u', [1234.5, 1234.5, 0.5, 255, -1])",
            "1.23450000000000E+003 1.23E+003 0.5 FF 4294967295");
        row("Format %s precision", "Format('%.3s|%8.2f|', ['Quelvaro', 3.14159])", "Que|    3.14|");
        // An explicit index moves the position for later plain conversions. %1:s takes 'b', %0:s
        // takes 'a', and the next %s takes index 1 again, giving "b a b".
        row("Format index goes on from there", "Format('%1:s %0:s %s', ['a', 'b'])", "b a b");
        // Each * consumes a list item as width or precision: 4 sets the width for 7, 3 sets the
        // left-aligned width for 'x', and 1 sets the decimals for 2.25, which rounds to 2.3.
        row("Format width and digits from the list",
            "Format('%*d|%-*s|%.*f', [4, 7, 3, 'x', 1, 2.25])", "   7|x  |2.3");
        row("Format percent sign, no values", "Format('100%%', [])", "100%");
        row("Format one value without brackets", "Format('%d', 5)", "5");
        // %f accepts a date as a number; for 29 Feb 2024 the row expects 45351.
        row("Format a date as a number", "Format('%.0f', [<Datos.\"fecha.004\">])", "45351");
        // A null prints as empty for %s, 0 for %d and 0.00 for %.2f, with no marker.
        row("Format null",
            "Format('[%s|%d|%.2f]', [<Datos.\"nulo.003\">, <Datos.\"nulo.003\">, "
            "<Datos.\"nulo.003\">])",
            "[|0|0.00]");
        row("Format %d of a text", "Format('%d', ['abc'])", "¿Format: %d no corresponde a 'abc'?");
        row("Format %d of a fraction", "Format('%5d', [1.5])",
            "¿Format: %5d no corresponde a '1.5'?");
        row("Format %s of a number", "Format('%s', [5])", "¿Format: %s no corresponde a '5'?");
        row("Format %f of a text", "Format('%.2f', ['12'])",
            "¿Format: %.2f no corresponde a '12'?");
        row("Format value missing", "Format('%s y %s', ['a'])", "¿Format: falta el valor de %s?");
        row("Format unknown conversion", "Format('%k', [1])", "¿Format: %k no es una conversión?");
        // A trailing % with nothing after it is reported as an unknown conversion, not silently
        // dropped.
        row("Format cut pattern", "Format('50%', [1])", "¿Format: % no es una conversión?");
        // FormatFloat and FormatDateTime.
        row("FormatFloat of a text number", "FormatFloat('#,##0.00', '1234.5')", "1,234.50");
        // FormatFloat reaches the same exact-cent rounding as Format, giving 1.01 for 1.005.
        row("FormatFloat exact cents", "FormatFloat('0.00', 1.005)", "1.01");
        row("FormatFloat null", "FormatFloat('#,##0.00', <Datos.\"nulo.003\">)", "0.00");
        row("FormatFloat of a word", "FormatFloat('0.00', 'abc')", "¿'abc' no es un número?");
        // Day and month names come out in Spanish; 29 Feb 2024 is a Thursday.
        row("FormatDateTime names", "FormatDateTime('dddd d \"de\" mmmm', <Datos.\"fecha.004\">)",
            "jueves 29 de febrero");
        row("FormatDateTime of a text", "FormatDateTime('yyyy-mm-dd', '15/03/2024')", "2024-03-15");
        row("FormatDateTime null", "FormatDateTime('dd/mm/yyyy', <Datos.\"nulo.003\">)", "");
        row("FormatDateTime of a word", "FormatDateTime('dd', 'mañana')",
            "¿'mañana' no es una fecha?");
        // FormatMaskText.
        row("mask literals inserted", "FormatMaskText('00-00-00-0000-0;0;_', '12345678901')",
            "12-34-56-7890-1");
        row("mask short text", "FormatMaskText('000-000;0;_', '12')", "12_-___");
        row("mask blank is a space", "FormatMaskText('(999) 000;0; ', '55123')", "(551) 23 ");
        // A leading ! aligns the text to the right: '1234' fills the last four slots and the first
        // two get the blank.
        row("mask filled from the right", "FormatMaskText('!000-000;0;_', '1234')", "__1-234");
        // Text beyond the mask is kept and appended after the last slot.
        row("mask longer text kept", "FormatMaskText('00-00;0;_', '123456')", "12-3456");
        // > upper-cases what follows, L takes letters, and \- is an escaped literal dash.
        row("mask escape, letters, case marks",
            "FormatMaskText('>LLLL\\-000000;0;_', 'GOMA800101')", "GOMA-800101");
        // With ;1 the text already has literals. Each group ends at the text's own slash, and
        // short groups are padded with the blank: 5/3 becomes 5_/3_.
        row("mask text with literals", "FormatMaskText('00/00/0000;1;_', '5/3/2024')",
            "5_/3_/2024");
        row("mask text with literals, from the right",
            "FormatMaskText('!99/99/9999;1; ', '5/3/2024')", " 5/ 3/2024");
        row("mask without fields keeps literals", "FormatMaskText('000-000', '123-456')",
            "123-456");
        row("mask of a number", "FormatMaskText('0-0;0;_', 12)", "1-2");
        // The escaped semicolon stays a literal. The _ inside the mask comes out as a space,
        // separate from the blank character *, which goes unused here.
        row("mask escaped semicolon and blank mark", "FormatMaskText('000\\;0_0;0;*', '12345')",
            "123;4 5");
        row("mask empty", "FormatMaskText('', 'abc')", "abc");
        // A null fills every slot with the blank and keeps the literals.
        row("mask null", "FormatMaskText('00-00;0;_', <Datos.\"nulo.003\">)", "__-__");
        // Dates.
        row("StrToDate day first", "FormatDateTime('yyyy-mm-dd', StrToDate('15/03/2024'))",
            "2024-03-15");
        row("StrToDate year first", "FormatDateTime('dd/mm/yyyy', StrToDate('2024-3-5'))",
            "05/03/2024");
        row("StrToDate single digits and eight digits",
            "FormatDateTime('dd/mm/yyyy', StrToDate('5/3/2024')) + ' ' + "
            "FormatDateTime('dd/mm/yyyy', StrToDate('20240301'))",
            "05/03/2024 01/03/2024");
        row("StrToDate null and blank",
            "'[' + StrToDate(<Datos.\"nulo.003\">) + '|' + StrToDate(' ') + ']'", "[|]");
        // An impossible day is rejected instead of rolling over into March.
        row("StrToDate no such day", "StrToDate('31/02/2024')", "¿'31/02/2024' no es una fecha?");
        // Two-digit years are refused outright.
        row("StrToDate two-digit year", "StrToDate('15/03/24')", "¿'15/03/24' no es una fecha?");
        row("StrToDate mixed separators", "StrToDate('15/03-2024')",
            "¿'15/03-2024' no es una fecha?");
        row("YearOf MonthOf DayOf",
            "YearOf(<Datos.\"fecha.004\">) + '-' + MonthOf(<Datos.\"fecha.004\">) + '-' + "
            "DayOf(<Datos.\"fecha.004\">)",
            "2024-2-29");
        // The parts are numbers, so they add: 2023 + 12 = 2035, not concatenated text.
        row("YearOf of a text", "YearOf('2023-12-31') + MonthOf('31/12/2023')", "2035");
        // For a null date YearOf gives something equal to '', which lets a template test for a
        // missing date.
        row("YearOf null", "IIF(YearOf(<Datos.\"nulo.003\">) = '', 'sin fecha', 'otra')",
            "sin fecha");
        row("MonthOf of a word", "MonthOf('abc')", "¿'abc' no es una fecha?");
        row("DayOf of a logical", "DayOf(True)", "¿'True' no es una fecha?");
        // 17 March 2024 is a Sunday and gives 1.
        row("DayOfWeek Sunday first", "DayOfWeek(StrToDate('17/03/2024'))", "1");
        // Month arithmetic clamps to the month's end: 31 Jan 2024 becomes 29 Feb 2024, and 29 Feb
        // 2024 minus twelve months becomes 28 Feb 2023.
        row("IncMonth to the month's end",
            "FormatDateTime('dd/mm/yyyy', IncMonth(StrToDate('31/01/2024'))) + ' ' + "
            "FormatDateTime('dd/mm/yyyy', IncMonth(<Datos.\"fecha.004\">, -12))",
            "29/02/2024 28/02/2023");
        row("EncodeDate", "FormatDateTime('dd/mm/yyyy', EncodeDate(2024, 2, 29))", "29/02/2024");
        // The marker shows the requested date as day/month/year without zero padding.
        row("EncodeDate no such day", "EncodeDate(2023, 2, 29)", "¿'29/2/2023' no es una fecha?");
        row("DateTimeToStr in session style", "DateTimeToStr(<Datos.\"fecha.004\">)", "02/29/24");
        // Numbers.
        row("Int and Frac", "Int(-2.75) + '|' + Frac(-2.75) + '|' + Frac(<Datos.\"importe.002\">)",
            "-2|-0.75|0.5");
        row("Frac exact", "Frac(1234567.89) = 0.89", "True");
        row("Int null", "Int(<Datos.\"nulo.003\">)", "0");
        row("Frac of a word", "Frac('x')", "¿'x' no es un número?");
        row("Round half to even, negative", "Round(-2.5)", "-2");
        row("Round null", "Round(<Datos.\"nulo.003\">)", "0");
        row("Round of a word", "Round('x')", "¿'x' no es un número?");
        // IntToStr turns '7' into 7 and a null into 0, joined as text "70".
        row("IntToStr of a text number and a null",
            "IntToStr('7') + IntToStr(<Datos.\"nulo.003\">)", "70");
        row("IntToStr of a word", "IntToStr('siete')", "¿'siete' no es un número?");
        // FloatToStr shows up to fifteen significant digits and switches to an E form for very
        // large and very small values.
        row("FloatToStr", "FloatToStr(1 / 3) + ' ' + FloatToStr(1e20) + ' ' + FloatToStr(2e-7)",
            "0.333333333333333 1E20 2E-7");
        row("StrToInt of a fraction", "StrToInt('4.5')", "¿'4.5' no es un número?");
        // Unlike IntToStr, StrToInt gives an error for a null, with the empty text quoted in it.
        row("StrToInt of a null", "StrToInt(<Datos.\"nulo.003\">)", "¿'' no es un número?");
        row("StrToFloat with blanks", "StrToFloat(' 2.50 ')", "2.5");
        // Texts.
        row("texts of a null",
            "'[' + Trim(<Datos.\"nulo.003\">) + UpperCase(<Datos.\"nulo.003\">) + "
            "Copy(<Datos.\"nulo.003\">, 1, 2) + ']' + Length(<Datos.\"nulo.003\">)",
            "[]0");
        // Numbers are treated as their text. Length('1234.5') is 6 and Pos('4', '1234.5') is 4,
        // adding to 10. UpperCase(12) is the text '12', so the result is "1012".
        row("texts of a number", "Length(1234.5) + Pos('4', 1234.5) + UpperCase(12)", "1012");
        row("Pos not found", "Pos('z', 'abc')", "0");
        row("Copy from a word", "Copy('abc', 'x')", "¿'x' no es un número?");
        row("VarToStr", "'[' + VarToStr(<Datos.\"nulo.003\">) + ']' + VarToStr(1.50)", "[]1.5");
        // A null condition counts as false, giving 'b'. A null also equals '', giving vacío.
        row("IIF on a null",
            "IIF(<Datos.\"nulo.003\">, 'a', 'b') + "
            "IIF(<Datos.\"nulo.003\"> = '', 'vacío', 'lleno')",
            "bvacío");
    }
    void functions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        World world;
        QString error;
        QCOMPARE(world.run(expression, &error), expected);
        QCOMPARE(error, QString());
    }

    // A function is found once, when the expression is read: evaluating it
    // for each row goes straight to the function, whatever case it is written in.
    void functionsFoundWhenRead_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("arguments");
        // The argument count is the pattern plus each list item: two values give 3, and an empty
        // list leaves only the pattern.
        QTest::newRow("Format with a list")
            << "format('%s %d', ['a', 1])" << int(Function::Format) << 3;
        QTest::newRow("Format with an empty list")
            << "Format('x', [])" << int(Function::Format) << 1;
        QTest::newRow("FormatMaskText")
            << "FORMATMASKTEXT('0', '1')" << int(Function::FormatMaskText) << 2;
        QTest::newRow("YearOf") << "YearOf(Date)" << int(Function::YearOf) << 1;
        QTest::newRow("IncMonth") << "IncMonth(Date)" << int(Function::IncMonth) << 1;
    }
    // Parses only, with no binding or evaluation. The Call node must already carry the Function
    // code whatever case the name is written in, plus the flattened argument count.
    void functionsFoundWhenRead()
    {
        QFETCH(QString, expression);
        QFETCH(int, function);
        QFETCH(int, arguments);
        QString error;
        const ExprPtr node = parseExpression(expression, &error);
        QVERIFY2(node, qPrintable(error));
        QCOMPARE(node->kind, ExprNode::Kind::Call);
        QCOMPARE(int(node->code), function);
        QCOMPARE(int(node->args.size()), arguments);
    }

    void syntaxErrors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "  "
                               << "expresión vacía";
        QTest::newRow("unclosed text") << "'abc"
                                       << "falta cerrar un texto entre comillas";
        QTest::newRow("unclosed paren") << "(1 + 2"
                                        << "falta «)»";
        QTest::newRow("unknown function") << "Foo(1)"
                                          << "función desconocida: Foo";
        QTest::newRow("wrong argument count") << "IIF(1, 2)"
                                              << "IIF lleva 3 argumentos";
        QTest::newRow("Format list not closed") << "Format('%d %d', [1, 2)"
                                                << "falta «]» en Format";
        // A single value without brackets is accepted, as a functions row shows. A second bare
        // value fails at the comma, where the closing parenthesis is expected.
        QTest::newRow("Format values without a list") << "Format('%d %d', 1, 2)"
                                                      << "falta «)» en Format";
        QTest::newRow("Format without a pattern") << "Format()"
                                                  << "Format lleva un formato";
        QTest::newRow("FormatMaskText without the text") << "FormatMaskText('000')"
                                                         << "FormatMaskText lleva 2 argumentos";
        QTest::newRow("dangling operator") << "1 +"
                                           << "falta un valor";
        QTest::newRow("extra text") << "1 2"
                                    << "texto de más";
        QTest::newRow("unclosed reference") << "<Datos.\"x\""
                                            << "falta el «>» de una referencia";
        // 300 levels of parentheses exceed the nesting limit, so parsing stops with a message
        // instead of recursing on.
        QTest::newRow("too deep") << QString(300, QLatin1Char('(')) + QStringLiteral("1") +
                                         QString(300, QLatin1Char(')'))
                                  << "expresión demasiado anidada";
        // Walking 200,000 levels would overflow the stack.
        QTest::newRow("too long") << QStringLiteral("1") + QStringLiteral("+1").repeated(200000)
                                  << "expresión demasiado larga";
    }
    // Only the start of the message is compared, so text appended after it does not break these
    // rows.
    void syntaxErrors()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!parseExpression(expression, &error));
        QVERIFY2(error.startsWith(message), qPrintable(error));
    }

    void splitsMemoText_data()
    {
        QTest::addColumn<QString>("text");
        // Each part is written as its marker followed by its text, as built in splitsMemoText.
        QTest::addColumn<QStringList>("parts"); // "=" literal, "?" expression
        QTest::newRow("plain") << "Hola" << QStringList{"=Hola"};
        QTest::newRow("mixed") << "Página [Page#] de [TotalPages#]"
                               << QStringList{"=Página ", "?Page#", "= de ", "?TotalPages#"};
        // A ] inside a quoted text does not close the expression.
        QTest::newRow("bracket inside quotes")
            << "[IIF(1=1, ']', 'x')]!" << QStringList{"?IIF(1=1, ']', 'x')", "=!"};
        // Inner brackets are kept inside the expression text; only the outer pair is removed.
        QTest::newRow("nested") << "[SUM([x])]" << QStringList{"?SUM([x])"};
        // Without a closing bracket, the whole text stays one literal part.
        QTest::newRow("unclosed stays literal") << "a [b" << QStringList{"=a [b"};
        // An unpaired quote does not hide the closing bracket, so the expression ends there.
        QTest::newRow("stray quote inside") << "[Datos.'x]" << QStringList{"?Datos.'x"};
    }
    void splitsMemoText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QStringList got;
        for (const TextPart &p : splitText(text))
            got.append((p.isExpression ? QStringLiteral("?") : QStringLiteral("=")) + p.text);
        QCOMPARE(got, parts);
    }

    // Whatever text a template holds, parsing and evaluating it ends normally.
    void hostileInputNeverCrashes()
    {
        // The characters are chosen to reach the parser's branches: brackets, quotes, operators,
        // digits, an accented letter, control blanks, function names and Format and mask marks.
        const QString alphabet =
            QStringLiteral("()[]<>'\"#.,+-*/=<> 0123456789abzAZ_ñ\n\tIIFSUMCopy%*:;!");
        const QStringList seeds = {
            "IIF(<Datos.\"importe.002\"> > 0, FormatFloat('#,##0.00', <Datos.\"importe.002\">), "
            "'-')",
            "Copy(UpperCase(<Nombre.Empresa>), 1, 10) + ' ' + IntToStr(<Page#>)",
            "FormatDateTime('dd/mm/yyyy', Date) + [1 div 0]",
            "Format('%-*.*f|%1:s|%x', [12, 3, <Datos.\"importe.002\">, 255]) + "
            "FormatMaskText('!(999) 000-0000;0;_', Copy(<Datos.\"nombre.001\">, 2, 3))",
        };
        // A fixed seed makes every run produce the same 20,000 inputs, so any failure can be
        // repeated.
        QRandomGenerator rng(20240315);
        World world;
        for (int i = 0; i < 20000; ++i) {
            QString text;
            // Even rounds build random text of 0 to 39 characters. Odd rounds take a seed and
            // apply one to four edits.
            if (i % 2 == 0) {
                const int len = static_cast<int>(rng.bounded(40));
                for (int k = 0; k < len; ++k)
                    text +=
                        alphabet[static_cast<int>(rng.bounded(static_cast<int>(alphabet.size())))];
            } else {
                text = seeds[i % seeds.size()];
                const int edits = 1 + static_cast<int>(rng.bounded(4));
                // Stops early if deletions have emptied the text, since bounded needs a positive
                // size.
                for (int k = 0; k < edits && !text.isEmpty(); ++k) {
                    const int at = static_cast<int>(rng.bounded(static_cast<int>(text.size())));
                    // Each edit either deletes one to three characters or inserts one character
                    // from the alphabet.
                    if (rng.bounded(2))
                        text.remove(at, 1 + static_cast<int>(rng.bounded(3)));
                    else
                        text.insert(at, alphabet[static_cast<int>(
                                            rng.bounded(static_cast<int>(alphabet.size())))]);
                }
            }
            // Results are ignored; each call only has to return.
            world.run(text);
            splitText(text);
        }
        // 100,000 unary minuses must be turned down with the parse-failure marker instead of being
        // walked one level at a time.
        QCOMPARE(world.run(QString(100000, QLatin1Char('-')) + QStringLiteral("1")),
                 QStringLiteral("<error>"));
    }

    // The session's header reaches a template as a text literal that gives back
    // exactly what was stored, whatever the company is called.
    void headerTextsStayTexts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("Comercializadora Valle del Bajío");
        QTest::newRow("an apostrophe") << QStringLiteral("Panadería D'Angelo");
        QTest::newRow("a closing quote and an expression")
            << QStringLiteral("x' + [Datos.\"a\"] + '");
        QTest::newRow("only quotes") << QStringLiteral("''''");
        QTest::newRow("brackets and a function") << QStringLiteral("[IIF(1=1,'a','b')]");
        QTest::newRow("empty") << QString();
    }
    void headerTextsStayTexts()
    {
        QFETCH(QString, value);
        World world;
        QString error;
        // EncabezadoReporte::texto must produce a literal that evaluates back to the stored value.
        // The quote and bracket rows check that the value cannot close the literal early or splice
        // in an expression.
        QCOMPARE(world.run(EncabezadoReporte::texto(value), &error), value);
        QCOMPARE(error, QString());
    }

    void headerVariables_data()
    {
        QTest::addColumn<int>("registro");
        QTest::addColumn<int>("blancos");
        QTest::addColumn<QStringList>("expected"); // name=value, in order
        // As stored, the blanks stay and the apostrophe is doubled inside the quoted value. The
        // register variable is named RP.Empresa.
        QTest::newRow("RP, as stored")
            << int(EncabezadoReporte::Registro::RP) << int(EncabezadoReporte::Blancos::ComoEstan)
            << QStringList{"Nombre.Empresa=' D''Angelo  '", "RFC.Empresa='DAN010101AB1 '",
                           "RP.Empresa=' Y5412345109'"};
        // Trimmed, the blanks go but the doubled apostrophe stays, and the register variable is
        // named REG_PAT.Empresa.
        QTest::newRow("REG_PAT, trimmed")
            << int(EncabezadoReporte::Registro::RegPat)
            << int(EncabezadoReporte::Blancos::Recortados)
            << QStringList{"Nombre.Empresa='D''Angelo'", "RFC.Empresa='DAN010101AB1'",
                           "REG_PAT.Empresa='Y5412345109'"};
    }
    void headerVariables()
    {
        QFETCH(int, registro);
        QFETCH(int, blancos);
        QFETCH(QStringList, expected);
        // Starts from a cleared state each time, so only the three header fields set below feed
        // the variables.
        AppData::reset();
        appData().oEncabezadoNombre = QStringLiteral(" D'Angelo  ");
        appData().oEncabezadoRFC = QStringLiteral("DAN010101AB1 ");
        appData().oEncabezadoRP = QStringLiteral(" Y5412345109");
        QStringList got;
        for (const ReportVariable &v :
             EncabezadoReporte::variables(EncabezadoReporte::Registro(registro),
                                          EncabezadoReporte::Blancos(blancos))) {
            // Every variable falls under ZUNT, the same category World binds as
            // ZUNT."Nombre.Empresa".
            QCOMPARE(v.category, QStringLiteral("ZUNT"));
            got << v.name + QLatin1Char('=') + v.value;
        }
        QCOMPARE(got, expected);
        // No company chosen yet: nothing to pass, the templates' defaults stand.
        AppData::reset();
        // After a reset the default call returns no variables at all.
        QCOMPARE(EncabezadoReporte::variables().size(), 0);
    }
};

// Builds a main without a GUI application, so the test runs headless.
QTEST_GUILESS_MAIN(TestReportExpression)
#include "tst_reportexpression.moc"

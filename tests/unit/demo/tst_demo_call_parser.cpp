/*
 * Drives DemoCallParser::parse and DemoCallParser::isCall through data-driven Qt Test tables. Each
 * accepted statement is reduced by describe to a list of short strings, so a whole argument list
 * is checked in one QCOMPARE. Rejected statements are checked for their exact error text and
 * native number. values checks which QVariant type each literal becomes, and isCall checks which
 * statements count as procedure calls at all. Each *_data slot builds rows that QTest feeds one at
 * a time to the slot of the same name.
 */
#include "gateway/demo/DemoCallParser.h"

#include <QTest>

namespace {

// "@name=" + kind letter + ":" + text; national literals read "T(N)".
QStringList describe(const QList<DemoArgument> &arguments)
{
    // Example: a named NULL argument @c gives "@c=null" with no colon or text, a national literal
    // Peña gives "T(N):Peña", and the number 2024 gives "#:2024". Any kind other than Null or Text
    // is shown as "#".
    QStringList out;
    for (const DemoArgument &a : arguments) {
        QString kind = a.kind == DemoArgument::Kind::Null   ? QStringLiteral("null")
                       : a.kind == DemoArgument::Kind::Text ? QStringLiteral("T")
                                                            : QStringLiteral("#");
        if (a.national)
            kind += QStringLiteral("(N)");
        // Null items carry no text, so an empty text literal, written '' and shown as "T:", stays
        // distinct from NULL.
        QString item = a.kind == DemoArgument::Kind::Null ? kind : kind + QLatin1Char(':') + a.text;
        // Unnamed arguments get no prefix. The stored name is shown as it is, with its @.
        if (a.isNamed())
            item = a.name + QLatin1Char('=') + item;
        out.append(item);
    }
    return out;
}

} // namespace

// Each test is a data slot paired with a slot that fetches its columns. Rows run independently, so
// one failing row does not hide the others.
class TestDemoCallParser : public QObject
{
    Q_OBJECT

private slots:
    void parses_data()
    {
        // hasExec records whether the statement began with an EXEC or EXECUTE keyword. schema
        // stays empty when the name has no dotted prefix.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("hasExec");
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("no arguments") << "exec QuelvaroGetOperationYears "
                                      << ""
                                      << "QuelvaroGetOperationYears" << true << QStringList{};
        // A leading blank, and any number of blanks after a comma, must be skipped.
        QTest::newRow("positional, padded key")
            << " exec QuelvaroObtenTiposnomRecibos 2024,  1234"
            << ""
            << "QuelvaroObtenTiposnomRecibos" << true << QStringList{"#:2024", "#:1234"};
        // Numbers keep their written form, sign included, even with a leading or trailing decimal
        // point, so -12.50 is not reduced to -12.5.
        QTest::newRow("numbers padded, signed, decimal")
            << "exec X    5 ,  -12.50  ,+3,.5 , 7."
            << ""
            << "X" << true << QStringList{"#:5", "#:-12.50", "#:+3", "#:.5", "#:7."};
        QTest::newRow("texts and numbers")
            << "exec GetPasivoLaboralCorporate '1234','20240131','A','S','S','N','90','1',2,'M'"
            << ""
            << "GetPasivoLaboralCorporate" << true
            << QStringList{"T:1234", "T:20240131", "T:A", "T:S", "T:S",
                           "T:N",    "T:90",       "T:1", "#:2", "T:M"};
        // EXEC in upper case with blanks around the = still yields a named argument.
        QTest::newRow("named") << " EXEC QuelvaroGetAgeIndicators @llave = 1234"
                               << ""
                               << "QuelvaroGetAgeIndicators" << true
                               << QStringList{"@llave=#:1234"};
        // A statement that starts with the procedure name is accepted with hasExec false. The
        // literal is split over two source lines only for width.
        QTest::newRow("named, no exec, blanks anywhere")
            << " QuelvaroGetTotalIndicatorsMensuales @ayo=2024, @llave =  1234, "
               "@columnaGraficar=3"
            << ""
            << "QuelvaroGetTotalIndicatorsMensuales" << false
            << QStringList{"@ayo=#:2024", "@llave=#:1234", "@columnaGraficar=#:3"};
        QTest::newRow("named texts")
            << " EXEC QuelvaroKardexGetEmployeeData @llave = 17, @afiliacion='43058012345'"
            << ""
            << "QuelvaroKardexGetEmployeeData" << true
            << QStringList{"@llave=#:17", "@afiliacion=T:43058012345"};
        // Positional and named arguments may be mixed, and NULL yields the Null kind rather than
        // the text NULL.
        QTest::newRow("mixed") << "exec X 1, 'a', @c = NULL"
                               << ""
                               << "X" << true << QStringList{"#:1", "T:a", "@c=null"};
        QTest::newRow("national literals")
            << "exec X N'Peña', n'x', 'y'"
            << ""
            << "X" << true << QStringList{"T(N):Peña", "T(N):x", "T:y"};
        // Inside a literal, two quotes stand for one: '''' holds a single quote, and '' is an
        // empty text.
        QTest::newRow("doubled quotes") << "exec X 'O''Brien', '''', ''"
                                        << ""
                                        << "X" << true << QStringList{"T:O'Brien", "T:'", "T:"};
        // Commas, a line break, comment markers, a semicolon, a second exec and a bracket inside
        // quotes are all kept verbatim as text.
        QTest::newRow("anything inside a literal")
            << "exec X 'a,b\r\n-- c; exec y /* d */ ]'"
            << ""
            << "X" << true << QStringList{"T:a,b\r\n-- c; exec y /* d */ ]"};
        QTest::newRow("NULL in any case") << "exec X null, NULL,Null"
                                          << ""
                                          << "X" << true << QStringList{"null", "null", "null"};
        QTest::newRow("ñ in the name")
            << " exec QuelvaroObtenListadoAñosRecibos 1234"
            << ""
            << "QuelvaroObtenListadoAñosRecibos" << true << QStringList{"#:1234"};
        // A dotted prefix goes to schema and the part after the dot goes to procedure. Brackets
        // are removed from both parts.
        QTest::newRow("dbo prefix") << "exec dbo.Obten_QuelvaroTiposNomina 1234"
                                    << "dbo"
                                    << "Obten_QuelvaroTiposNomina" << true << QStringList{"#:1234"};
        QTest::newRow("bracketed")
            << "exec [dbo].[Obten_QuelvaroAñosReportes] 1,2"
            << "dbo"
            << "Obten_QuelvaroAñosReportes" << true << QStringList{"#:1", "#:2"};
        QTest::newRow("bracketed name only") << "EXEC [X]"
                                             << ""
                                             << "X" << true << QStringList{};
        QTest::newRow("execute, mixed case") << "ExEcUtE X 1"
                                             << ""
                                             << "X" << true << QStringList{"#:1"};
        QTest::newRow("blanks around commas")
            << " Exec QuelvaroGetTypeGraph 3 ,       5"
            << ""
            << "QuelvaroGetTypeGraph" << true << QStringList{"#:3", "#:5"};
        // One trailing semicolon is accepted, as are tabs and a CRLF ending.
        QTest::newRow("semicolon and blanks after") << "\texec X 1 ;  \r\n"
                                                    << ""
                                                    << "X" << true << QStringList{"#:1"};
        // EXEC must be a whole word, so execX is read as the procedure name and hasExec stays
        // false.
        QTest::newRow("word beginning with exec is a name")
            << "execX 1"
            << ""
            << "execX" << false << QStringList{"#:1"};
    }

    void parses()
    {
        QFETCH(QString, schema);
        QFETCH(QString, procedure);
        QFETCH(bool, hasExec);
        QFETCH(QStringList, arguments);
        QFETCH(QString, statement);
        // QVERIFY2 returns from the slot on failure, so parsed.call is read only after ok() has
        // held. The failure message is the parser's own description.
        const DemoCallParse parsed = DemoCallParser::parse(statement);
        QVERIFY2(parsed.ok(), qPrintable(parsed.error.description));
        QCOMPARE(parsed.call->schema, schema);
        QCOMPARE(parsed.call->procedure, procedure);
        QCOMPARE(parsed.call->hasExec, hasExec);
        QCOMPARE(describe(parsed.call->arguments), arguments);
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("number");

        // Every rejection except the unterminated literal expects this native number. Each
        // description quotes the token at which parsing stopped.
        const qint64 syntax = 102;
        // Only one statement is allowed. Anything after the call, with or without a semicolon, is
        // refused at its first word.
        QTest::newRow("second statement") << "exec X 1; select 1"
                                          << "Incorrect syntax near 'select'." << syntax;
        QTest::newRow("second statement without ;") << "exec X 1 delete from t"
                                                    << "Incorrect syntax near 'delete'." << syntax;
        QTest::newRow("second call") << "exec X 1; exec Y"
                                     << "Incorrect syntax near 'exec'." << syntax;
        QTest::newRow("unterminated literal")
            << "exec X 'abc"
            << "Unclosed quotation mark after the character string 'abc'." << qint64(105);
        // The quote after it closes the literal, so the leftover s is the token the error names.
        QTest::newRow("literal ended early") << "exec X 'it's'"
                                             << "Incorrect syntax near 's'." << syntax;
        QTest::newRow("comment") << "exec X 1 -- y"
                                 << "Incorrect syntax near '--'." << syntax;
        // Comments are refused even after a complete call, and a block comment is reported at its
        // first character only.
        QTest::newRow("block comment") << "exec X 1 /* y */"
                                       << "Incorrect syntax near '/'." << syntax;
        QTest::newRow("empty argument") << "exec X 1,,2"
                                        << "Incorrect syntax near ','." << syntax;
        QTest::newRow("trailing comma") << "exec X 1,"
                                        << "Incorrect syntax near ','." << syntax;
        QTest::newRow("named without =") << "exec X @a 1"
                                         << "Incorrect syntax near '1'." << syntax;
        QTest::newRow("bare word") << "exec X abc"
                                   << "Incorrect syntax near 'abc'." << syntax;
        // A sign belongs to a number only when it touches the digits. So 1+2 fails at +2, and "-
        // 5" fails at the lone -.
        QTest::newRow("expression") << "exec X 1+2"
                                    << "Incorrect syntax near '+2'." << syntax;
        QTest::newRow("function call") << "exec X GETDATE()"
                                       << "Incorrect syntax near 'GETDATE'." << syntax;
        QTest::newRow("no name") << "exec"
                                 << "Incorrect syntax near 'exec'." << syntax;
        QTest::newRow("literal for a name") << "exec 'x'"
                                            << "Incorrect syntax near 'x'." << syntax;
        QTest::newRow("parenthesis") << "exec X(1)"
                                     << "Incorrect syntax near '('." << syntax;
        QTest::newRow("three parts") << "exec dbo.X.Y 1"
                                     << "Incorrect syntax near '.'." << syntax;
        QTest::newRow("sign apart") << "exec X - 5"
                                    << "Incorrect syntax near '-'." << syntax;
        // Blank input is reported near an empty token.
        QTest::newRow("empty") << "   "
                               << "Incorrect syntax near ''." << syntax;
    }

    void rejects()
    {
        QFETCH(QString, statement);
        QFETCH(QString, description);
        QFETCH(qint64, number);
        const DemoCallParse parsed = DemoCallParser::parse(statement);
        QVERIFY(!parsed.ok());
        QCOMPARE(parsed.error.description, description);
        QCOMPARE(parsed.error.nativeNumber, number);
    }

    void values_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariant>("value");

        // Whole numbers must become qlonglong, decimals double, text QString, and NULL an invalid
        // QVariant.
        QTest::newRow("whole number") << "X 5" << QVariant(qlonglong(5));
        QTest::newRow("negative") << "X -12" << QVariant(qlonglong(-12));
        QTest::newRow("decimal") << "X 1234.50" << QVariant(1234.5);
        // Twenty digits exceed the qlonglong maximum of about 9.22e18, so the value is expected as
        // the double 1e20.
        QTest::newRow("too big for a whole number") << "X 99999999999999999999" << QVariant(1e20);
        // Quoted digits stay text with their leading zeros: '007' is the string 007, not the
        // number 7.
        QTest::newRow("text") << "X '007'" << QVariant(QStringLiteral("007"));
        QTest::newRow("null") << "X NULL" << QVariant();
    }

    void values()
    {
        QFETCH(QString, statement);
        const DemoCallParse parsed = DemoCallParser::parse(statement);
        QVERIFY(parsed.ok());
        QFETCH(QVariant, value);
        // Only the first argument is checked. typeId is compared first because QVariant equality
        // alone would let a qlonglong 5 match a double 5.
        const QVariant actual = parsed.call->arguments.value(0).value();
        QCOMPARE(actual.typeId(), value.typeId());
        QCOMPARE(actual, value);
    }

    void isCall_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("call");

        // A statement counts as a call when it starts with EXEC or EXECUTE, or with a plain or
        // bracketed procedure name. Other leading keywords, an opening parenthesis and empty text
        // do not count.
        QTest::newRow("exec") << " exec X 1" << true;
        QTest::newRow("execute") << "EXECUTE X" << true;
        QTest::newRow("name first") << " QuelvaroGetReasonLow @mes_operacion=1" << true;
        QTest::newRow("bracketed name first") << "[dbo].[X] 1" << true;
        QTest::newRow("select") << " SELECT empresa FROM rhindicacng" << false;
        // Declare is also a leading word, yet the statement is not a call, so a leading word alone
        // is not enough.
        QTest::newRow("declare") << "Declare @Fecha datetime = '20240131' select 1" << false;
        QTest::newRow("if") << "if not exists (select 1) CREATE TABLE t (a int)" << false;
        QTest::newRow("insert") << "insert into dbo.ActualizaDB (Script) Values('x')" << false;
        QTest::newRow("update") << "update dbo.ActualizaDB set Longitud='1'" << false;
        QTest::newRow("with") << "WITH a AS (select 1) select * from a" << false;
        QTest::newRow("parenthesis") << "(select 1)" << false;
        QTest::newRow("empty") << "" << false;
    }

    void isCall()
    {
        QFETCH(QString, statement);
        QFETCH(bool, call);
        QCOMPARE(DemoCallParser::isCall(statement), call);
    }
};

// The tests run without an application object, which these parser-only tests do not need.
QTEST_APPLESS_MAIN(TestDemoCallParser)
#include "tst_demo_call_parser.moc"

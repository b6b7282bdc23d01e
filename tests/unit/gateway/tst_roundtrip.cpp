// Whatever text a user types, the statement built from it carries exactly
// that text to the procedure: never a different procedure, never a second
// statement. Checked with many random texts against the demo database's
// call parser as the oracle.

#include "gateway/StatementBuilder.h"
#include "gateway/demo/DemoCallParser.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Joins 0 to 11 pieces taken from a fixed list of quote marks, comment and bracket marks, line
// breaks, accented and non-Latin letters and statement words, so each text can hold whatever might
// close a quoted argument early or start a second statement. Zero pieces gives an empty text,
// which must survive too.
QString randomText(QRandomGenerator &rng)
{
    static const QStringList pieces = {
        "'",  "''", "'''", "--", ";", "/*", "*/", "[", "]", "(", ")", ",", "@x =", "N'",
        "\n", "\r\n", "\t", " ", "ñ", "Ñ", "é", "ü", "€", "😀", "exec dbo.otro 1", "GO",
        "drop table empresas", "\\", "\"", "a", "Z", "0", "9", "%", "_", "{", "}", "\0"};
    QString text;
    const int parts = static_cast<int>(rng.bounded(0, 12));
    for (int i = 0; i < parts; ++i)
        text += pieces.at(rng.bounded(static_cast<int>(pieces.size())));
    return text;
}

QString randomNumber(QRandomGenerator &rng)
{
    // A whole number in [-100000, 100000), half the time with a fraction of 0 to 99 and half the
    // time wrapped in spaces, e.g. "  -4217.5 ".
    QString n = QString::number(rng.bounded(-100000, 100000));
    if (rng.bounded(2))
        n += "." + QString::number(rng.bounded(0, 100));
    if (rng.bounded(2))
        n = "  " + n + " ";
    return n;
}

} // namespace

class TestRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void builtCallsParseBackToTheirArguments()
    {
        // A fixed seed gives the same 3000 cases on every run, so a failing case comes back on the
        // next run.
        QRandomGenerator rng(20261213);
        for (int i = 0; i < 3000; ++i) {
            const QString a = randomText(rng);
            const QString b = randomText(rng);
            const QString n = randomNumber(rng);
            const bool named = rng.bounded(2);
            // Both call forms are checked: named parameters with a schema prefix, and positional
            // ones with uneven spacing around the commas.
            const QString tmpl = named
                                     ? QStringLiteral(" exec dbo.QuelvaroPrueba @a = '{a}', @n = {n},@b='{b:trim}'")
                                     : QStringLiteral("exec QuelvaroPrueba '{a}',{n} ,'{b:trim}' ");
            const Result<BuiltStatement> built =
                StatementBuilder(tmpl).arg("a", a).arg("n", n).arg("b", b).build();
            QVERIFY(built.ok());
            const DemoCallParse parsed = DemoCallParser::parse(built->text);
            QVERIFY2(parsed.ok(), qPrintable(built->text + " -> " + parsed.error.description));
            const DemoCall &call = *parsed.call;
            QCOMPARE(call.procedure, QStringLiteral("QuelvaroPrueba"));
            QCOMPARE(call.arguments.size(), 3);
            QCOMPARE(call.arguments[0].kind, DemoArgument::Kind::Text);
            // The text argument must come back unchanged, quotes and line breaks included.
            QCOMPARE(call.arguments[0].text, a);
            QCOMPARE(call.arguments[1].kind, DemoArgument::Kind::Number);
            // The number slot is compared trimmed because randomNumber may pad it with spaces.
            QCOMPARE(call.arguments[1].text, n.trimmed());
            // The {b:trim} slot only promises the trimmed text.
            QCOMPARE(call.arguments[2].text, b.trimmed());
            if (named) {
                QCOMPARE(call.arguments[0].name.toLower(), QStringLiteral("@a"));
                QCOMPARE(call.arguments[2].name.toLower(), QStringLiteral("@b"));
            }
        }
    }

    // Outside quotes only numbers pass: a random text there is refused before
    // anything is sent, unless it is itself a number.
    void unquotedSlotsTakeOnlyNumbers()
    {
        QRandomGenerator rng(4471);
        for (int i = 0; i < 3000; ++i) {
            const QString t = randomText(rng);
            const Result<BuiltStatement> built =
                StatementBuilder("exec QuelvaroPrueba {n}").arg("n", t).build();
            // The builder's own test for a number is the oracle here, so this checks that the slot
            // and that test agree.
            if (StatementBuilder::isNumberText(t)) {
                QVERIFY(built.ok());
                continue;
            }
            QVERIFY2(!built.ok(), qPrintable(t));
        }
    }
};

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"

/*
 * Tests StatementBuilder, which fills named {slots} in an SQL template with values and returns
 * both the text to send and a copy for the trace. Each data row is fed through arg() and then
 * build(). The "builds" rows show how values are checked and quoted: plain numbers, quoted text
 * with its quotes doubled, dates, and bare identifiers. The "refuses" rows show that a bad value
 * or a missing value makes build() fail with a Spanish message, and that buildOrReport turns the
 * same failure into one Stop message. init seeds the session key and company in AppData, which
 * {key} and {company} read.
 */
#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/StatementBuilder.h"

#include <QDate>
#include <QTest>

using Args = QList<QPair<QString, QVariant>>;
Q_DECLARE_METATYPE(Args)

class TestStatementBuilder : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test starts from fresh session data. The leading spaces in both values let the
        // cases show whether {key} and {company} keep their padding or trim it.
        AppData::reset();
        appData().oLlaveTemporal = QStringLiteral("  123");
        appData().oEmpresa = QStringLiteral("       3");
    }

    void builds_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<Args>("args");
        QTest::addColumn<QString>("expected");

        // A template with no slots and no args must come back unchanged.
        QTest::newRow("number between fragments")
            << "exec X " << Args{} << "exec X ";
        QTest::newRow("number 5") << "exec X {n},1" << Args{{"n", 5}} << "exec X 5,1";
        // Outside quotes, a text value is accepted in a number slot when it parses, and its
        // padding is kept as given: " 2024 " lands with both of its spaces.
        QTest::newRow("padded number outside quotes")
            << "exec X {n}" << Args{{"n", QStringLiteral(" 2024 ")}} << "exec X  2024 ";
        QTest::newRow("text untouched inside quotes")
            << "exec X '{t}'" << Args{{"t", QStringLiteral("  ab ")}} << "exec X '  ab '";
        QTest::newRow("text trimmed")
            << "exec X '{t:trim}'" << Args{{"t", QStringLiteral("  ab ")}} << "exec X 'ab'";
        QTest::newRow("date as eight digits")
            << "exec X '{d:yyyymmdd}'" << Args{{"d", QDate(2024, 1, 31)}} << "exec X '20240131'";
        QTest::newRow("date already as text")
            << "exec X '{d:yyyymmdd}'" << Args{{"d", QStringLiteral("20240229")}}
            << "exec X '20240229'";
        // The same name may appear twice. {key} inserts the held value "  123" with its spaces,
        // while {key:trim} gives "123".
        QTest::newRow("key as held and trimmed")
            << "exec X {key},'{key:trim}'" << Args{} << "exec X   123,'123'";
        QTest::newRow("company") << "exec X {company}" << Args{} << "exec X        3";
        // Inside a quoted literal, each ' in the value is doubled, so the value cannot close the
        // literal early.
        QTest::newRow("quote doubled inside quotes")
            << "exec X '{t}'" << Args{{"t", QStringLiteral("O'Brien")}} << "exec X 'O''Brien'";
        QTest::newRow("injection stays inside the literal")
            << "exec X '{t}','{u}'"
            << Args{{"t", QStringLiteral("x'; drop table empresas; --")}, {"u", QStringLiteral("ñ")}}
            << "exec X 'x''; drop table empresas; --','ñ'";
        // The template's own '' must leave the inside-quotes state as it was. Otherwise the later
        // '{t}' would not count as quoted, and its quote would not be doubled.
        QTest::newRow("doubled quote in the template keeps the state")
            << "select 'it''s' + '{t}'" << Args{{"t", QStringLiteral("a'b")}}
            << "select 'it''s' + 'a''b'";
        // :ident splices the value straight into a name, with no quotes around it.
        QTest::newRow("identifier part")
            << " exec getInformeEjecutivo{p:ident} 2024" << Args{{"p", QStringLiteral("Mopers")}}
            << " exec getInformeEjecutivoMopers 2024";
        QTest::newRow("decimal number") << "exec X {n}" << Args{{"n", 30.4}} << "exec X 30.4";
        QTest::newRow("negative number") << "exec X {n}" << Args{{"n", -1}} << "exec X -1";
        QTest::newRow("line breaks inside quotes")
            << "exec X '{t}'" << Args{{"t", QStringLiteral("a\nb")}} << "exec X 'a\nb'";
    }
    void builds()
    {
        QFETCH(QString, tmpl);
        QFETCH(Args, args);
        QFETCH(QString, expected);
        StatementBuilder b(tmpl);
        for (const auto &a : args)
            b.arg(a.first, a.second);
        const Result<BuiltStatement> r = b.build();
        // The failure text is only formatted when r failed, so a passing row never reads error().
        QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.error().message));
        QCOMPARE(r->text, expected);
        // With no secrets in play, the trace copy must equal the text that is sent.
        QCOMPARE(r->traced, expected);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<Args>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("text in a number slot")
            << "exec X {n}" << Args{{"n", QStringLiteral("1; drop table x")}}
            << "«1; drop table x» no es un número válido para «n»; la consulta no se envió.";
        // A null string fails the number check and shows up as «» in the message.
        QTest::newRow("empty number") << "exec X {n}" << Args{{"n", QString()}}
                                      << "«» no es un número válido para «n»; la consulta no se envió.";
        QTest::newRow("bad identifier")
            << "exec getX{p:ident} 1" << Args{{"p", QStringLiteral("a b")}}
            << "«a b» no es un nombre válido para «p»; la consulta no se envió.";
        QTest::newRow("bad date") << "exec X '{d:yyyymmdd}'" << Args{{"d", QStringLiteral("20241301")}}
                                  << "«20241301» no es una fecha válida para «d»; la consulta no se envió.";
        // A slot with no arg and no session value fails with its own message, which names the
        // slot.
        QTest::newRow("missing argument") << "exec X '{t}'" << Args{}
                                          << "Falta el valor «t» de la consulta.";
    }
    void refuses()
    {
        QFETCH(QString, tmpl);
        QFETCH(Args, args);
        QFETCH(QString, message);
        StatementBuilder b(tmpl);
        for (const auto &a : args)
            b.arg(a.first, a.second);
        const Result<BuiltStatement> r = b.build();
        // The same builder is then run again through buildOrReport. It must return no value and
        // show the error exactly once, as a Stop message.
        QVERIFY(!r.ok());
        QCOMPARE(r.error().message, message);

        ScopedMessageRecorder recorder;
        QVERIFY(!buildOrReport(b).has_value());
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().kind, MsgKind::Stop);
        QCOMPARE(recorder.last().text, message);
    }

    void sessionValuesMissing()
    {
        // Clears the key and company set by init, so nothing fills {key} or {company}.
        AppData::reset();
        QVERIFY(!StatementBuilder("exec X {key}").build().ok());
        QVERIFY(!StatementBuilder("exec X {company}").build().ok());
        // key() sets the key on this builder, filling {key} even though AppData holds none. The
        // leading space of " 7" is kept.
        QCOMPARE(StatementBuilder("exec X {key}").key(" 7").build()->text, QStringLiteral("exec X  7"));
    }

    void secretsAreMaskedInTheTrace()
    {
        StatementBuilder b("exec cambia '{u}','{p}'");
        // secret() fills a slot like arg(), but the trace shows *** in place of the value. The
        // sent text still doubles the quote in the secret.
        b.arg("u", "ana").secret("p", "s3cr'eto");
        const Result<BuiltStatement> r = b.build();
        QVERIFY(r.ok());
        QCOMPARE(r->text, QStringLiteral("exec cambia 'ana','s3cr''eto'"));
        QCOMPARE(r->traced, QStringLiteral("exec cambia 'ana','***'"));
    }
};

// The GUI-less main is enough, since this test creates no widgets.
QTEST_GUILESS_MAIN(TestStatementBuilder)
#include "tst_statementbuilder.moc"

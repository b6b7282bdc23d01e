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
// "Datos" with two fields and two variables.
class World : public EvalContext
{
public:
    Value fieldValue(int, int field) override
    {
        return field == 0 ? Value(QStringLiteral("  Ana  ")) : Value(Number::fromDouble(1234.5));
    }
    Value variableValue(int index) override
    {
        return index == 0 ? Value(QStringLiteral("ACME")) : Value::number(2024);
    }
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
        return Value();
    }
    Value aggregateValue(int) override { return Value::number(0); }

    void bind(ExprPtr &node)
    {
        if (node->kind == ExprNode::Kind::Qualified || node->kind == ExprNode::Kind::Name) {
            const QString ref = describeReference(*node);
            int field = -1;
            int var = -1;
            if (ref == QLatin1String("Datos.\"nombre.001\""))
                field = 0;
            else if (ref == QLatin1String("Datos.\"importe.002\""))
                field = 1;
            else if (ref == QLatin1String("ZUNT.\"Nombre.Empresa\"") ||
                     ref == QLatin1String("Nombre.Empresa"))
                var = 0;
            else if (ref == QStringLiteral("Año"))
                var = 1;
            if (ref == QLatin1String("Date")) {
                node->kind = ExprNode::Kind::System;
                node->code = static_cast<quint8>(SystemValue::Date);
                return;
            }
            if (field >= 0) {
                node->kind = ExprNode::Kind::Field;
                node->index = 0;
                node->index2 = field;
            } else if (var >= 0) {
                node->kind = ExprNode::Kind::Variable;
                node->index = var;
            }
            return;
        }
        for (auto &arg : node->args)
            bind(arg);
    }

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
        QTest::newRow("exact decimals") << "0.1 + 0.2 = 0.3"
                                        << "True";
        QTest::newRow("comparison chain with and") << "(1 < 2) and (3 >= 3) and not (2 <> 2)"
                                                   << "True";
        QTest::newRow("conventional and/or precedence") << "1 > 2 or 2 > 1 and 3 = 3"
                                                        << "True";
        QTest::newRow("text concatenation with number") << "'Total: ' + 5"
                                                        << "Total: 5";
        QTest::newRow("quote doubled") << "'O''Brien'"
                                       << "O'Brien";
        QTest::newRow("character codes") << "'a'#65'b'"
                                         << "aAb";
        QTest::newRow("IIF true") << "IIF(<Page#> = 3, 'tres', 'otro')"
                                  << "tres";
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
        QTest::newRow("Copy past the end") << "Copy('abc', 5, 2)"
                                           << "";
        QTest::newRow("Copy from zero") << "Copy('abc', 0, 2)"
                                        << "ab";
        QTest::newRow("Length") << "Length(<Datos.\"nombre.001\">)"
                                << "7";
        QTest::newRow("Pos") << "Pos('lv', 'Quelvaro')"
                             << "4";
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
        QTest::newRow("Round to even") << "Round(2.5) + Round(3.5)"
                                       << "6";
        QTest::newRow("Trunc and Abs") << "Trunc(-2.7) + Abs(-1.25)"
                                       << "-0.75";
        QTest::newRow("StrToInt") << "StrToInt('42') + 1"
                                  << "43";
        QTest::newRow("StrToFloat of a word") << "StrToFloat('x')"
                                              << "¿'x' no es un número?";
        QTest::newRow("division by zero") << "5 / (2 - 2)"
                                          << "¿división entre cero?";
        QTest::newRow("error travels through") << "'a' + (1 mod 0)"
                                               << "¿división entre cero?";
        QTest::newRow("unknown reference stays visible") << "<Otro.\"campo\">"
                                                         << "¿Otro.\"campo\"?";
        QTest::newRow("nested brackets") << "[[2 + 2]]"
                                         << "4";
        QTest::newRow("function names any case") << "uppercase('x') + UPPERCASE('y')"
                                                 << "XY";
    }
    void evaluates()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        World world;
        QString error;
        QCOMPARE(world.run(expression, &error), expected);
        QCOMPARE(error, QString());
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
        QTest::newRow("dangling operator") << "1 +"
                                           << "falta un valor";
        QTest::newRow("extra text") << "1 2"
                                    << "texto de más";
        QTest::newRow("unclosed reference") << "<Datos.\"x\""
                                            << "falta el «>» de una referencia";
        QTest::newRow("too deep") << QString(300, QLatin1Char('(')) + QStringLiteral("1") +
                                         QString(300, QLatin1Char(')'))
                                  << "expresión demasiado anidada";
        // Walking 200,000 levels would overflow the stack.
        QTest::newRow("too long") << QStringLiteral("1") + QStringLiteral("+1").repeated(200000)
                                  << "expresión demasiado larga";
    }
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
        QTest::addColumn<QStringList>("parts"); // "=" literal, "?" expression
        QTest::newRow("plain") << "Hola" << QStringList{"=Hola"};
        QTest::newRow("mixed") << "Página [Page#] de [TotalPages#]"
                               << QStringList{"=Página ", "?Page#", "= de ", "?TotalPages#"};
        QTest::newRow("bracket inside quotes")
            << "[IIF(1=1, ']', 'x')]!" << QStringList{"?IIF(1=1, ']', 'x')", "=!"};
        QTest::newRow("nested") << "[SUM([x])]" << QStringList{"?SUM([x])"};
        QTest::newRow("unclosed stays literal") << "a [b" << QStringList{"=a [b"};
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
        const QString alphabet =
            QStringLiteral("()[]<>'\"#.,+-*/=<> 0123456789abzAZ_ñ\n\tIIFSUMCopy");
        const QStringList seeds = {
            "IIF(<Datos.\"importe.002\"> > 0, FormatFloat('#,##0.00', <Datos.\"importe.002\">), "
            "'-')",
            "Copy(UpperCase(<Nombre.Empresa>), 1, 10) + ' ' + IntToStr(<Page#>)",
            "FormatDateTime('dd/mm/yyyy', Date) + [1 div 0]",
        };
        QRandomGenerator rng(20240315);
        World world;
        for (int i = 0; i < 20000; ++i) {
            QString text;
            if (i % 2 == 0) {
                const int len = static_cast<int>(rng.bounded(40));
                for (int k = 0; k < len; ++k)
                    text +=
                        alphabet[static_cast<int>(rng.bounded(static_cast<int>(alphabet.size())))];
            } else {
                text = seeds[i % seeds.size()];
                const int edits = 1 + static_cast<int>(rng.bounded(4));
                for (int k = 0; k < edits && !text.isEmpty(); ++k) {
                    const int at = static_cast<int>(rng.bounded(static_cast<int>(text.size())));
                    if (rng.bounded(2))
                        text.remove(at, 1 + static_cast<int>(rng.bounded(3)));
                    else
                        text.insert(at, alphabet[static_cast<int>(
                                            rng.bounded(static_cast<int>(alphabet.size())))]);
                }
            }
            world.run(text);
            splitText(text);
        }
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
        QCOMPARE(world.run(EncabezadoReporte::texto(value), &error), value);
        QCOMPARE(error, QString());
    }

    void headerVariables_data()
    {
        QTest::addColumn<int>("registro");
        QTest::addColumn<int>("blancos");
        QTest::addColumn<QStringList>("expected"); // name=value, in order
        QTest::newRow("RP, as stored")
            << int(EncabezadoReporte::Registro::RP) << int(EncabezadoReporte::Blancos::ComoEstan)
            << QStringList{"Nombre.Empresa=' D''Angelo  '", "RFC.Empresa='DAN010101AB1 '",
                           "RP.Empresa=' Y5412345109'"};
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
        AppData::reset();
        appData().oEncabezadoNombre = QStringLiteral(" D'Angelo  ");
        appData().oEncabezadoRFC = QStringLiteral("DAN010101AB1 ");
        appData().oEncabezadoRP = QStringLiteral(" Y5412345109");
        QStringList got;
        for (const ReportVariable &v :
             EncabezadoReporte::variables(EncabezadoReporte::Registro(registro),
                                          EncabezadoReporte::Blancos(blancos))) {
            QCOMPARE(v.category, QStringLiteral("ZUNT"));
            got << v.name + QLatin1Char('=') + v.value;
        }
        QCOMPARE(got, expected);
        // No company chosen yet: nothing to pass, the templates' defaults stand.
        AppData::reset();
        QCOMPARE(EncabezadoReporte::variables().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReportExpression)
#include "tst_reportexpression.moc"

/*
 * Data-driven QTest cases for DemoDialect. The normalise rows expect a dbo schema prefix and the N
 * of national literals to be dropped, but only outside literals and comments. The translate rows
 * expect a statement to become a script of variables and steps, or an error with a description and
 * a native number. The two describe helpers flatten a script into string lists so each row can
 * state its expected result as plain text. QTest runs each _data slot first, then runs its paired
 * slot once per row.
 */
#include "gateway/demo/DemoDialect.h"

#include <QTest>

namespace {

// "@name type = literal" or "@name type := expression".
QStringList describe(const QList<DemoVariable> &variables)
{
    QStringList out;
    for (const DemoVariable &v : variables) {
        // Each variable starts as "name type". A declaration with neither literal nor expression
        // stays bare, as in "@c decimal(12, 2)".
        QString item = v.name + QLatin1Char(' ') + v.typeText;
        // A literal takes precedence over an expression. A Null literal always prints as NULL,
        // whatever its text holds.
        if (v.literal) {
            item += v.literal->kind == DemoArgument::Kind::Null
                        ? QStringLiteral(" = NULL")
                        : QStringLiteral(" = ") + v.literal->text;
        } else if (!v.expression.isEmpty()) {
            item += QStringLiteral(" := ") + v.expression;
        }
        out.append(item);
    }
    return out;
}

// "[if|unless condition] sql"
QStringList describe(const QList<DemoStep> &steps)
{
    QStringList out;
    for (const DemoStep &s : steps) {
        QString item;
        // An empty condition marks an unconditional step, which gets no bracket prefix. A negated
        // condition prints as "unless", as an "if not exists" does.
        if (!s.condition.isEmpty())
            item = (s.negated ? QStringLiteral("[unless ") : QStringLiteral("[if ")) + s.condition +
                   QStringLiteral("] ");
        out.append(item + s.sql);
    }
    return out;
}

} // namespace

class TestDemoDialect : public QObject
{
    Q_OBJECT

private slots:
    void normalise_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");

        QTest::newRow("schema prefix") << "select * from dbo.empresas as a"
                                       << "select * from empresas as a";
        QTest::newRow("bracketed schema") << "select * from [dbo].[empresas]"
                                          << "select * from [empresas]";
        QTest::newRow("any case, blanks around the point") << "select * from DBO . empresas"
                                                           << "select * from empresas";
        // The literal contents stay untouched, and only the N before the second quote goes.
        QTest::newRow("kept inside literals") << "select 'dbo.x', N'dbo.y' from dbo.t"
                                              << "select 'dbo.x', 'dbo.y' from t";
        QTest::newRow("kept in comments") << "select 1 -- dbo.t\nfrom dbo.t /* dbo.u */"
                                          << "select 1 -- dbo.t\nfrom t /* dbo.u */";
        // Only dbo used as a qualifier, followed by a point, is removed. A column called dbo, or
        // one qualified as a.dbo, stays.
        QTest::newRow("column named dbo") << "select a.dbo, dbo from t"
                                          << "select a.dbo, dbo from t";
        // The match is on the whole word, so dbox and xdbo are kept.
        QTest::newRow("longer names") << "select dbox.y, xdbo.z from t"
                                      << "select dbox.y, xdbo.z from t";
        QTest::newRow("national literals") << "select N'Peña', n'x''y'"
                                           << "select 'Peña', 'x''y'";
        // A lone N column and Nombre survive. Only an N that directly precedes a quote is a
        // national prefix.
        QTest::newRow("words ending in N") << "select Nombre, N from t where x=N'a'"
                                           << "select Nombre, N from t where x='a'";
    }

    void normalise()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(DemoDialect::normalise(sql), expected);
    }

    void translates_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("steps");

        // The declaration becomes one variable whose literal text is 20240131, without quotes. The
        // rest of the statement becomes one step, with both dbo prefixes removed.
        QTest::newRow("payroll liability comparison")
            << "Declare @Fecha datetime = '20240131' select a.empresa,a.mes_operacion, "
               "MONTH(@Fecha) as MesFecha, a.ayo_operacion, Year(@Fecha) as AyoFecha, case when "
               "year(@Fecha)=a.ayo_operacion and MONTH(@Fecha)>=a.mes_operacion then 'S'  when "
               "year(@Fecha)>a.ayo_operacion then 'S' else 'N' end as Aplica from dbo.empresas "
               "as a  inner join dbo.tmpAccesoQuelvaro as b on b.empresa=a.empresa where b.llave= "
               "1234"
            << QStringList{"@Fecha datetime = 20240131"}
            << QStringList{
                   "select a.empresa,a.mes_operacion, MONTH(@Fecha) as MesFecha, a.ayo_operacion, "
                   "Year(@Fecha) as AyoFecha, case when year(@Fecha)=a.ayo_operacion and "
                   "MONTH(@Fecha)>=a.mes_operacion then 'S'  when year(@Fecha)>a.ayo_operacion "
                   "then 'S' else 'N' end as Aplica from empresas as a  inner join "
                   "tmpAccesoQuelvaro as b on b.empresa=a.empresa where b.llave= 1234"};
        // Testing sysobjects for the very table being created collapses into CREATE TABLE IF NOT
        // EXISTS with no condition, and the ON [Primary] clause is dropped.
        QTest::newRow("updater's version table")
            << "if not exists (select * from dbo.sysobjects  where id = "
               "object_id(N'ActualizaDB') and OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE "
               "TABLE dbo.ActualizaDB (Script   VARCHAR(100), Fecha    DATETIME, Hora     "
               "VARCHAR(20), Longitud NUMERIC(10,0), CheckSum NUMERIC(15,0) ) ON [Primary]"
            << QStringList{}
            << QStringList{"CREATE TABLE IF NOT EXISTS ActualizaDB (Script   VARCHAR(100), "
                           "Fecha    DATETIME, Hora     VARCHAR(20), Longitud NUMERIC(10,0), "
                           "CheckSum NUMERIC(15,0) )"};
        // When the tested object differs from the created table, the test stays as a negated
        // EXISTS condition on the step.
        QTest::newRow("other table tested: condition kept")
            << "if not exists (select 1 from sysobjects where id = object_id('Otra')) create "
               "table T (a int)"
            << QStringList{}
            << QStringList{"[unless EXISTS (select 1 from sysobjects where id = "
                           "object_id('Otra'))] create table T (a int)"};
        // The ')' inside the literal must not close the EXISTS group. The output adds a space
        // after EXISTS.
        QTest::newRow("if exists")
            << "IF EXISTS(select 1 from t where a = ')') delete from t" << QStringList{}
            << QStringList{"[if EXISTS (select 1 from t where a = ')')] "
                           "delete from t"};
        // A single declare may list several variables. The comma inside decimal(12, 2) belongs to
        // the type, not to the list.
        QTest::newRow("several variables, national literal, no value")
            << "declare @a int = 5, @b varchar(10) = N'x', @c decimal(12, 2), @d bit = NULL; "
               "select @a, @b, @c"
            << QStringList{"@a int = 5", "@b varchar(10) = x", "@c decimal(12, 2)", "@d bit = NULL"}
            << QStringList{"select @a, @b, @c"};
        // AS is optional, and a newline ends a declaration. Non-literal values become expressions,
        // shown with :=.
        QTest::newRow("two declarations, function value")
            << "DECLARE @h AS datetime = GETDATE()\nDECLARE @m int = MONTH(@h) SELECT @m"
            << QStringList{"@h datetime := GETDATE()", "@m int := MONTH(@h)"}
            << QStringList{"SELECT @m"};
        // SET NOCOUNT ON is dropped. The remaining statements stay together in one step, semicolon
        // included.
        QTest::newRow("set nocount") << "SET NOCOUNT ON; select 1; select 2" << QStringList{}
                                     << QStringList{"select 1; select 2"};
        // The leading blank is trimmed from the step.
        QTest::newRow("plain select")
            << " SELECT empresa,tipografica FROM rhindicacng" << QStringList{}
            << QStringList{"SELECT empresa,tipografica FROM rhindicacng"};
    }

    void translates()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, variables);
        QFETCH(QStringList, steps);
        const DemoTranslation t = DemoDialect::translate(statement);
        // QVERIFY2 stops the row on failure, so t.script is only dereferenced after ok() holds.
        QVERIFY2(t.ok(), qPrintable(t.error.description));
        QCOMPARE(describe(t.script->variables), variables);
        QCOMPARE(describe(t.script->steps), steps);
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("number");

        // An unknown type gets number 2715. Every syntax error in these rows uses 102 and quotes
        // the offending token.
        QTest::newRow("unknown type")
            << "declare @x foo = 1 select @x"
            << "Column, parameter, or variable #1: Cannot find data type foo." << qint64(2715);
        QTest::newRow("variable without @") << "declare x int"
                                            << "Incorrect syntax near 'x'." << qint64(102);
        // With no closing quote, the token reported is the unterminated text, abc.
        QTest::newRow("unterminated value") << "declare @x varchar(5) = 'abc"
                                            << "Incorrect syntax near 'abc'." << qint64(102);
        // IF is only accepted when followed by EXISTS. Here the opening parenthesis is the
        // rejected token.
        QTest::newRow("if without exists") << "if (select 1) = 1 select 2"
                                           << "Incorrect syntax near '('." << qint64(102);
        // An EXISTS with no statement after it fails at its closing parenthesis.
        QTest::newRow("if without statement") << "if exists (select 1)"
                                              << "Incorrect syntax near ')'." << qint64(102);
        // Only SET NOCOUNT ON is accepted, and any other SET is rejected at the keyword.
        QTest::newRow("other set") << "set dateformat dmy"
                                   << "Incorrect syntax near 'set'." << qint64(102);
    }

    void rejects()
    {
        QFETCH(QString, statement);
        QFETCH(QString, description);
        QFETCH(qint64, number);
        const DemoTranslation t = DemoDialect::translate(statement);
        QVERIFY(!t.ok());
        QCOMPARE(t.error.description, description);
        QCOMPARE(t.error.nativeNumber, number);
    }
};

// No QApplication is created. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_APPLESS_MAIN(TestDemoDialect)
#include "tst_demo_dialect.moc"

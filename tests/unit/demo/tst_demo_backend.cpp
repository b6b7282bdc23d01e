/*
 * Drives DemoBackend, which runs server-style T-SQL statements and stored-procedure calls against
 * a private SQLite copy of the demo database and reports each run as an Outcome holding columns,
 * rows, rows affected and errors. Most tests share the backend opened in initTestCase, which also
 * stores company selections under keys 1234 and 77 that the data-driven rows depend on. The
 * describe helpers turn values and columns into typed texts, so that int against double or date
 * against datetime shows up in comparisons. Several tests write to the shared copy (a version
 * table, dbo.tipos, a settlement's SDI, stored procedures), so some clean up after themselves.
 */
#include "core/Platform.h"
#include "demo/DemoProcedureCatalog.h"
#include "gateway/demo/DemoBackend.h"
#include "support/DemoFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A value with its type, so that 5 as int and 5 as double read differently.
QString describe(const QVariant &value)
{
    // An invalid QVariant is how a SQL NULL arrives, and it reads as "null".
    if (!value.isValid())
        return QStringLiteral("null");
    // Dates and datetimes stay apart, and doubles show two decimals, so 12.5 reads "double:12.50";
    // any other type falls back to its type name, giving forms such as "int:5", "bool:true" or
    // "qlonglong:2024".
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QStringLiteral("date:") + value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return QStringLiteral("datetime:") + value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QString:
        // The text is quoted so that the padding of char columns stays visible, as in 'AB   '.
        return QStringLiteral("text:'") + value.toString() + QLatin1Char('\'');
    case QMetaType::Double:
        return QStringLiteral("double:") + QString::number(value.toDouble(), 'f', 2);
    default:
        return QString::fromLatin1(value.typeName()) + QLatin1Char(':') + value.toString();
    }
}

QStringList describe(const Row &row)
{
    QStringList out;
    for (const QVariant &value : row)
        out.append(describe(value));
    return out;
}

QStringList describe(const QList<ColumnInfo> &columns)
{
    QStringList out;
    for (const ColumnInfo &c : columns)
        out.append(QStringLiteral("%1 %2%3").arg(c.name, c.type).arg(c.length));
    return out;
}

QString errorText(const Outcome &outcome)
{
    QStringList out;
    for (const ProviderError &e : outcome.errors)
        out.append(QStringLiteral("%1 [# %2]").arg(e.description).arg(e.nativeNumber));
    return out.join(QLatin1Char('\n'));
}

} // namespace

// m_backend works on a database copied into m_dir, so every test that uses query or m_backend sees
// the changes earlier tests left there.
class TestDemoBackend : public QObject
{
    Q_OBJECT

    // A private copy of the build's database, with the tests' procedures.
    QTemporaryDir m_dir;
    // m_dir is declared before m_backend, so the temporary directory already exists when copyInto
    // runs in this initializer.
    DemoBackend m_backend{DemoFixture::copyInto(m_dir.path())};

    Outcome query(const QString &statement)
    {
        // A failed statement is logged together with its errors, so that a comparison failing
        // later shows why.
        const Outcome outcome = m_backend.run(statement, true);
        if (!outcome.ok)
            qWarning().noquote() << statement << "\n" << errorText(outcome);
        return outcome;
    }

private slots:
    void initTestCase()
    {
        QList<ProviderError> failures;
        // Opening must succeed before any statement runs; the open failures are collected in the
        // list.
        QVERIFY(m_backend.open(&failures));
        // Key 1234 chose companies 1 and 3; key 77 company 2.
        for (const char *command : {"exec QuelvaroInsertaEmpresasSeleccionadas  1234,1",
                                    "exec QuelvaroInsertaEmpresasSeleccionadas  1234,3",
                                    "exec QuelvaroInsertaEmpresasSeleccionadas    77,2"}) {
            // These selections are what later rows rely on: key 1234 covers companies 1 and 3, and
            // key 77 covers company 2.
            const Outcome outcome = m_backend.run(QString::fromUtf8(command), false);
            QVERIFY2(outcome.ok, qPrintable(errorText(outcome)));
        }
    }

    void procedures_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QStringList>("firstRow");

        // The expected columns of DemoPrueba_Eco, each written as name, type letter and length.
        const QStringList echo = {"numero N4",  "texto C20",   "fecha D8", "dia D8",
                                  "bandera L1", "importe N19", "clave C5"};
        // Only the first two parameters are given, so the others come from the defaults in the
        // procedure's header; clave comes back padded to its five characters.
        QTest::newRow("positional, defaults from the header")
            << "exec DemoPrueba_Eco 5, 'abc'" << echo << 1
            << QStringList{"int:5",           "text:'abc'", "datetime:2024-01-31T00:00:00.000",
                           "date:2024-01-31", "bool:true",  "null",
                           "text:'AB   '"};
        // An N'' literal and named arguments in any order; @bandera=0 reads as false and 'XYZ' is
        // padded to five characters.
        QTest::newRow("named, in any order")
            << "EXEC dbo.DemoPrueba_Eco @texto = N'Peña', @numero = 7, @importe = 1234.56, "
               "@fecha='2024-02-29T13:45:10', @bandera=0, @clave='XYZ'"
            << echo << 1
            << QStringList{"int:7",           "text:'Peña'", "datetime:2024-02-29T13:45:10.000",
                           "date:2024-02-29", "bool:false",  "double:1234.56",
                           "text:'XYZ  '"};
        // The exec keyword is optional, the name matches in any case, and positional arguments may
        // be followed by named ones.
        QTest::newRow("mixed, without exec, name in another case")
            << " demoprueba_eco 1, 'x', @clave = 'Q'" << echo << 1
            << QStringList{"int:1",           "text:'x'",  "datetime:2024-01-31T00:00:00.000",
                           "date:2024-01-31", "bool:true", "null",
                           "text:'Q    '"};
        // Texts and numbers are converted to the parameter types: ' 42 ' becomes the integer 42,
        // 99 becomes the text '99', an empty text date becomes 1900-01-01, '1' is a true bit and
        // '12.5' a decimal.
        QTest::newRow("texts and numbers converted as the server does")
            << "exec DemoPrueba_Eco ' 42 ', 99, '', '1', '12.5'" << echo << 1
            << QStringList{"int:42",          "text:'99'", "datetime:1900-01-01T00:00:00.000",
                           "date:1900-01-01", "bool:true", "double:12.50",
                           "text:'AB   '"};
        // Explicit NULLs replace the header defaults, so every value reads null.
        QTest::newRow("NULL overrides a default")
            << "exec DemoPrueba_Eco NULL, NULL, NULL, NULL, NULL, NULL" << echo << 1
            << QStringList{"null", "null", "null", "null", "null", "null", "null"};
        // Key 1234 (companies 1 and 3) gives five payroll types and key 77 (company 2) gives
        // three; a key with no companies still returns the column, but no rows.
        QTest::newRow("payroll types of the chosen companies")
            << "exec dbo.Obten_QuelvaroTiposNomina 1234" << QStringList{"TipoNomina C23"} << 5
            << QStringList{"text:'01 Semanal'"};
        QTest::newRow("payroll types of another key")
            << "exec dbo.Obten_QuelvaroTiposNomina 77" << QStringList{"TipoNomina C23"} << 3
            << QStringList{"text:'01 Semanal'"};
        QTest::newRow("no company under the key")
            << "exec dbo.Obten_QuelvaroTiposNomina 9999" << QStringList{"TipoNomina C23"} << 0
            << QStringList{};
        // The years come back newest first, so the first row is 2024.
        QTest::newRow("operating years")
            << "exec QuelvaroGetOperationYears " << QStringList{"ayo_operacion N4"} << 3
            << QStringList{"int:2024"};
        // A name containing ñ is found despite the leading space and the extra spaces before the
        // argument.
        QTest::newRow("name with ñ, padded key")
            << " exec QuelvaroObtenListadoAñosRecibos  1234" << QStringList{"ayo_operacion N4"} << 3
            << QStringList{"int:2024"};
        QTest::newRow("name with ñ in upper case")
            << "exec QUELVAROOBTENLISTADOAÑOSRECIBOS 1234" << QStringList{"ayo_operacion N4"} << 3
            << QStringList{"int:2024"};
        // A row count of -1 skips the count check, so only the columns of the temporary table's
        // result are compared.
        QTest::newRow("temporary table, named dates and bit")
            << "exec DemoPrueba_Ingresos @llave = 77, @fechaInicio = '20050101', @fechaTermino = "
               "'20101231'"
            << QStringList{"empresa N4",       "codigo N4",     "nombre C100", "rfc C13",
                           "fecha_ingreso D8", "fecha_baja D8", "activo L1",   "sueldo_diario N19"}
            << -1 << QStringList{};
    }

    void procedures()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, columns);
        QFETCH(int, rowCount);
        QFETCH(QStringList, firstRow);

        const Outcome outcome = query(statement);
        QVERIFY(outcome.ok);
        QVERIFY(outcome.hasResultSet);
        QCOMPARE(describe(outcome.columns), columns);
        // A negative count disables that check, each row must have one value for each expected
        // column, and an empty firstRow skips the comparison of values.
        if (rowCount >= 0)
            QCOMPARE(outcome.rows.size(), rowCount);
        for (const Row &row : outcome.rows)
            QCOMPARE(row.size(), columns.size());
        if (!firstRow.isEmpty())
            QCOMPARE(describe(outcome.rows.value(0)), firstRow);
    }

    // Rows that every value of a column must satisfy, on real data.
    void employeesHiredBetween()
    {
        // The first argument is the key and the second the start date; %2 fills @soloActivos.
        const QString call = QStringLiteral("exec DemoPrueba_Ingresos %1, '20220101', "
                                            "@soloActivos = %2");
        const Outcome all = query(call.arg(1234).arg(0));
        const Outcome active = query(call.arg(1234).arg(1));
        QVERIFY(all.ok && active.ok);
        QVERIFY(active.rows.size() > 0);
        // The active list must be a strict, non-empty subset, so the data holds both active and
        // inactive hires.
        QVERIFY(active.rows.size() < all.rows.size());
        for (const Row &row : all.rows) {
            // Each row belongs to a company chosen under key 1234, has a thirteen-character rfc
            // and a hire date on or after the start, and has a fecha_baja exactly when it is not
            // active.
            QVERIFY(row.at(0).toInt() == 1 || row.at(0).toInt() == 3);
            QCOMPARE(row.at(3).toString().size(), 13);
            QVERIFY(row.at(4).toDate() >= QDate(2022, 1, 1));
            QCOMPARE(row.at(5).isValid(), !row.at(6).toBool());
        }
        for (const Row &row : active.rows)
            QCOMPARE(row.at(6), QVariant(true));
        // The procedure's temporary table ended with it.
        const Outcome temp = query(QStringLiteral("select count(*) from temp.sqlite_master"));
        QCOMPARE(temp.rows.value(0).value(0), QVariant(qlonglong(0)));
    }

    void plainStatements_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QList<QStringList>>("rows");

        // Aplica is 'S' when the date falls in the operating year at or after the operating month,
        // or in a later year, and 'N' otherwise.
        const QString liability =
            QStringLiteral("Declare @Fecha datetime = '%1' select a.empresa,a.mes_operacion, "
                           "MONTH(@Fecha) as MesFecha, a.ayo_operacion, Year(@Fecha) as AyoFecha, "
                           "case when year(@Fecha)=a.ayo_operacion and "
                           "MONTH(@Fecha)>=a.mes_operacion then 'S'  when "
                           "year(@Fecha)>a.ayo_operacion then 'S' else 'N' end as Aplica from "
                           "dbo.empresas as a  inner join dbo.tmpAccesoQuelvaro as b on "
                           "b.empresa=a.empresa where b.llave= 1234");
        // MONTH and Year of the variable come back as N8 columns holding qlonglong values, while
        // the table's own columns are N4.
        const QStringList liabilityColumns = {"empresa N4",       "mes_operacion N4", "MesFecha N8",
                                              "ayo_operacion N4", "AyoFecha N8",      "Aplica C1"};
        // Company 1 operates in June 2024, company 3 in May 2024.
        QTest::newRow("liability, earlier month")
            << liability.arg(QLatin1String("20240131")) << liabilityColumns
            << QList<QStringList>{
                   {"int:1", "int:6", "qlonglong:1", "int:2024", "qlonglong:2024", "text:'N'"},
                   {"int:3", "int:5", "qlonglong:1", "int:2024", "qlonglong:2024", "text:'N'"}};
        // With 20240520 the month is 5: company 3 operates from month 5, and 5 >= 5 gives 'S',
        // while company 1 starts in month 6 and gets 'N'.
        QTest::newRow("liability, between the two operating months")
            << liability.arg(QLatin1String("20240520")) << liabilityColumns
            << QList<QStringList>{
                   {"int:1", "int:6", "qlonglong:5", "int:2024", "qlonglong:2024", "text:'N'"},
                   {"int:3", "int:5", "qlonglong:5", "int:2024", "qlonglong:2024", "text:'S'"}};
        QTest::newRow("liability, later year")
            << liability.arg(QLatin1String("20250115")) << liabilityColumns
            << QList<QStringList>{
                   {"int:1", "int:6", "qlonglong:1", "int:2024", "qlonglong:2025", "text:'S'"},
                   {"int:3", "int:5", "qlonglong:1", "int:2024", "qlonglong:2025", "text:'S'"}};
        // Accented text and the commas inside a literal come back unchanged.
        QTest::newRow("company name")
            << " select nombre_empresa from empresas where empresa=2"
            << QStringList{"nombre_empresa C60"}
            << QList<QStringList>{{"text:'Industrias Metalúrgicas del Norte, S.A. de C.V.'"}};
        // The unnamed cast column gets an empty name, hence " C4"; DISTINCT leaves one row per
        // year, in descending order.
        QTest::newRow("unnamed expression, years of all companies")
            << " SELECT DISTINCT cast(ayo_operacion as char(4)) FROM dbo.periodos WHERE empresa= "
               "       0 or 0 =       0 Order by cast(ayo_operacion as char(4)) DESC"
            << QStringList{" C4"}
            << QList<QStringList>{{"text:'2024'"}, {"text:'2023'"}, {"text:'2022'"}};
        // decimal(12,2) from '10.5' gives 10.50, a bit from 'true' gives 1, char(3) cuts 'Peña' to
        // 'Peñ', len ignores trailing spaces so 'ab  ' gives 2, and a date variable comes back as
        // text.
        QTest::newRow("variables of several types")
            << "declare @d date = '20240229', @n decimal(12,2) = '10.5', @b bit = 'true', "
               "@t char(3) = N'Peña' select @d as d, @n as n, @b as b, @t as t, len('ab  ') as l"
            << QStringList{"d C10", "n N8", "b N8", "t C3", "l N8"}
            << QList<QStringList>{{"text:'2024-02-29'", "double:10.50", "qlonglong:1", "text:'Peñ'",
                                   "qlonglong:2"}};
        QTest::newRow("if exists, condition true")
            << "if exists (select 1 from dbo.empresas where empresa = 3) select 'si' as r"
            << QStringList{"r C2"} << QList<QStringList>{{"text:'si'"}};
        // When the condition fails nothing runs: no result set, no columns and no rows.
        QTest::newRow("if not exists, condition false")
            << "if not exists (select 1 from dbo.empresas where empresa = 3) select 'si' as r"
            << QStringList{} << QList<QStringList>{};
    }

    void plainStatements()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, columns);
        QFETCH(QList<QStringList>, rows);

        const Outcome outcome = query(statement);
        QVERIFY(outcome.ok);
        // A result set must be present exactly when columns are expected.
        QCOMPARE(outcome.hasResultSet, !columns.isEmpty());
        QCOMPARE(describe(outcome.columns), columns);
        QList<QStringList> actual;
        for (const Row &row : outcome.rows)
            actual.append(describe(row));
        QCOMPARE(actual, rows);
    }

    void getDateReadsTheClock()
    {
        // The clock is replaced so that GETDATE returns a fixed instant, and it is restored before
        // any check, because a failing QVERIFY returns early and would otherwise leave the fake
        // clock in place.
        Platform::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 40)); });
        const Outcome outcome =
            query(QStringLiteral("declare @h datetime = GETDATE() select @h as h, "
                                 "year(getdate()) as y, month(@h) as m, day(@h) as d"));
        Platform::setClock({});
        QVERIFY(outcome.ok);
        // A datetime variable comes back as text with milliseconds, while YEAR, MONTH and DAY give
        // qlonglong values.
        QCOMPARE(describe(outcome.rows.value(0)),
                 (QStringList{"text:'2024-03-05 10:20:30.040'", "qlonglong:2024", "qlonglong:3",
                              "qlonglong:5"}));
    }

    // The updater creates its version table each time it starts, then records
    // scripts in it; dates arrive as yyyymmdd texts.
    void versionTable()
    {
        // The guarded CREATE uses sysobjects, object_id, OBJECTPROPERTY and ON [Primary], and the
        // backend must accept all of them.
        const QString create = QStringLiteral(
            "if not exists (select * from dbo.sysobjects  where id = object_id(N'ActualizaDB') "
            "and OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE dbo.ActualizaDB (Script   "
            "VARCHAR(100), Fecha    DATETIME, Hora     VARCHAR(20), Longitud NUMERIC(10,0), "
            "CheckSum NUMERIC(15,0) ) ON [Primary]");
        // The second run finds the table already there and must skip the CREATE without an error.
        for (int i = 0; i < 2; ++i) {
            const Outcome created = m_backend.run(create, false);
            QVERIFY2(created.ok, qPrintable(errorText(created)));
        }
        // Numbers arrive as quoted texts and the date as yyyymmdd; the read below shows how each
        // was stored.
        QVERIFY(
            m_backend
                .run(QStringLiteral("insert into dbo.ActualizaDB "
                                    "(Script,Longitud,Fecha,Hora,CheckSum)Values('A.Sql','1234',"
                                    "'20240131','08:15:00','-1794634')"),
                     false)
                .ok);
        const Outcome read = query(QStringLiteral("select Script,Longitud,Fecha,Hora,CheckSum from "
                                                  "dbo.ActualizaDB  where script='A.Sql'"));
        QVERIFY(read.ok);
        // NUMERIC(10,0) and NUMERIC(15,0) both read back as N19 with qlonglong values, and
        // DATETIME as D8.
        QCOMPARE(describe(read.columns), (QStringList{"Script C100", "Longitud N19", "Fecha D8",
                                                      "Hora C20", "CheckSum N19"}));
        QCOMPARE(describe(read.rows.value(0)),
                 (QStringList{"text:'A.Sql'", "qlonglong:1234", "datetime:2024-01-31T00:00:00.000",
                              "text:'08:15:00'", "qlonglong:-1794634"}));
    }

    // Declared types of a table travel as they do from the server.
    void tableTypes()
    {
        // The table stays in the shared copy after this test.
        QVERIFY(m_backend
                    .run(QStringLiteral("create table dbo.tipos (c char(5), v varchar(5), b bit, d "
                                        "date, t datetime, n int, m money)"),
                         false)
                    .ok);
        QVERIFY(m_backend
                    .run(QStringLiteral("insert into dbo.tipos values ('ab', 'ab', 1, '20240131', "
                                        "'2024-01-31 23:59:58', NULL, 10.25)"),
                         false)
                    .ok);
        const Outcome read = query(QStringLiteral("select * from [dbo].[tipos]"));
        QVERIFY(read.ok);
        // char and varchar both report C5, but only char pads 'ab'; date and datetime are both D8,
        // int is N4 and money N8.
        QCOMPARE(describe(read.columns),
                 (QStringList{"c C5", "v C5", "b L1", "d D8", "t D8", "n N4", "m N8"}));
        QCOMPARE(describe(read.rows.value(0)),
                 (QStringList{"text:'ab   '", "text:'ab'", "bool:true", "date:2024-01-31",
                              "datetime:2024-01-31T23:59:58.000", "null", "double:10.25"}));
    }

    void companySelection()
    {
        // The helper counts the selection rows under key 555 in the shared table.
        const auto count = [this] {
            return query(QStringLiteral("select count(*) from dbo.tmpAccesoQuelvaro where llave = "
                                        "555"))
                .rows.value(0)
                .value(0)
                .toInt();
        };
        // Storing a selection returns no result set and reports one row affected.
        Outcome first = m_backend.run(QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas "
                                                     "  555,2"),
                                      false);
        QVERIFY(first.ok);
        QCOMPARE(first.hasResultSet, false);
        QCOMPARE(first.rowsAffected, qint64(1));
        // Two sessions with the same key share the selection: no error, no second row.
        Outcome again = m_backend.run(QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas "
                                                     "555,2"),
                                      false);
        QVERIFY(again.ok);
        QCOMPARE(again.rowsAffected, qint64(0));
        QCOMPARE(count(), 1);
        // The removal affects the one row, and the count then drops to zero, so later tests find
        // no selection under key 555.
        const Outcome removed =
            m_backend.run(QStringLiteral(" exec QuelvaroBorraEmpresasSeleccionadas   555"), false);
        QVERIFY(removed.ok);
        QCOMPARE(removed.rowsAffected, qint64(1));
        QCOMPARE(count(), 0);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("number");

        // Each row gives a failing statement with the description and native number the backend
        // must report for it.
        QTest::newRow("unknown procedure")
            << "exec NoExiste 1"
            << "Could not find stored procedure 'NoExiste'." << qint64(2812);
        QTest::newRow("unknown procedure with schema")
            << "exec dbo.NoExiste"
            << "Could not find stored procedure 'dbo.NoExiste'." << qint64(2812);
        QTest::newRow("another schema")
            << "exec otro.DemoPrueba_Eco 1"
            << "Could not find stored procedure 'otro.DemoPrueba_Eco'." << qint64(2812);
        // One positional argument more than the procedure declares.
        QTest::newRow("too many arguments")
            << "exec DemoPrueba_Eco 1,'a','20240101',1,2,'c',7"
            << "Procedure or function DemoPrueba_Eco has too many arguments specified."
            << qint64(8144);
        QTest::newRow("unknown parameter")
            << "exec DemoPrueba_Eco @nada = 1"
            << "@nada is not a parameter for procedure DemoPrueba_Eco." << qint64(8145);
        // Once a named argument appears, a positional one after it is rejected.
        QTest::newRow("positional after named")
            << "exec DemoPrueba_Eco @numero = 1, 'a'"
            << "Must pass parameter number 2 and subsequent parameters as '@name = value'. After "
               "the form '@name = value' has been used, all subsequent parameters must be passed "
               "in the form '@name = value'."
            << qint64(119);
        // The positional 1 already fills @numero, so naming it again is an error.
        QTest::newRow("parameter twice")
            << "exec DemoPrueba_Eco 1, @numero = 2"
            << "Parameter '@numero' was supplied multiple times." << qint64(8143);
        QTest::newRow("text for a number")
            << "exec DemoPrueba_Eco 'abc'"
            << "Conversion failed when converting the varchar value 'abc' to data type int."
            << qint64(245);
        // 3000000000 is above 2147483647, the largest 32-bit int.
        QTest::newRow("number out of range")
            << "exec DemoPrueba_Eco 3000000000"
            << "Arithmetic overflow error converting expression to data type int." << qint64(8115);
        QTest::newRow("text for a decimal")
            << "exec DemoPrueba_Eco 1, 'a', @importe = 'x'"
            << "Error converting data type varchar to numeric." << qint64(8114);
        // Month 13 makes the date impossible.
        QTest::newRow("impossible date")
            << "exec DemoPrueba_Eco 1, 'a', '20241341'"
            << "Conversion failed when converting date and/or time from character string."
            << qint64(241);
        // Only one statement is accepted per call, so the text after the semicolon is rejected.
        QTest::newRow("second statement") << "exec DemoPrueba_Eco 1; select 2"
                                          << "Incorrect syntax near 'select'." << qint64(102);
        QTest::newRow("unterminated literal")
            << "exec DemoPrueba_Eco 'a"
            << "Unclosed quotation mark after the character string 'a'." << qint64(105);
        // The message names the table without its schema.
        QTest::newRow("unknown table") << "select * from dbo.NoHay"
                                       << "Invalid object name 'NoHay'." << qint64(208);
        QTest::newRow("unknown column") << "select nada from empresas"
                                        << "Invalid column name 'nada'." << qint64(207);
        QTest::newRow("unknown qualified column")
            << "select a.nada from empresas as a"
            << "The multi-part identifier \"a.nada\" could not be bound." << qint64(4104);
        QTest::newRow("bad syntax") << "select from where"
                                    << "Incorrect syntax near 'from'." << qint64(102);
        QTest::newRow("undeclared variable")
            << "select @x"
            << "Must declare the scalar variable \"@x\"." << qint64(137);
        QTest::newRow("bad date in a variable")
            << "declare @f datetime = '2024-13-01' select @f"
            << "Conversion failed when converting date and/or time from character string."
            << qint64(241);
        QTest::newRow("bad date in MONTH")
            << "select month('31/01/2024')"
            << "Conversion failed when converting date and/or time from character string."
            << qint64(241);
        QTest::newRow("variable declared twice")
            << "declare @a int = 1, @a int = 2 select @a"
            << "The variable name '@a' has already been declared. Variable names must be unique "
               "within a query batch or stored procedure."
            << qint64(134);
        QTest::newRow("unknown function")
            << "select isdate('x')"
            << "'isdate' is not a recognized built-in function name." << qint64(195);
    }

    void errors()
    {
        QFETCH(QString, statement);
        QFETCH(QString, description);
        QFETCH(qint64, number);

        // A failure gives exactly one error and no rows.
        const Outcome outcome = m_backend.run(statement, true);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.errors.size(), 1);
        QCOMPARE(outcome.errors.first().description, description);
        QCOMPARE(outcome.errors.first().nativeNumber, number);
        QCOMPARE(outcome.rows.size(), 0);
    }

    // The executive summary's training, HR and access figures of a month are
    // those of the records, counted here on their own (key 1234: companies 1
    // and 3). No course was taken after April 2024, so May has nobody enrolled.
    void executiveSummaryCountsTheRecords_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("January 2022") << 2022 << 1;
        QTest::newRow("December 2023") << 2023 << 12;
        QTest::newRow("April 2024") << 2024 << 4;
        QTest::newRow("May 2024") << 2024 << 5;
    }
    void executiveSummaryCountsTheRecords()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        // For February 2024 the range runs from 2024-02-01 to 2024-02-29, the day before the first
        // of the next month.
        const QDate first(year, month, 1);
        const QString from = first.toString(Qt::ISODate);
        const QString to = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
        // number puts the quoted dates in place of :desde and :hasta and reads the first value of
        // the first row.
        const auto number = [this, &from, &to](QString sql) {
            sql.replace(QLatin1String(":desde"), QLatin1Char('\'') + from + QLatin1Char('\''))
                .replace(QLatin1String(":hasta"), QLatin1Char('\'') + to + QLatin1Char('\''));
            return query(sql).rows.value(0).value(0).toLongLong();
        };
        // call runs the procedure for the year, the month and key 1234, then scales each value of
        // its first row by 100 and rounds it, so counts compare as whole hundreds and money as
        // cents.
        const auto call = [this, year, month](const char *procedure) {
            const Outcome o = query(QStringLiteral("exec %1 %2, %3, 1234")
                                        .arg(QLatin1String(procedure))
                                        .arg(year)
                                        .arg(month));
            QList<qlonglong> row;
            for (const QVariant &v : o.rows.value(0))
                row.append(qRound64(v.toDouble() * 100));
            return row;
        };

        // The courses given in the month to companies 1 and 3, joined with the course catalog for
        // their hours and cost.
        const QString taken = QStringLiteral(
            "from rh_cursos as t join capacitacion_cursos as k using (empresa, "
            "curso) where t.empresa in (1, 3) and t.fecha between :desde and :hasta");
        const QList<qlonglong> training = call("getInformeEjecutivoCapa");
        // Counts are multiplied by 100 to match call's scaling, while the cost is already held in
        // cents; it sums distinct course sessions, so a session with several attendees is paid
        // once.
        const QList<qlonglong> expectedTraining = {
            100 * year,
            100 * month,
            100 * number("select count(*) from capacitacion_instituciones where empresa in (1, "
                         "3) and fecha_registro <= :hasta"),
            100 * number("select count(*) from capacitacion_instructores where empresa in (1, 3) "
                         "and fecha_registro <= :hasta"),
            100 * number("select count(*) from capacitacion_cursos where empresa in (1, 3) and "
                         "fecha_registro <= :hasta"),
            100 * number("select count(distinct t.empresa || t.curso) " + taken),
            100 * number("select count(*) " + taken),
            100 * number("select count(*) " + taken),
            100 * number("select coalesce(sum(k.horas), 0) " + taken),
            number("select coalesce(sum(costo_cent), 0) from (select distinct t.empresa, "
                   "t.curso, t.fecha, k.costo_cent " +
                   taken + ")")};
        QCOMPARE(training, expectedTraining);
        // The count at index 6 is zero only for May 2024, the month after the last course.
        QCOMPARE(training.at(6) == 0, year == 2024 && month == 5);
        QVERIFY(training.at(4) > 0);

        // Items handed over in the month: the returned ones have fecha_devolucion and the
        // outstanding ones lack it.
        const QString lent = QStringLiteral("from rh_resguardos where empresa in (1, 3) and "
                                            "fecha_entrega between :desde and :hasta");
        const QList<qlonglong> hr = call("getInformeEjecutivoRH");
        // The expected order is month, requests, interviews and exams, then the count and amount
        // of all loans, of the returned ones and of the outstanding ones, and the year last.
        const QList<qlonglong> expectedHr = {
            100 * month,
            100 * number("select count(*) from rh_solicitudes where empresa in (1, 3) and fecha "
                         "between :desde and :hasta"),
            100 * number("select count(*) from rh_solicitudes where empresa in (1, 3) and "
                         "fecha_entrevista between :desde and :hasta"),
            100 * number("select count(*) from rh_solicitudes where empresa in (1, 3) and "
                         "fecha_examen between :desde and :hasta"),
            100 * number("select count(*) " + lent),
            number("select coalesce(sum(importe_cent), 0) " + lent),
            100 * number("select count(*) " + lent + " and fecha_devolucion is not null"),
            number("select coalesce(sum(importe_cent), 0) " + lent +
                   " and fecha_devolucion is not null"),
            100 * number("select count(*) " + lent + " and fecha_devolucion is null"),
            number("select coalesce(sum(importe_cent), 0) " + lent +
                   " and fecha_devolucion is null"),
            100 * year};
        QCOMPARE(hr, expectedHr);
        QVERIFY(hr.at(1) > 0);

        const Outcome accesses = query(
            QStringLiteral("exec getInformeEjecutivoAccesos %1, %2, 1234").arg(year).arg(month));
        QStringList listed;
        // Each access row is written as company, system, count and month, read from columns 1, 5,
        // 3 and 4.
        for (const Row &row : accesses.rows)
            listed.append(QStringLiteral("%1 %2 %3 %4")
                              .arg(row.at(1).toInt())
                              .arg(row.at(5).toString())
                              .arg(row.at(3).toInt())
                              .arg(row.at(4).toInt()));
        // The expected list is grouped and ordered the same way; the upper bound is the first day
        // of the next month, taken as exclusive, so accesses at any time on the last day still
        // count.
        const Outcome counted = query(
            QStringLiteral("select empresa || ' ' || sistema || ' ' || count(*) || ' %1' from "
                           "accesos_sistemas where empresa in (1, 3) and fecha >= '%2' and "
                           "fecha < '%3' group by empresa, sistema order by empresa, sistema")
                .arg(month)
                .arg(from, first.addMonths(1).toString(Qt::ISODate)));
        QStringList expectedAccesses;
        for (const Row &row : counted.rows)
            expectedAccesses.append(row.value(0).toString());
        QCOMPARE(listed, expectedAccesses);
        // Companies 1 and 3 each have four systems, which gives eight rows.
        QCOMPARE(listed.size(), 8); // four systems in each company
    }

    // The IMSS excess is taken on the SDI up to its ceiling of 25 UMA (2,714.25 a
    // day in 2024), whatever SDI the settlement holds: company 1, employee 1002,
    // February 2024, with the settlement's SDI set to each value in turn.
    void imssExcessCeiling_data()
    {
        QTest::addColumn<qint64>("stored"); // centavos
        QTest::addColumn<qint64>("sdi");    // the SDI the excess is taken on; 0: no excess
        // 32,571 cents is exactly 3 × 10,857, so the excess would be zero and no row is expected.
        QTest::newRow("below three UMA") << qint64(32571) << qint64(0);
        QTest::newRow("above three UMA") << qint64(100000) << qint64(100000);
        QTest::newRow("at the ceiling") << qint64(271425) << qint64(271425);
        QTest::newRow("above the ceiling") << qint64(500000) << qint64(271425);
    }
    void imssExcessCeiling()
    {
        QFETCH(qint64, stored);
        QFETCH(qint64, sdi);
        const QString month =
            QStringLiteral("empresa = 1 AND codigo = 1002 AND ayo = 2024 AND mes = 2");
        // The stored SDI in the shared copy is overwritten for each row before the procedure runs.
        QVERIFY(
            m_backend
                .run(
                    QStringLiteral("UPDATE liquidacion_imss SET sdi_cent = %1 WHERE ").arg(stored) +
                        month,
                    false)
                .ok);
        const Outcome days =
            query(QStringLiteral("SELECT dias_cotizados FROM liquidacion_imss WHERE ") + month);
        QCOMPARE(days.rows.size(), 1);
        // The contributed days are read from the data, so the expected base does not rely on the
        // length of the month.
        const qint64 contributed = days.rows.first().first().toLongLong();
        QVERIFY(contributed > 0);

        const Outcome outcome =
            query(QStringLiteral("exec CalcularExcedentesImss 1234, '20240201', '20240229'"));
        QVERIFY(outcome.ok);
        QStringList names;
        for (const ColumnInfo &c : outcome.columns)
            names.append(c.name);
        // Columns are looked up by name, so their order in the result does not matter.
        const auto cents = [&names](const Row &row, const char *name) {
            return qRound64(row.at(names.indexOf(QLatin1String(name))).toDouble() * 100);
        };
        const Row *found = nullptr;
        for (const Row &row : outcome.rows) {
            if (row.at(names.indexOf("empresa")).toInt() == 1 &&
                row.at(names.indexOf("codigo")).toInt() == 1002)
                found = &row;
        }
        // The employee must appear exactly when an excess is expected.
        QCOMPARE(found != nullptr, sdi > 0);
        if (!found)
            return;
        // For a stored SDI of 500,000 the SDI is held at 271,425, and the excess is 271,425 −
        // 32,571 = 238,854 cents a day; the base multiplies this by the contributed days, and the
        // two quotas take 1.1% and 0.4% of it, rounded to cents.
        const qint64 excess = sdi - 3 * 10857;
        QCOMPARE(cents(*found, "sdi"), sdi);
        QCOMPARE(cents(*found, "excedente"), excess);
        QCOMPARE(cents(*found, "base_excedente"), excess * contributed);
        QCOMPARE(cents(*found, "cuota_patronal"), qRound64(excess * contributed * 0.011));
        QCOMPARE(cents(*found, "cuota_obrera"), qRound64(excess * contributed * 0.004));
    }

    // Every procedure's header names and types its result columns as they come out.
    void headersMatchResults_data()
    {
        QTest::addColumn<QString>("folder"); // empty: the procedures the program carries
        QTest::newRow("the program's") << QString();
        QTest::newRow("the tests'") << DemoFixture::testProcedures();
    }
    void headersMatchResults()
    {
        QFETCH(QString, folder);
        // An empty folder selects the embedded catalog; either catalog must parse without errors
        // and hold at least two procedures.
        const DemoProcedureCatalog catalog = folder.isEmpty()
                                                 ? DemoProcedureCatalog::embedded()
                                                 : DemoProcedureCatalog::fromDirectory(folder);
        QCOMPARE(catalog.errors(), QStringList());
        QVERIFY(catalog.procedures().size() >= 2);
        for (const DemoProcedure *procedure : catalog.procedures()) {
            // Procedures that declare no columns are skipped; the rest are called without
            // arguments, so their header defaults must be enough to run them.
            if (procedure->columns.isEmpty())
                continue;
            const Outcome outcome = query(QStringLiteral("exec ") + procedure->name);
            QVERIFY2(outcome.ok, qPrintable(procedure->name));
            QStringList declared;
            for (const DemoColumn &c : procedure->columns)
                declared.append(
                    QStringLiteral("%1 %2%3").arg(c.name, c.type.letter).arg(c.type.length));
            QCOMPARE(describe(outcome.columns), declared);
        }
    }

    // SQLite reads a statement's text only up to a NUL character; the backend
    // refuses such text whole instead of running part of it (or none, forever).
    void nulCharacters_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("description");

        // Each statement carries a NUL; it must fail with number 102, and the count at the end
        // shows that none of its inserts ran.
        const QChar nul(0);
        QTest::newRow("after a statement")
            << QStringLiteral("insert into tmpAccesoQuelvaro values (9001, 1)") + nul
            << "Incorrect syntax near ')'.";
        QTest::newRow("between two statements")
            << QStringLiteral("insert into tmpAccesoQuelvaro values (9001, 1);") + nul +
                   QStringLiteral("insert into tmpAccesoQuelvaro values (9002, 1)")
            << "Incorrect syntax near ';'.";
        QTest::newRow("alone") << QString(nul) << "Incorrect syntax near ''.";
        QTest::newRow("inside a literal")
            << QStringLiteral("insert into tmpAccesoQuelvaro values (9001, '") + nul +
                   QStringLiteral("')")
            << "Incorrect syntax near '''.";
        QTest::newRow("in a procedure's arguments")
            << QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 9001,1") + nul
            << "Incorrect syntax near '1'.";
        QTest::newRow("in a condition")
            << QStringLiteral("if not exists (select 1") + nul +
                   QStringLiteral(") insert into tmpAccesoQuelvaro values (9001, 1)")
            << "Incorrect syntax near '1'.";
    }
    void nulCharacters()
    {
        QFETCH(QString, statement);
        QFETCH(QString, description);
        const Outcome outcome = m_backend.run(statement, false);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.errors.value(0).description, description);
        QCOMPARE(outcome.errors.value(0).nativeNumber, qint64(102));
        const Outcome rows = m_backend.run(
            QStringLiteral("select count(*) from tmpAccesoQuelvaro where llave > 9000"), true);
        QCOMPARE(rows.rows.value(0).value(0).toInt(), 0);
    }

    // Every text of up to three characters from those the scanners treat
    // apart, after each kind of beginning, gets an answer: none hangs.
    void anyTextGetsAnAnswer()
    {
        // Seventeen characters plus NUL make eighteen, so there are 1 + 18 + 324 + 5,832 = 6,175
        // texts for each of the seven beginnings, 43,225 runs in all.
        const QString alphabet = QStringLiteral(" '[]();-/*N@=,.a1") + QChar(0);
        const QStringList beginnings = {
            "",
            "select ",
            "exec DemoPrueba_Eco ",
            "declare @a int = ",
            "if exists (",
            "exec [dbo].",
            "select * from dbo.",
        };
        QStringList texts{QString()};
        // Each round extends only the texts of the previous length, so every string of length 0 to
        // 3 appears exactly once.
        for (int length = 1; length <= 3; ++length) {
            QStringList longer;
            for (const QString &text : std::as_const(texts)) {
                if (text.size() == length - 1) {
                    for (const QChar c : alphabet)
                        longer.append(text + c);
                }
            }
            texts += longer;
        }
        int answered = 0;
        for (const QString &beginning : beginnings) {
            for (const QString &text : std::as_const(texts)) {
                const Outcome outcome = m_backend.run(beginning + text, true);
                // An answer is either success or at least one error; the final count confirms that
                // every run returned.
                QVERIFY(outcome.ok || !outcome.errors.isEmpty());
                ++answered;
            }
        }
        QCOMPARE(answered, int(beginnings.size() * texts.size()));
    }

    // The procedures written for the tests are not the program's: its catalog
    // and the databases it generates lack them; a test's copy carries them.
    void testProceduresStayInTheTests()
    {
        const DemoProcedureCatalog tests =
            DemoProcedureCatalog::fromDirectory(DemoFixture::testProcedures());
        QCOMPARE(tests.errors(), QStringList());
        QStringList names;
        for (const DemoProcedure *procedure : tests.procedures())
            names.append(procedure->name);
        // The tests' folder holds exactly these two procedures.
        QCOMPARE(names, (QStringList{"DemoPrueba_Eco", "DemoPrueba_Ingresos"}));

        // The database as the program generates it, before a test adds anything.
        QTemporaryDir dir;
        const QString generated = dir.filePath(QStringLiteral("quelvaro-demo.db"));
        // The copy of the master is given owner read and write permissions before the backend
        // opens it.
        QVERIFY(QFile::copy(DemoFixture::master(), generated));
        QFile::setPermissions(generated, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        DemoBackend program(generated);
        QVERIFY(program.open(nullptr));
        for (const QString &name : std::as_const(names)) {
            QVERIFY(!DemoProcedureCatalog::embedded().find(name));
            // The generated database does not know the test procedures, while the fixture's copy,
            // reached through query, runs them.
            const Outcome outcome = program.run(QStringLiteral("exec ") + name + " 1", true);
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.errors.value(0).description,
                     QStringLiteral("Could not find stored procedure '%1'.").arg(name));
            QVERIFY(query(QStringLiteral("exec ") + name + " 1, '20240101'").ok);
        }
        // The generated database has no demo_procedimientos table, which is where the stored
        // procedures are kept.
        const Outcome tables =
            program.run(QStringLiteral("select count(*) from sqlite_master where name = "
                                       "'demo_procedimientos'"),
                        true);
        QCOMPARE(tables.rows.value(0).value(0).toInt(), 0);
    }

    // A procedure the database stores never takes the name of one of the program's.
    void storedProcedureCannotReplaceTheProgramsOwn()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("otra.sql")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The stored file defines a procedure whose lower-case name matches one of the program's
        // own.
        file.write("-- PROCEDURE quelvarogetoperationyears\n-- COLUMN x int\nSELECT 1 AS x;\n");
        file.close();
        // An empty string means the files were stored without error.
        QCOMPARE(DemoProcedureCatalog::storeInDatabase(m_backend.database(), dir.path()),
                 QString());
        const DemoProcedureCatalog catalog =
            DemoProcedureCatalog::forDatabase(m_backend.database());
        // The catalog reports the clash and keeps the program's definition from its own file.
        QCOMPARE(catalog.errors(),
                 QStringList{"otra.sql: quelvarogetoperationyears is defined twice"});
        QCOMPARE(catalog.find(QStringLiteral("QuelvaroGetOperationYears"))->fileName,
                 QStringLiteral("QuelvaroGetOperationYears.sql"));
        QVERIFY(catalog.find(QStringLiteral("DemoPrueba_Eco")));
        // The stored row is removed so that later catalogs read from this database are free of the
        // clash.
        QVERIFY(m_backend
                    .run(QStringLiteral("delete from demo_procedimientos where archivo = "
                                        "'otra.sql'"),
                         false)
                    .ok);
    }

    void closedConnection()
    {
        // The in-memory backend is never opened, so run reports "Connection closed" instead of
        // running the call.
        DemoBackend closed(DemoBackend::inMemory());
        QVERIFY(!closed.isOpen());
        const Outcome outcome = closed.run(QStringLiteral("exec QuelvaroGetOperationYears"), true);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.errors.value(0).description, QStringLiteral("Connection closed"));
    }
};

QTEST_APPLESS_MAIN(TestDemoBackend)
#include "tst_demo_backend.moc"

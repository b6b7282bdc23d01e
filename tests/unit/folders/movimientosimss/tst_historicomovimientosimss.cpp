// The IMSS movement history's actions on the demo database (movements from
// 2005 to July 2024 in three companies): the lists' items, the arguments the
// controls give, the exact statements of the list and of the report, the
// report's variables and template, the days of absence each employee's once,
// no movements, and a query the database refuses.

#include "support/TestSession.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "folders/movimientosimss/HistoricoMovimientosIMSS.h"
#include "output/report/ReportPresenter.h"

#include <QFileInfo>
#include <QTest>

#include <functional>

// Registers the parameters struct with Qt's meta-type system so the data functions can put it in a
// column and the tests can take it back with QFETCH.
Q_DECLARE_METATYPE(ParametrosHistoricoMovimientosIMSS)

namespace {

namespace H = HistoricoMovimientosIMSS;
using P = ParametrosHistoricoMovimientosIMSS;

// Starts every row from the first quarter of 2024 (1 January to 31 March) and then applies the
// row's change, so a row states only what differs. With an empty change the dates reach the list
// as '20240101','20240331'.
P con(const std::function<void(P &)> &change)
{
    P p;
    p.de = QDate(2024, 1, 1);
    p.a = QDate(2024, 3, 31);
    change(p);
    return p;
}

// Joins the four arguments in a fixed order (movement, salary-change flag, payroll type,
// employees) so that a whole row is checked by one string comparison. For example, the parameters
// as they start give "1,0,0,1".
QString describe(const H::Argumentos &a)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(a.movimiento)
        .arg(a.soloCambiosSueldo)
        .arg(a.tipoNomina)
        .arg(a.empleados);
}

// Builds the exact statement the session records for both the list and the report: the procedure,
// then the dates and four arguments, then the session key last. For example, args
// "'20240101','20240331',1,0,0,1" with key 4491 ends in "...,1,0,0,1,4491".
QString movs(const QString &args, int key)
{
    return QStringLiteral("exec Obten_QuelvaroHistoricoMovimientos %1,%2").arg(args).arg(key);
}

// Reduces each recorded message to "title|text" and drops its kind, so a data row can give its
// expected messages as plain strings. A recorder with no entries gives an empty list.
QStringList messages(const MessageRecorder &recorder)
{
    QStringList list;
    for (const MessageRecorder::Entry &e : recorder.entries())
        list.append(e.title + QLatin1Char('|') + e.text);
    return list;
}

} // namespace

// One database session is shared by every test function. QtTest runs the slots in declaration
// order, which is why fallo, the function that drops the movements table, comes last.
class TestHistoricoMovimientosIMSS : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        // Both report templates must be in place before any test runs, because imprime chooses
        // between them.
        m_session->installTemplates({"HistoricoMovsF.fr3", "HistoricoMovsFD.fr3"});
        QVERIFY(m_session->connected());
    }
    // Destroying the session after the last test releases the connection that initTestCase opened.
    void cleanupTestCase() { m_session.reset(); }

    void items()
    {
        // The labels are compared exactly, including the spaces that pad the movement codes, so
        // any change to their spacing fails here.
        QCOMPARE(H::itemsMovimientos(),
                 QStringList({"TODOS", "A    - Altas", "B    - Bajas",
                              "MS - Modificaciones de Salario", "RI  - Reingresos"}));
        QCOMPARE(H::itemsEmpleados(), QStringList({"TODOS", "SINDICALIZADOS", "CONFIANZA"}));
    }

    // The payroll types of the chosen companies, as the database gives them.
    void tiposNomina_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("first");
        QTest::newRow("company 3")
            << QList<int>{3} << QStringList{"04 Quincenal", "05 Mensual", "06 Especial"} << 4;
        QTest::newRow("a company without periods")
            << QList<int>{99} << QStringList{"00 No hay informacion"} << 0;
    }
    void tiposNomina()
    {
        QFETCH(QList<int>, companies);
        QFETCH(QStringList, items);
        QFETCH(int, first);
        // The key chosen here is the argument the payroll-type procedure receives, as the recorded
        // statement below shows. Company 99 has no periods and so yields the single placeholder
        // item.
        QVERIFY(m_session->choose(4490, companies));
        const QStringList got = H::itemsTiposNomina();
        QCOMPARE(got, items);
        // The number is read from the label's leading digits: "04 Quincenal" gives 4 and "00 No
        // hay informacion" gives 0.
        QCOMPARE(H::numeroTipoNomina(got.first()), first);
        // takeStatements drains what was sent, so this proves the items cost exactly one statement
        // and leaves nothing behind for the next test.
        QCOMPARE(m_session->takeStatements(),
                 QStringList{"exec dbo.Obten_QuelvaroTiposNomina 4490"});
    }

    // Each control maps to its argument; the flag counts only while its box
    // can be shown (the salary modifications), whatever the struct says.
    void argumentos_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the controls as they start") << P() << "1,0,0,1";
        QTest::newRow("hires") << con([](P &p) { p.movimiento = P::Movimiento::Altas; })
                               << "2,0,0,1";
        QTest::newRow("terminations")
            << con([](P &p) { p.movimiento = P::Movimiento::Bajas; }) << "3,0,0,1";
        QTest::newRow("salary modifications")
            << con([](P &p) { p.movimiento = P::Movimiento::ModificacionesSalario; }) << "4,0,0,1";
        QTest::newRow("salary modifications, only salary changes") << con([](P &p) {
            p.movimiento = P::Movimiento::ModificacionesSalario;
            p.soloCambiosSueldo = true;
        }) << "4,1,0,1";
        // The flag is tied to the movement, not to the struct field. Re-entries (5) and all (1)
        // send 0 even though the box is ticked; only movement 4 passes it through.
        QTest::newRow("re-entries with a stale tick: the flag is 0") << con([](P &p) {
            p.movimiento = P::Movimiento::Reingresos;
            p.soloCambiosSueldo = true;
        }) << "5,0,0,1";
        QTest::newRow("all with a stale tick: the flag is 0")
            << con([](P &p) { p.soloCambiosSueldo = true; }) << "1,0,0,1";
        QTest::newRow("fortnightly") << con([](P &p) { p.tipoNomina = 4; }) << "1,0,4,1";
        QTest::newRow("unionised")
            << con([](P &p) { p.empleados = P::Empleados::Sindicalizados; }) << "1,0,0,2";
        QTest::newRow("trusted staff")
            << con([](P &p) { p.empleados = P::Empleados::Confianza; }) << "1,0,0,3";
    }
    void argumentos()
    {
        QFETCH(P, p);
        QFETCH(QString, expected);
        QCOMPARE(describe(H::argumentos(p)), expected);
    }

    // The header trimmed (REG_PAT), the detail, the two dates, then the filters.
    void variables_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("filtros");
        // With every filter at "all", the Filtros variable is an empty quoted string.
        QTest::newRow("every filter at all") << con([](P &p) {
            p.de = QDate(2015, 3, 5);
            p.a = QDate(2015, 3, 31);
        }) << "";
        QTest::newRow("only salary changes of weekly trusted staff")
            << con([](P &p) {
                   p.de = QDate(2015, 3, 5);
                   p.a = QDate(2015, 3, 31);
                   p.movimiento = P::Movimiento::ModificacionesSalario;
                   p.soloCambiosSueldo = true;
                   p.tipoNomina = 1;
                   p.empleados = P::Empleados::Confianza;
               })
            << "Movimiento: Modificaciones de salario (solo cambios de sueldo)   "
               "Tipo de nómina: 01 Semanal   Empleados: Confianza";
        // Payroll type 9 has no name, so only its two-digit number appears. The ticked
        // salary-change box is ignored for hires and adds nothing to the filter text.
        QTest::newRow("hires, a type without a name") << con([](P &p) {
            p.de = QDate(2015, 3, 5);
            p.a = QDate(2015, 3, 31);
            p.movimiento = P::Movimiento::Altas;
            p.soloCambiosSueldo = true;
            p.tipoNomina = 9;
        }) << "Movimiento: Altas   Tipo de nómina: 09";
    }
    void variables()
    {
        QFETCH(P, p);
        QFETCH(QString, filtros);
        // The blanks around the values test the trimming, and the quote tests the doubling. The
        // header is cleared before the comparison below, so a failing QCOMPARE cannot leave it set
        // for later tests.
        appData().oEncabezadoNombre = QStringLiteral("  D'Angelo Hermanos ");
        appData().oEncabezadoRFC = QStringLiteral("DAH0702158N4 ");
        appData().oEncabezadoRP = QStringLiteral(" Y5412345109");
        const ReportVariables vars = H::variables(p);
        appData().oEncabezadoNombre.reset();
        appData().oEncabezadoRFC.reset();
        appData().oEncabezadoRP.reset();
        QStringList got;
        for (const ReportVariable &v : vars)
            got.append(v.category + QLatin1Char('|') + v.name + QLatin1Char('|') + v.value);
        // Each value is wrapped in single quotes with any inner quote doubled, and the dates use
        // dd/MM/yyyy. The registration is reported under the name REG_PAT.Empresa.
        QCOMPARE(got, (QStringList{
                          "ZUNT|Nombre.Empresa|'D''Angelo Hermanos'",
                          "ZUNT|RFC.Empresa|'DAH0702158N4'",
                          "ZUNT|REG_PAT.Empresa|'Y5412345109'",
                          "ZUNT|DETALL.Reporte|'Del: 05/03/2015 AL: 31/03/2015'",
                          "ZUNT|Inicio|'05/03/2015'",
                          "ZUNT|Cierre|'31/03/2015'",
                          "REPORTE|Filtros|'" + filtros + "'",
                      }));
    }

    // The summary's days of absence and sick leave: each employee's once,
    // whether the server repeats them on each of her movements or gives them on
    // one, and wherever her rows stand (they come by date).
    void diasAusentismo_data()
    {
        // Each string is "company,code,absences,leave". An empty field becomes a null value, and a
        // leading quote marks a text value such as '0.5.
        QTest::addColumn<QStringList>("filas"); // company, code, absences, leave
        QTest::addColumn<QString>("faltas");
        QTest::addColumn<QString>("incapacidades");
        // Employee (1,10) contributes 2 and 8 once, even though her row appears twice; (1,11) adds
        // 1 and 0. The result is 3 absences and 8 days of leave.
        QTest::newRow("repeated on each movement, apart")
            << QStringList{"1,10,2,8", "1,11,1,0", "1,10,2,8"} << "3"
            << "8";
        // Employee (1,10) has one row with 0,0 and another with 2,8. The expected totals of 3 and
        // 8 count her 2 and 8 once.
        QTest::newRow("on one movement only")
            << QStringList{"1,10,0,0", "1,11,1,0", "1,10,2,8"} << "3"
            << "8";
        // Code 10 in company 1 and code 10 in company 2 are two different employees, so absences
        // are 2+3=5 and leave is 0+1=1.
        QTest::newRow("one code in two companies")
            << QStringList{"1,10,2,0", "2,10,3,1", "2,10,3,1"} << "5"
            << "1";
        // Employee (1,10) counts 0.5 and 1.5 once, and (3,12) adds 1 and 0, giving 1.5 and 1.5.
        // Half days survive as decimals in the text result.
        QTest::newRow("half days, as text")
            << QStringList{"1,10,'0.5,'1.5", "1,10,'0.5,'1.5", "3,12,1,0"} << "1.5"
            << "1.5";
        // Null cells count as nothing, and an employee with no days still yields "0" for both
        // figures.
        QTest::newRow("no days") << QStringList{"1,10,,", "1,10,,"} << "0"
                                 << "0";
        QTest::newRow("no rows") << QStringList() << "0"
                                 << "0";
    }
    void diasAusentismo()
    {
        QFETCH(QStringList, filas);
        QFETCH(QString, faltas);
        QFETCH(QString, incapacidades);
        // The column names are given in a different order from the fields of each string (code
        // before company), so the function has to find each column by its name rather than by its
        // position.
        const QStringList columnas{"fecha", "codigo", "empresa", "faltas", "incapacidades"};
        RowSet rows;
        for (const QString &fila : filas) {
            const QStringList f = fila.split(QLatin1Char(','));
            // Empty text becomes a null QVariant, text with a leading quote becomes the string
            // after the quote, and anything else becomes an int.
            const auto valor = [](const QString &text) {
                if (text.isEmpty())
                    return QVariant();
                return text.startsWith(QLatin1Char('\'')) ? QVariant(text.mid(1))
                                                          : QVariant(text.toInt());
            };
            // Every row has the same date, so the rows reach the function in the order listed
            // above. The row's code is the string's second field and its company is the first.
            rows.append(Row{QVariant(QDate(2024, 3, 1)), valor(f.at(1)), valor(f.at(0)),
                            valor(f.at(2)), valor(f.at(3))});
        }
        const H::DiasAusentismo dias = H::diasAusentismo(columnas, rows);
        QCOMPARE(dias.faltas, faltas);
        QCOMPARE(dias.incapacidades, incapacidades);
        QStringList vars;
        for (const ReportVariable &v : H::variablesAusentismos(dias))
            vars.append(v.category + QLatin1Char('|') + v.name + QLatin1Char('|') + v.value);
        // Unlike the header variables, the figures travel unquoted under the REPORTE category.
        QCOMPARE(vars, (QStringList{"REPORTE|Faltas|" + faltas,
                                    "REPORTE|Incapacidades|" + incapacidades}));
    }
    // Rows without the columns give no figures, and no variables.
    void diasAusentismoSinColumnas()
    {
        // Without the "faltas" and "incapacidades" columns, the result must equal a
        // default-constructed value, and no variables come from it.
        const RowSet rows{Row{QVariant(1), QVariant(10), QVariant(2)}};
        const H::DiasAusentismo dias =
            H::diasAusentismo(QStringList{"empresa", "codigo", "dias"}, rows);
        QCOMPARE(dias, H::DiasAusentismo());
        QCOMPARE(H::variablesAusentismos(dias).size(), 0);
    }

    // The list: one statement (the result kind is not part of it), and the rows the procedure
    // gives, as many as stored.
    void listado_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("stored");
        // args are the dates as yyyyMMdd followed by the four arguments. stored is the WHERE
        // condition that counts the same movements directly in the tables.
        QTest::newRow("everything of the first quarter")
            << con([](P &) {}) << "'20240101','20240331',1,0,0,1"
            << "m.fecha BETWEEN '2024-01-01' AND '2024-03-31'";
        // Salary changes only (4,1) for payroll type 1 and trusted staff (3) translate to the
        // movement 'MS', cambia_sueldo = 1 and sindicalizado = 0 in the direct count.
        QTest::newRow("only the salary changes of weekly trusted staff")
            << con([](P &p) {
                   p.movimiento = P::Movimiento::ModificacionesSalario;
                   p.soloCambiosSueldo = true;
                   p.tipoNomina = 1;
                   p.empleados = P::Empleados::Confianza;
               })
            << "'20240101','20240331',4,1,1,3"
            << "m.fecha BETWEEN '2024-01-01' AND '2024-03-31' AND m.movimiento = 'MS' "
               "AND m.cambia_sueldo = 1 AND e.tipo_nomina = 1 AND e.sindicalizado = 0";
        QTest::newRow("terminations, unionised")
            << con([](P &p) {
                   p.movimiento = P::Movimiento::Bajas;
                   p.empleados = P::Empleados::Sindicalizados;
                   p.de = QDate(2023, 1, 1);
                   p.a = QDate(2023, 12, 31);
               })
            << "'20230101','20231231',3,0,0,2"
            << "m.fecha BETWEEN '2023-01-01' AND '2023-12-31' AND m.movimiento = 'B' "
               "AND e.sindicalizado = 1";
        // Swapping the dates sends them reversed, as '20240331','20240101'. The condition "0"
        // matches no row, so the list must come back empty without failing.
        QTest::newRow("a range backwards: nothing")
            << con([](P &p) { std::swap(p.de, p.a); }) << "'20240331','20240101',1,0,0,1"
            << "0";
    }
    void listado()
    {
        QFETCH(P, p);
        QFETCH(QString, args);
        QFETCH(QString, stored);
        // Any message shown while the list is built would be recorded here; the test expects none.
        ScopedMessageRecorder recorder;
        // A key of its own keeps this test's chosen companies apart from those of other tests.
        QVERIFY(m_session->choose(4491, {1, 2, 3}));

        const Gateway::Rows rows = H::listado(p);

        QVERIFY(!rows.failed());
        QCOMPARE(m_session->takeStatements(), QStringList{movs(args, 4491)});
        QCOMPARE(recorder.count(), 0);
        // The expected row count is computed from the stored tables with the condition of the data
        // row, independently of the procedure.
        const qlonglong expected =
            m_session
                ->storedValue(QStringLiteral("SELECT count(*) FROM movimientos_imss AS m "
                                             "JOIN empleados AS e ON e.empresa = m.empresa AND "
                                             "e.codigo = m.codigo WHERE ") +
                              stored)
                .toLongLong();
        QCOMPARE(qlonglong(rows.size()), expected);
        // Each row the procedure returns has 14 columns; the check is skipped when there are no
        // rows.
        if (!rows.isEmpty())
            QCOMPARE(rows.first().size(), 14);
    }

    // The report: the same statement, the template by "Incluir Detalle de
    // Ausentismos", the no-data message when there is nothing.
    void imprime_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QStringList>("mensajes");
        // Payroll type 1 shows up as the fifth argument. Without the absences box, the plain
        // template is used.
        QTest::newRow("without the absences")
            << con([](P &p) { p.tipoNomina = 1; }) << "'20240101','20240331',1,0,1,1"
            << "HistoricoMovsF.fr3" << QStringList();
        // Ticking the absences box changes only the template, not the arguments: the statement is
        // the same as with the controls as they start.
        QTest::newRow("with the absences")
            << con([](P &p) { p.detalleAusentismos = true; }) << "'20240101','20240331',1,0,0,1"
            << "HistoricoMovsFD.fr3" << QStringList();
        // January 2000 is before the first stored movement, so no template is named and the
        // no-data message is expected instead.
        QTest::newRow("no movements") << con([](P &p) {
            p.de = QDate(2000, 1, 1);
            p.a = QDate(2000, 1, 31);
        }) << "'20000101','20000131',1,0,0,1"
                                      << ""
                                      << QStringList{"Atención!!!|El reporte no puede ser "
                                                     "generado, no se encontro información."};
    }
    void imprime()
    {
        QFETCH(P, p);
        QFETCH(QString, args);
        QFETCH(QString, plantilla);
        QFETCH(QStringList, mensajes);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(m_session->choose(4492, {1, 2, 3}));

        // imprime returns true exactly when a template is expected, that is, when a preview was
        // produced.
        QCOMPARE(H::imprime(p), !plantilla.isEmpty());

        QCOMPARE(m_session->takeStatements(), QStringList{movs(args, 4492)});
        QCOMPARE(messages(recorder), mensajes);
        // A report produces one preview; the no-data case produces none.
        QCOMPARE(presenter.previews.size(), plantilla.isEmpty() ? 0 : 1);
        if (plantilla.isEmpty())
            return;
        // Only the file name is compared, because the working folder's path differs between runs.
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(), plantilla);
        // The period text that detalle builds must appear among the texts of the first page.
        QVERIFY(presenter.previews.first().firstPageTexts.contains(H::detalle(p)));
    }

    // A query the database refuses is not "no movements": its error is the
    // only message, the list is empty and failed, nothing is printed. (Last:
    // it takes the movements away from the session's database.)
    void fallo()
    {
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(m_session->choose(4493, {1, 2, 3}));
        // Dropping the table makes every later query on it fail. The command itself returns no
        // rows.
        QCOMPARE(m_session->stored(QStringLiteral("DROP TABLE movimientos_imss")), RowSet());
        const P p = con([](P &) {});

        const Gateway::Rows rows = H::listado(p);
        // A failed list is marked as failed, and this is how it differs from an empty result.
        QVERIFY(rows.failed());
        QVERIFY(rows.isEmpty());
        QVERIFY(!H::imprime(p));

        // One statement comes from listado and one from imprime, and imprime stops after its
        // failed query.
        QCOMPARE(m_session->takeStatements().size(), 2);
        // Each of the two calls shows its own database error once, as an alert that names the
        // missing table.
        QCOMPARE(recorder.count(), 2);
        for (const MessageRecorder::Entry &e : recorder.entries()) {
            QCOMPARE(e.kind, MsgKind::Alert);
            QVERIFY2(e.text.contains(QStringLiteral("movimientos_imss")), qPrintable(e.text));
        }
        QCOMPARE(presenter.previews.size(), 0);
    }
};

// Because the test class is declared in this .cpp file, its moc output has to be included at the
// end of this file.
QTEST_MAIN(TestHistoricoMovimientosIMSS)
#include "tst_historicomovimientosimss.moc"

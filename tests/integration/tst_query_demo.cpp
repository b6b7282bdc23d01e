// The query object and the five result shapes, on the embedded demo database.

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/Gateway.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/TSQLQuery.h"
#include "gateway/demo/DemoBackend.h"
#include "support/DemoFixture.h"

#include <QTemporaryDir>
#include <QTest>

// Runs against one data source shared through appData().oAdo and set up once in initTestCase. Qt
// runs the test functions in declaration order, and the last one closes the connection and reopens
// it.
class TestQueryDemo : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Resetting first keeps any source or key from earlier state out; cleanupTestCase resets
        // again at the end.
        AppData::reset();
        // The backend works on a private copy in the temporary folder, so the inserts below never
        // touch the build's generated database.
        auto source = std::make_shared<TAdoDataSource>(
            std::make_unique<DemoBackend>(DemoFixture::copyInto(m_dir.path())));
        // Connecting must raise no message box; the recorder counts the messages shown while it is
        // in scope.
        ScopedMessageRecorder recorder;
        source->setConnected(true);
        QCOMPARE(recorder.count(), 0);
        appData().oAdo = source;
        // The key is held with its two leading blanks: {key} expands to it as it stands, while
        // {key:trim} drops them.
        appData().oLlaveTemporal = QStringLiteral("  777");
        // Selections under key 777, which the {key} and {key:trim} statements below refer to.
        QVERIFY(source->Execute(QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 777, 1")));
        QVERIFY(source->Execute(QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 777, 2")));
    }
    void cleanupTestCase() { AppData::reset(); }

    void columnsAndTypes()
    {
        ScopedMessageRecorder recorder;
        TSQLQuery q(appData().oAdo,
                    QStringLiteral("exec DemoPrueba_Eco 5, 'ab', '20240131', 1, 12.5, 'X'"));
        q.Create();
        QCOMPARE(recorder.count(), 0);
        QCOMPARE(q.RecCount(), 1);
        // Field positions run from 1 to FieldCount, so the loop starts at 1, and FieldName(0) and
        // FieldName(8) come back empty.
        QCOMPARE(q.FieldCount(), 7);
        QCOMPARE(q.FieldNames(), (QStringList{"numero", "texto", "fecha", "dia", "bandera",
                                              "importe", "clave"}));
        QStringList types;
        QList<int> lengths;
        for (int i = 1; i <= q.FieldCount(); ++i) {
            types << q.FieldType(i);
            lengths << q.FieldLen(i);
        }
        QCOMPARE(types, (QStringList{"N", "C", "D", "D", "L", "N", "C"}));
        // lengths is a 0-based list, so at(1) is field 2 (texto) and at(6) is field 7 (clave).
        QCOMPARE(lengths.at(1), 20); // varchar(20)
        QCOMPARE(lengths.at(2), 8);  // dates are 8
        QCOMPARE(lengths.at(4), 1);  // bits are 1
        QCOMPARE(lengths.at(6), 5);  // char(5)
        // Name lookup ignores case: CLAVE finds the field named clave.
        QCOMPARE(q.FieldGet("CLAVE").toString(), QStringLiteral("X    ")); // fixed width kept
        QCOMPARE(q.FieldGet("fecha").toDateTime().date(), QDate(2024, 1, 31));
        QCOMPARE(q.FieldGet("bandera").toBool(), true);
        QCOMPARE(q.FieldGet("importe").toDouble(), 12.5);
        // An unknown name gives an invalid QVariant, not a message.
        QVERIFY(!q.FieldGet("no_existe").isValid());
        QCOMPARE(q.FieldName(0), QString());
        QCOMPARE(q.FieldName(8), QString());
    }

    void movementAndGetRows()
    {
        auto q = Gateway::runQuery(BuiltStatement{
            QStringLiteral("select tipo_nomina from dbo.tipos_nomina order by tipo_nomina"),
            QString()});
        QCOMPARE(q->RecCount(), 6);
        QCOMPARE(q->FieldGet(1).toInt(), 1);
        // Two skips from row 1 land on row 3, and Skip(-1) goes back to row 2.
        q->Skip();
        q->Skip();
        QCOMPARE(q->FieldGet(1).toInt(), 3);
        q->Skip(-1);
        QCOMPARE(q->FieldGet(1).toInt(), 2);
        const RowSet rest = q->GetRows(); // from the current row to the end
        // Rows 2 to 6 make five, and reading them leaves the query at Eof, where FieldGet gives an
        // invalid value.
        QCOMPARE(rest.size(), 5);
        QCOMPARE(rest.first().first().toInt(), 2);
        QVERIFY(q->Eof());
        QVERIFY(!q->FieldGet(1).isValid());
        // GoTop rewinds, so a second GetRows returns all six rows.
        q->GoTop();
        QCOMPARE(q->FieldGet(1).toInt(), 1);
        QCOMPARE(q->GetRows().size(), 6);
        q->Close();
        // Close drops the rows, so RecCount falls to 0.
        QCOMPARE(q->RecCount(), 0);
    }

    void shapes()
    {
        ScopedMessageRecorder recorder;
        const QString years = QStringLiteral(" exec QuelvaroObtenListadoAñosRecibos {key:trim}");

        // row set: one row, one column is a list holding a list holding a value
        const RowSet one = Gateway::rowSet(StatementBuilder("select count(*) from dbo.tipos_nomina"));
        // The single count is the first value of the first row: six rows in tipos_nomina.
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.first().size(), 1);
        QCOMPARE(one.first().first().toInt(), 6);

        // a procedure whose name has an ñ, limited to the chosen companies
        const RowSet rows = Gateway::rowSet(StatementBuilder(years));
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.first().first().toInt(), 2024);

        // no rows: empty list, nothing, false; and no message
        const QString none = QStringLiteral("select * from dbo.tipos_nomina where tipo_nomina = {n}");
        // The same empty statement goes through four shapes: each reports no rows in its own way,
        // and none shows a box.
        QVERIFY(Gateway::rowSet(StatementBuilder(none).arg("n", 99)).isEmpty());
        QVERIFY(!Gateway::queryOrNothing(StatementBuilder(none).arg("n", 99)));
        QVERIFY(Gateway::rowSetOrQuery(StatementBuilder(none).arg("n", 99), true).isNothing());
        QVERIFY(!Gateway::exists(StatementBuilder(none).arg("n", 99)));
        QCOMPARE(recorder.count(), 0);

        // query or nothing: open on its first row
        auto q = Gateway::queryOrNothing(StatementBuilder(years));
        QVERIFY(q);
        QCOMPARE(q->FieldGet(1).toInt(), 2024);

        // row set or query: the flag chooses; the query stands past its last row
        auto asRows = Gateway::rowSetOrQuery(StatementBuilder(years), false);
        QVERIFY(!asRows.query);
        // As rows, the result equals the rowSet() call above.
        QCOMPARE(asRows.rows, rows);
        auto asQuery = Gateway::rowSetOrQuery(StatementBuilder(years), true);
        QVERIFY(asQuery.query);
        // As a query, rows stays empty and the query has been read to its end, so reading needs
        // GoTop first.
        QVERIFY(asQuery.rows.isEmpty());
        QVERIFY(asQuery.query->Eof());
        asQuery.query->GoTop();
        QCOMPARE(asQuery.query->FieldGet(1).toInt(), 2024);

        QVERIFY(Gateway::exists(StatementBuilder(years)));
        QVERIFY(Gateway::command(StatementBuilder("exec QuelvaroInsertaEmpresasSeleccionadas {key},3")));
        QCOMPARE(recorder.count(), 0);
    }

    // A failing statement shows the box once and yields what no rows yield.
    void failuresShowOneBox_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("row set") << 0;
        QTest::newRow("query or nothing") << 1;
        QTest::newRow("row set or query") << 2;
        QTest::newRow("exists") << 3;
        QTest::newRow("command") << 4;
    }
    void failuresShowOneBox()
    {
        // shape picks one of the five calls by its data row number, 0 to 4.
        QFETCH(int, shape);
        ScopedMessageRecorder recorder;
        const StatementBuilder bad(QStringLiteral("exec QuelvaroNoExiste {key},'x'"));
        switch (shape) {
        case 0: QVERIFY(Gateway::rowSet(bad).isEmpty()); break;
        case 1: QVERIFY(!Gateway::queryOrNothing(bad)); break;
        case 2: QVERIFY(Gateway::rowSetOrQuery(bad, true).isNothing()); break;
        case 3: QVERIFY(!Gateway::exists(bad)); break;
        case 4: QVERIFY(!Gateway::command(bad)); break;
        }
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().kind, MsgKind::Alert);
        QCOMPARE(recorder.last().title, QStringLiteral("Xailer: DataControls error"));
        // {key} expands to the blanks it is held with: the space in the statement plus the two in
        // "  777" make three.
        const QString statement = QStringLiteral("exec QuelvaroNoExiste   777,'x'"); // {key} as held
        // Only command() (shape 4) goes through the data source's Execute, whose message wraps the
        // statement and names TAdoDataSource:Execute; the other four fail in TSQLQuery:Create with
        // the bare statement.
        const QString operation =
            shape == 4 ? QStringLiteral("ADODB:Execute( '") + statement + QStringLiteral("' )")
                       : statement;
        const QString routine = shape == 4 ? QStringLiteral("TAdoDataSource:Execute")
                                           : QStringLiteral("TSQLQuery:Create");
        // Expected text: the operation, a blank line, the server's error with its number, a blank
        // line, then Rutina: and the routine.
        QCOMPARE(recorder.last().text,
                 operation + QStringLiteral("\n\nCould not find stored procedure "
                                            "'QuelvaroNoExiste'. [# 2812]\n\nRutina: ") +
                     routine);
    }

    void statementWithoutResultSetIsNoRows()
    {
        ScopedMessageRecorder recorder;
        TSQLQuery q(appData().oAdo, QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 778, 1"));
        q.Create();
        // A statement that returns no result set counts as zero rows, not as a failure, and shows
        // no box.
        QCOMPARE(q.RecCount(), 0);
        QVERIFY(!q.failed());
        QVERIFY(!q.hasResultSet());
        QCOMPARE(recorder.count(), 0);
    }

    void closedConnectionReopensForQueries()
    {
        ScopedMessageRecorder recorder;
        // After a manual close, Execute does not reconnect, so it fails with one connection
        // message.
        appData().oAdo->setConnected(false);
        QVERIFY(!appData().oAdo->lConnected());
        QVERIFY(!appData().oAdo->Execute(QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 1,1")));
        QCOMPARE(recorder.count(), 1);
        QVERIFY(recorder.last().text.startsWith(QStringLiteral("ADODB:Connection\n\nConnection closed [# 0]")));
        // A query opens it again first.
        QCOMPARE(Gateway::rowSet(StatementBuilder("select count(*) from dbo.tipos_nomina")).size(), 1);
        // The rowSet call reconnected the source first and added no message, so the count stays at
        // 1.
        QVERIFY(appData().oAdo->lConnected());
        QCOMPARE(recorder.count(), 1);
    }
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestQueryDemo)
#include "tst_query_demo.moc"

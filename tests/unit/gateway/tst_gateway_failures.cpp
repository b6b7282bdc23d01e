// A statement that failed is not a statement without rows: every result shape
// gives the caller its result for no rows (so callers that only read rows go
// on as before), and says whether the statement failed and why. Checked on
// the demo database with failing statements against ones that simply find
// nothing.

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/Gateway.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/demo/DemoBackend.h"
#include "gateway/mdlNomina.h"
#include "gateway/mdlRH.h"
#include "support/DemoFixture.h"

#include <QTemporaryDir>
#include <QTest>

class TestFailures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static StatementBuilder builder(const QString &statement, const QString &n)
    {
        return StatementBuilder(statement).arg("n", n);
    }

private slots:
    void initTestCase()
    {
        AppData::reset();
        auto source = std::make_shared<TAdoDataSource>(
            std::make_unique<DemoBackend>(DemoFixture::copyInto(m_dir.path())));
        source->setConnected(true);
        QVERIFY(source->lConnected());
        appData().oAdo = source;
        appData().oLlaveTemporal = QStringLiteral("  777");
        appData().oEmpresa = QStringLiteral("       1");
    }

    void cleanupTestCase() { AppData::reset(); }

    void everyShape_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("n");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<MsgKind>("box"); // shown for each failing call

        QTest::newRow("a query that finds nothing")
            << "SELECT empresa FROM empresas WHERE empresa = {n}"
            << "-1" << false << MsgKind::Alert;
        QTest::newRow("a procedure that finds nothing")
            << " exec QuelvaroObtenTiposnomRecibos {n},777"
            << "1990" << false << MsgKind::Alert;
        QTest::newRow("a table that does not exist")
            << "SELECT empresa FROM tabla_inexistente WHERE empresa = {n}"
            << "1" << true << MsgKind::Alert;
        QTest::newRow("a procedure that does not exist") << " exec QuelvaroNoExiste {n}"
                                                         << "1" << true << MsgKind::Alert;
        QTest::newRow("refused before it was sent")
            << "SELECT empresa FROM empresas WHERE empresa = {n}"
            << "1 or 1=1" << true << MsgKind::Stop;
    }

    void everyShape()
    {
        QFETCH(QString, statement);
        QFETCH(QString, n);
        QFETCH(bool, fails);
        QFETCH(MsgKind, box);
        ScopedMessageRecorder recorder;
        QString reason; // the first failure's message: the same for every shape
        const auto check = [&](const Gateway::Status &status, const char *shape) {
            QVERIFY2(status.failed() == fails, shape);
            const int boxes = fails ? 1 : 0;
            QVERIFY2(recorder.count() == boxes, shape);
            if (!fails)
                return;
            QCOMPARE(recorder.last().kind, box);
            QVERIFY2(!status.error().message.isEmpty(), shape);
            // The reason is what the box said, in the same words.
            QVERIFY2(recorder.last().text.contains(status.error().message), shape);
            if (reason.isEmpty())
                reason = status.error().message;
            QCOMPARE(status.error().message, reason);
            recorder.clear();
        };

        const Gateway::Rows rows = Gateway::rowSet(builder(statement, n));
        QCOMPARE(rows, RowSet());
        check(rows, "row set");

        const Gateway::Query query = Gateway::queryOrNothing(builder(statement, n));
        QVERIFY(!query);
        check(query, "query or nothing");

        for (const bool report : {false, true}) {
            const Gateway::RowSetOrQuery either =
                Gateway::rowSetOrQuery(builder(statement, n), report);
            QVERIFY(either.isNothing());
            check(either, "row set or query");
        }

        Gateway::Status status;
        QVERIFY(!Gateway::exists(builder(statement, n), &status));
        check(status, "exists");
    }

    // The reason names the database's own description and keeps the statement.
    void theReasonIsTheDatabases()
    {
        ScopedMessageRecorder recorder;
        const Gateway::Rows rows =
            Gateway::rowSet(StatementBuilder(" exec QuelvaroNoExiste {n}").arg("n", 1));
        QVERIFY(rows.failed());
        QVERIFY2(rows.error().message.contains(QStringLiteral("QuelvaroNoExiste")),
                 qPrintable(rows.error().message));
        QCOMPARE(rows.error().detail, QStringLiteral(" exec QuelvaroNoExiste 1"));
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().title, TAdoDataSource::errorTitle());
    }

    // The IMSS excess report must tell a failed calculation from a period
    // without excess: both give no query, only the first has failed.
    void excessContributions_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("fails");
        QTest::newRow("no employee above the ceiling in 1990") << "19900101"
                                                               << "19900131" << false;
        QTest::newRow("a date the database cannot read") << "20241345"
                                                         << "20241231" << true;
    }

    void excessContributions()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, fails);
        ScopedMessageRecorder recorder;
        const mdlNomina::Query query = mdlNomina().obtenExcedentesIMSS(from, to);
        QVERIFY(!query);
        QCOMPARE(query.failed(), fails);
        QCOMPARE(recorder.count(), fails ? 1 : 0);
    }

    // The HR shapes and the receipt check say it too.
    void humanResourcesAndReceipts()
    {
        ScopedMessageRecorder recorder;
        appData().oEmpresa = QStringLiteral("1)"); // not a number: the statement is refused
        const mdlRH::ByUse screen = mdlRH().obtenIndicadorEdades(QStringLiteral("Pantalla"));
        QVERIFY(!screen.failed()); // the key is fine, the company is not used here
        QVERIFY(mdlRH().ObtenTipoGrafica().failed());
        appData().oEmpresa = QStringLiteral("       1");
        QVERIFY(!mdlRH().ObtenTipoGrafica().failed());

        Gateway::Status status;
        QVERIFY(!mdlNomina().existeRecibo(1, 999999, "ORD", 1, 1990, &status));
        QVERIFY(!status.failed());
        Gateway::Status refused;
        QVERIFY(!mdlNomina().existeRecibo(1, "9 or 1=1", "ORD", 1, 1990, &refused));
        QVERIFY(refused.failed());
    }
};

QTEST_GUILESS_MAIN(TestFailures)
#include "tst_gateway_failures.moc"

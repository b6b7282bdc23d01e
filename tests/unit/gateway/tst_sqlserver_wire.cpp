// The real connection path (Qt's ODBC driver, unixODBC, FreeTDS) against a
// stand-in for SQL Server on the wire: what payroll procedures do and the
// demo database never does (row counts before the rows, several results, an
// error after some rows, messages), the types a payroll database holds, and
// the ways a server fails (refused login, unknown database, a connection lost
// in the middle of a result, a server that never answers).

#include "gateway/SqlServerBackend.h"
#include "support/TdsTestServer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

const QString kUser = QStringLiteral("nomina");
const QString kPassword = QStringLiteral("Clave;de{prueba}=1");

QJsonObject column(const char *name, const char *type)
{
    return {{QStringLiteral("name"), QLatin1String(name)},
            {QStringLiteral("type"), QLatin1String(type)}};
}

QJsonObject result(const QJsonArray &columns, const QJsonArray &rows)
{
    return {{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), rows}};
}

QJsonObject statement(const char *pattern, const QJsonArray &results)
{
    return {{QStringLiteral("match"), QLatin1String(pattern)},
            {QStringLiteral("results"), results}};
}

const QJsonArray kDosColumnas{column("codigo", "int"), column("nombre", "varchar(40)")};
const QJsonArray kDosFilas{QJsonArray{1001, QStringLiteral("PEÑA IBÁÑEZ JOSÉ")},
                           QJsonArray{1002, QStringLiteral("MUÑOZ GÜEMES ÁNGEL")}};

// The answers of every test: one server for them all.
QJsonObject answers()
{
    const QJsonObject rowcount{{QStringLiteral("rowcount"), 12}};
    QJsonArray statements{
        // A procedure that fills work tables without SET NOCOUNT ON.
        statement("^exec conConteos",
                  {rowcount, QJsonObject{{"rowcount", 3}}, result(kDosColumnas, kDosFilas)}),
        statement("^exec dosResultados",
                  {result(kDosColumnas, kDosFilas),
                   result({column("otro", "int")}, QJsonArray() << QJsonArray{7})}),
        statement("^exec vacio", {result(kDosColumnas, {})}),
        statement("^exec conAviso", {QJsonObject{{"print", "Calculando la nómina"}},
                                     result(kDosColumnas, kDosFilas)}),
        statement("^exec errorTrasFilas",
                  {result(kDosColumnas, kDosFilas),
                   QJsonObject{{"error", "La nómina del periodo está bloqueada"},
                               {"number", 50001},
                               {"severity", 16}}}),
        statement("^exec soloError",
                  {QJsonObject{{"error", "Periodo cerrado"}, {"number", 50002}}}),
        statement(
            "^exec tipos",
            {result({column("entero", "int"), column("grande", "bigint"),
                     column("corto", "smallint"), column("activo", "bit"),
                     column("importe", "decimal(18,2)"), column("factor", "decimal(18,6)"),
                     column("sueldo", "money"), column("tasa", "float"), column("alta", "date"),
                     column("registro", "datetime"), column("nombre", "varchar(60)"),
                     column("nota", "nvarchar(30)")},
                    {QJsonArray{2147483647, QStringLiteral("9007199254740993"), -32768, true,
                                QStringLiteral("1234567890123.45"), QStringLiteral("0.123456"),
                                QStringLiteral("-98765.43"), 0.1, QStringLiteral("2024-02-29"),
                                QStringLiteral("2024-03-01T10:20:30"),
                                QStringLiteral("Peña Ñúñez, Begoña: 100 €"),
                                QStringLiteral("Ñandú ç € 日本")},
                     QJsonArray{QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(),
                                QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(),
                                QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()}})}),
        statement("^exec corta", {result(kDosColumnas, kDosFilas), QJsonObject{{"drop", true}}}),
        statement("^exec calla", {QJsonObject{{"silent", true}}}),
        statement("^exec sigue", {result(kDosColumnas, kDosFilas)}),
    };
    return {{QStringLiteral("user"), kUser},
            {QStringLiteral("password"), kPassword},
            {QStringLiteral("databases"), QJsonArray{QStringLiteral("Nomina")}},
            {QStringLiteral("statements"), statements}};
}

} // namespace

class TestSqlServerWire : public QObject
{
    Q_OBJECT

    TdsTest::Server m_server;

    // A connection as the program makes it from config.ini (CIFRADO=.F.).
    std::unique_ptr<SqlServerBackend> backend(const QString &password = kPassword,
                                              const QString &database = QStringLiteral("Nomina"),
                                              int timeout = 0) const
    {
        const QString oleDb = QStringLiteral("provider=SQLOLEDB;OLE DB Services= -2;server="
                                             "127.0.0.1,%1;database=%2;uid=%3;pwd=%4;")
                                  .arg(m_server.port())
                                  .arg(database, kUser, password);
        SqlServerEncryption encryption;
        encryption.required = false;
        return std::make_unique<SqlServerBackend>(
            odbcConnection(oleDb, kUser, password, QStringLiteral("FreeTDS"), encryption, timeout),
            encryption);
    }

    static QStringList names(const Outcome &o)
    {
        QStringList list;
        for (const ColumnInfo &c : o.columns)
            list.append(c.name);
        return list;
    }

private slots:
    void initTestCase() { QVERIFY2(m_server.start(answers()), qPrintable(m_server.error())); }

    // What a statement gives: its first result with columns, whatever row
    // counts and messages come before it; an error anywhere fails it whole.
    void results_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("error");
        const QStringList dos{QStringLiteral("codigo"), QStringLiteral("nombre")};
        QTest::newRow("row counts first") << "exec conConteos 1" << true << dos << 2 << QString();
        QTest::newRow("several results") << "exec dosResultados" << true << dos << 2 << QString();
        QTest::newRow("an empty result") << "exec vacio" << true << dos << 0 << QString();
        QTest::newRow("a PRINT first") << "exec conAviso" << true << dos << 2 << QString();
        QTest::newRow("error after rows") << "exec errorTrasFilas" << false << QStringList() << 0
                                          << QStringLiteral("La nómina del periodo está bloqueada");
        QTest::newRow("only an error")
            << "exec soloError" << false << QStringList() << 0 << QStringLiteral("Periodo cerrado");
        QTest::newRow("missing procedure")
            << "exec QuelvaroNoExiste 1" << false << QStringList() << 0
            << QStringLiteral("Could not find stored procedure 'QuelvaroNoExiste'");
    }
    void results()
    {
        QFETCH(QString, sql);
        QFETCH(bool, ok);
        QFETCH(QStringList, columns);
        QFETCH(int, rows);
        QFETCH(QString, error);
        auto b = backend();
        QList<ProviderError> errors;
        QVERIFY(b->open(&errors));
        const Outcome o = b->run(sql, true);
        QVERIFY2(o.ok == ok, qPrintable(o.errors.value(0).description));
        if (!ok) {
            QVERIFY(!o.errors.isEmpty());
            QVERIFY2(o.errors.first().description.contains(error),
                     qPrintable(o.errors.first().description));
            QVERIFY(o.rows.isEmpty());
            // The connection is still good for the next statement.
            const Outcome next = b->run(QStringLiteral("exec sigue"), true);
            QVERIFY(next.ok);
            QCOMPARE(next.rows.size(), 2);
            return;
        }
        QVERIFY(o.hasResultSet);
        QCOMPARE(names(o), columns);
        QCOMPARE(o.rows.size(), rows);
        if (rows > 0) {
            QCOMPARE(o.rows.at(0).at(0).toInt(), 1001);
            QCOMPARE(o.rows.at(1).at(1).toString().trimmed(), QStringLiteral("MUÑOZ GÜEMES ÁNGEL"));
        }
    }

    // The types of a payroll database, each also as NULL, with their letters.
    void types()
    {
        auto b = backend();
        QVERIFY(b->open(nullptr));
        const Outcome o = b->run(QStringLiteral("exec tipos"), true);
        QVERIFY2(o.ok, qPrintable(o.errors.value(0).description));
        QCOMPARE(o.rows.size(), 2);
        QString letters;
        for (const ColumnInfo &c : o.columns)
            letters += c.type;
        QCOMPARE(letters, QStringLiteral("NNNLNNNNDDCC"));
        const Row &r = o.rows.at(0);
        QCOMPARE(r.at(0).toLongLong(), 2147483647LL);
        QCOMPARE(r.at(1).toLongLong(), 9007199254740993LL);
        QCOMPARE(r.at(2).toInt(), -32768);
        QCOMPARE(r.at(3).toBool(), true);
        // Amounts as the number nearest to what the column holds (the one the
        // report's decimal sums take back exactly), never a neighbour of it.
        QCOMPARE(r.at(4).metaType().id(), QMetaType::Double);
        QCOMPARE(r.at(4).toDouble(), 1234567890123.45);
        QCOMPARE(r.at(5).toDouble(), 0.123456);
        QCOMPARE(r.at(6).toDouble(), -98765.43);
        QCOMPARE(r.at(7).toDouble(), 0.1);
        QCOMPARE(r.at(8).toDate(), QDate(2024, 2, 29));
        QCOMPARE(r.at(9).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
        QCOMPARE(r.at(10).toString().trimmed(), QStringLiteral("Peña Ñúñez, Begoña: 100 €"));
        QCOMPARE(r.at(11).toString().trimmed(), QStringLiteral("Ñandú ç € 日本"));
        for (int i = 0; i < o.rows.at(1).size(); ++i)
            QVERIFY2(o.rows.at(1).at(i).isNull(), qPrintable(QString::number(i)));
    }

    // A refused login says so, and which login or database.
    void loginRefused_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong password") << "otra"
                                        << "Nomina"
                                        << "Login failed for user 'nomina'";
        QTest::newRow("unknown database") << kPassword << "NoHay"
                                          << "Cannot open database \"NoHay\"";
        QTest::newRow("a password the driver cannot take")
            << "x};y"
            << "Nomina"
            << "que el controlador FreeTDS no puede recibir";
    }
    void loginRefused()
    {
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QString, text);
        auto b = backend(password, database);
        QList<ProviderError> errors;
        QVERIFY(!b->open(&errors));
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors.first().description.contains(text), qPrintable(errors.first().description));
        QVERIFY(!b->isOpen());
    }

    // A connection lost in the middle of a result fails the statement (the
    // rows before it are not taken for the whole answer); the next statement
    // connects again.
    void droppedMidResult()
    {
        auto b = backend();
        QVERIFY(b->open(nullptr));
        const Outcome o = b->run(QStringLiteral("exec corta"), true);
        QVERIFY(!o.ok);
        QVERIFY(!o.errors.isEmpty());
        const Outcome next = b->run(QStringLiteral("exec sigue"), true);
        QVERIFY2(next.ok, qPrintable(next.errors.value(0).description));
        QCOMPARE(next.rows.size(), 2);
    }

    // A server that never answers: the statement fails after the time-out
    // (not after minutes), with a message that says so.
    void silentServer()
    {
        auto b = backend(kPassword, QStringLiteral("Nomina"), 2);
        QVERIFY(b->open(nullptr));
        const Outcome o = b->run(QStringLiteral("exec calla"), true);
        QVERIFY(!o.ok);
        QVERIFY(!o.errors.isEmpty());
        QVERIFY2(o.errors.first().description.contains(QStringLiteral("no respondió")),
                 qPrintable(o.errors.first().description));
        const Outcome next = b->run(QStringLiteral("exec sigue"), true);
        QVERIFY2(next.ok, qPrintable(next.errors.value(0).description));
    }
};

QTEST_GUILESS_MAIN(TestSqlServerWire)
#include "tst_sqlserver_wire.moc"

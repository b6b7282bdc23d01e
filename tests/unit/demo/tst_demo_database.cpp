/*
 * Checks the generated demo SQLite database and the functions around it. An in-memory copy made
 * once in initTestCase serves every figures query. Other slots generate or ensure files in
 * temporary folders and then inspect what is left there. dump and dumpHash reduce a whole database
 * to bytes, so repeated generations, and a file against memory, can be compared and pinned to
 * kExpectedHash. Further table-driven slots cover DemoDataGenerator's check digits,
 * DemoSqlType::parse, procedure header parsing and case-insensitive lookup in
 * DemoProcedureCatalog.
 */
#include "demo/DemoDataGenerator.h"
#include "demo/DemoDatabase.h"
#include "demo/DemoProcedureCatalog.h"
#include "demo/DemoSqlType.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

// Every row of every table, in a fixed order, with each value's storage class.
QByteArray dump(sqlite3 *db)
{
    // The SQL text of every sqlite_master entry comes first, ordered by type and then name, so a
    // changed index or column shows even when the rows match. Only entries whose SQL begins with
    // CREATE TABLE have their rows dumped.
    QByteArray out;
    QList<QByteArray> tables;
    sqlite3_stmt *raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master ORDER BY type, name", -1, &raw,
                       nullptr);
    SqliteStatement list(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        out += reinterpret_cast<const char *>(sqlite3_column_text(raw, 1));
        out += '\n';
        // Automatic indexes have no SQL text, hence the NULL check before the text is read.
        if (sqlite3_column_type(raw, 1) != SQLITE_NULL &&
            QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(raw, 1)))
                .startsWith("CREATE TABLE"))
            tables.append(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
    }
    for (const QByteArray &table : tables) {
        // rowid order fixes the row sequence regardless of query plan, and the table name is
        // quoted as an identifier.
        const QByteArray sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
        sqlite3_stmt *rows = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr);
        SqliteStatement statement(rows);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(rows); ++i) {
                // Each value is written as its storage class number, a colon and its text, so an
                // integer 5 and a text '5' hash differently.
                out += QByteArray::number(sqlite3_column_type(rows, i)) + ':';
                out += reinterpret_cast<const char *>(sqlite3_column_text(rows, i));
                out += '|';
            }
            out += '\n';
        }
    }
    return out;
}

QByteArray dumpHash(sqlite3 *db)
{
    // The hex SHA-256 of the dump, compared as text against kExpectedHash.
    return QCryptographicHash::hash(dump(db), QCryptographicHash::Sha256).toHex();
}

SqliteDb openFile(const QString &path)
{
    sqlite3 *raw = nullptr;
    // READWRITE without CREATE makes a missing path fail to open rather than create a new empty
    // file that the folder listings would then see.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    return SqliteDb(raw);
}

QVariant scalar(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *raw = nullptr;
    // A prepare failure comes back as a QString starting with "error: ", so a failed QCOMPARE
    // prints the SQLite message instead of an empty value.
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    SqliteStatement statement(raw);
    // No row gives an invalid QVariant, the same result as a NULL value.
    if (sqlite3_step(raw) != SQLITE_ROW)
        return {};
    switch (sqlite3_column_type(raw, 0)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(raw, 0));
    case SQLITE_NULL:
        return {};
    // Real and text results both come back as QString. Integers come back as qlonglong, matching
    // the expected values in figures_data.
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
    }
}

// A small database standing where the demo database goes: an application id,
// a data version and some pages of rows in a table "marca".
void makeDatabase(const QString &path, qint64 applicationId, int version)
{
    // Forty rows of 900 repeated x characters spread marca over several pages, so the truncated
    // case can cut real data away.
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteDb db(raw);
    // The ensure cases vary only these two header values to make a database that is ours, foreign,
    // older, current or newer.
    const QByteArray sql =
        "PRAGMA application_id = " + QByteArray::number(applicationId) +
        "; PRAGMA user_version = " + QByteArray::number(version) +
        "; CREATE TABLE marca (n int, relleno text);"
        " WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k"
        " WHERE n < 40) INSERT INTO marca SELECT n, printf('%.900c', 'x') FROM k";
    // On failure QCOMPARE returns only from this helper. The test is still marked failed and
    // carries on.
    QCOMPARE(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing path or a folder reads as "(unreadable)", so the before-and-after comparison still
    // works in those cases.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The data the tests of the whole program count on. When the generator changes on
// purpose, raise DemoDatabase::kDataVersion and write the new hash here.
const QByteArray kExpectedHash = "596a78bd15861789c96ef4afe37a141289f947f718a95ff45c052f2c827c948e";

} // namespace

// m_db holds the database generated in initTestCase and is shared, only read, by
// generationIsDeterministic and every figures row.
class TestDemoDatabase : public QObject
{
    Q_OBJECT

    SqliteDb m_db;

private slots:
    void initTestCase()
    {
        Result<SqliteDb> db = DemoDatabase::openInMemory();
        // db.error() is read only when db is false. On success an empty message is passed.
        QVERIFY2(db.ok(), qPrintable(db ? QString() : db.error().detail));
        // The value is moved out so that m_db owns the connection for the whole test case.
        m_db = std::move(db).value();
    }

    void generationIsDeterministic()
    {
        // A second in-memory generation and a third one to a file must all hash alike. Because the
        // hash must also equal kExpectedHash, any change in the generator's output fails here
        // first.
        Result<SqliteDb> second = DemoDatabase::openInMemory();
        QVERIFY(second.ok());
        const QByteArray hash = dumpHash(m_db.get());
        QCOMPARE(dumpHash(second.value().get()), hash);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("demo.db"));
        QVERIFY(DemoDatabase::generate(path).ok());
        // The temporary SqliteDb from openFile lives until the end of the full expression, long
        // enough for the dump.
        QCOMPARE(dumpHash(openFile(path).get()), hash);
        QCOMPARE(hash, kExpectedHash);
    }

    // Facts about the data that the payroll procedures and the folder tests rely on.
    void figures_data()
    {
        // Each row is a query returning one value together with what it must equal. Most rows
        // count violations, so 0 means the rule holds for every row.
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QVariant>("expected");

        // Counts are wrapped as qlonglong to match what scalar returns for integer results.
        const auto n = [](qlonglong v) { return QVariant(v); };
        QTest::newRow("companies") << QByteArray("select count(*) from empresas") << n(3);
        QTest::newRow("payroll types")
            << QByteArray("select group_concat(printf('%02d %s', "
                          "tipo_nomina, descripcion), ',') from "
                          "(select * from tipos_nomina order by 1)")
            << QVariant(QStringLiteral("01 Semanal,02 Decenal,03 Catorcenal,04 Quincenal,"
                                       "05 Mensual,06 Especial"));
        QTest::newRow("employees per company")
            << QByteArray("select group_concat(c, ',') from (select count(*) as c from empleados "
                          "group by empresa order by empresa)")
            << QVariant(QStringLiteral("140,110,70"));
        // Counting a company's employees whose code is at most yours must give your code minus
        // 1000. So codes are exactly 1001, 1002 and onward, with no gaps or repeats.
        QTest::newRow("codes run from 1001 without gaps")
            << QByteArray("select count(*) from empleados as e where codigo <> 1000 + (select "
                          "count(*) from empleados as f where f.empresa = e.empresa and f.codigo "
                          "<= e.codigo)")
            << n(0);
        QTest::newRow("one director per company, employee 1001")
            << QByteArray("select count(*) from empleados where puesto = 'Director General' and "
                          "codigo = 1001")
            << n(3);
        QTest::newRow("no wage below the minimum")
            << QByteArray("select count(*) from empleados where sueldo_diario_cent < 24893")
            << n(0);
        // The SDI is the wage times 1.0493, rounded to the nearest cent in integer arithmetic. For
        // 12345 cents: 12345 * 10493 = 129536085, plus 5000 gives 129541085, and dividing by 10000
        // gives 12954.
        QTest::newRow("integrated wage is 1.0493 times the wage")
            << QByteArray("select count(*) from empleados where sdi_cent <> (sueldo_diario_cent * "
                          "10493 + 5000) / 10000")
            << n(0);
        QTest::newRow("identifier sizes")
            << QByteArray("select count(*) from empleados where length(rfc) <> 13 or length(curp) "
                          "<> 18 or length(afiliacion) <> 11")
            << n(0);
        // Characters 5 to 10 of the RFC must be the birth date as YYMMDD: 1990-05-17 loses its
        // dashes and first two digits to give 900517. The CURP repeats the same six characters.
        QTest::newRow("identifiers carry the birth date")
            << QByteArray("select count(*) from empleados where substr(rfc, 5, 6) <> "
                          "substr(replace(fecha_nacimiento, '-', ''), 3) or substr(curp, 5, 6) <> "
                          "substr(rfc, 5, 6)")
            << n(0);
        // The first test compares two truth values, each 0 or 1. It counts anyone with a leaving
        // date who is still active, and anyone without one who is inactive.
        QTest::newRow("left employees are inactive, with a date in the operating years")
            << QByteArray("select count(*) from empleados where (fecha_baja is null) <> (activo = "
                          "1) or fecha_baja < '2022-01-01' or fecha_baja < fecha_ingreso")
            << n(0);
        QTest::newRow("some left")
            << QByteArray("select count(*) > 10 from empleados where activo = 0") << n(1);
        QTest::newRow("every employee's payroll type has periods")
            << QByteArray("select count(*) from empleados as e where not exists (select 1 from "
                          "periodos as p where p.empresa = e.empresa and p.tipo_nomina = "
                          "e.tipo_nomina)")
            << n(0);
        // Seven open periods in all over three companies. The next two rows show that six payroll
        // types have periods but only five have employees.
        QTest::newRow("one open period per company and regular payroll type")
            << QByteArray("select count(*) from periodos where cerrado = 0") << n(7);
        QTest::newRow("every payroll type, 01 to 06, has its periods")
            << QByteArray("select count(distinct tipo_nomina) from periodos") << n(6);
        QTest::newRow("every regular payroll type has its employees")
            << QByteArray("select count(distinct tipo_nomina) from empleados") << n(5);
        // Distinct company-and-month pairs of hires from the first day two months before the
        // operating month onward. The expected 9 is three months for each of three companies.
        QTest::newRow("each of the last three operating months has its hires")
            << QByteArray("select count(distinct e.empresa || '-' || "
                          "strftime('%m', e.fecha_ingreso)) from empleados as e join empresas "
                          "as c using (empresa) where e.fecha_ingreso >= date(printf("
                          "'%04d-%02d-01', c.ayo_operacion, c.mes_operacion), '-2 months')")
            << n(9);
        QTest::newRow("open periods lie in the operating month")
            << QByteArray("select count(*) from periodos as p join empresas as e on e.empresa = "
                          "p.empresa where p.cerrado = 0 and (p.ayo_operacion <> e.ayo_operacion "
                          "or p.mes_operacion <> e.mes_operacion)")
            << n(0);
        // Fifty-two weekly periods for company 1 in 2023. The next row checks that each period
        // starts the day after the previous one ends.
        QTest::newRow("weekly periods of a year")
            << QByteArray("select count(*) from periodos where empresa = 1 and tipo_nomina = 1 and "
                          "ayo_operacion = 2023")
            << n(52);
        QTest::newRow("periods cover the year without gaps")
            << QByteArray("select count(*) from periodos as p join periodos as q on q.empresa = "
                          "p.empresa and q.tipo_nomina = p.tipo_nomina and q.ayo_operacion = "
                          "p.ayo_operacion and q.periodo = p.periodo + 1 where "
                          "date(p.fecha_fin, '+1 day') <> q.fecha_inicio")
            << n(0);
        // count(*) > 0 evaluates to 1 or 0, so n(1) means at least one such receipt exists.
        QTest::newRow("some are paid the minimum wage on their ordinary receipts")
            << QByteArray("select count(*) > 0 from recibos as r join salarios_minimos as s on "
                          "s.ayo = r.ayo_operacion where r.nomina = 'ORD' and "
                          "r.sueldo_diario_cent = s.salario_minimo_cent")
            << n(1);
        // No one whose leaving date falls before 1 January of a year earns exactly that year's
        // minimum wage.
        QTest::newRow("a wage is the minimum of a year the employee worked")
            << QByteArray("select count(*) from empleados as e join salarios_minimos as s on "
                          "s.salario_minimo_cent = e.sueldo_diario_cent where e.fecha_baja < "
                          "printf('%04d-01-01', s.ayo)")
            << n(0);
        QTest::newRow("the minimum wage is paid without ISR or the worker's IMSS share")
            << QByteArray("select count(*) from recibos as r join salarios_minimos as s on "
                          "s.ayo = r.ayo_operacion where r.nomina = 'ORD' and "
                          "r.sueldo_diario_cent <= s.salario_minimo_cent and "
                          "(r.isr_cent <> 0 or r.imss_cent <> 0)")
            << n(0);
        // For each settlement row, the subquery picks the employee's latest movement other than
        // 'B' dated on or before the month's last day, found as the first of the month plus one
        // month minus one day. Ties are broken by rowid. The settled SDI must equal that
        // movement's SDI capped at 25 UMA.
        QTest::newRow("the IMSS settlement takes the SDI up to 25 UMA")
            << QByteArray("select count(*) from liquidacion_imss as l join salarios_minimos as s "
                          "on s.ayo = l.ayo join movimientos_imss as m on m.empresa = l.empresa "
                          "and m.codigo = l.codigo and m.rowid = (select n.rowid from "
                          "movimientos_imss as n where n.empresa = l.empresa and n.codigo = "
                          "l.codigo and n.movimiento <> 'B' and n.fecha <= date(printf("
                          "'%04d-%02d-01', l.ayo, l.mes), '+1 month', '-1 day') order by "
                          "n.fecha desc, n.rowid desc limit 1) where l.sdi_cent <> "
                          "min(m.sdi_cent, 25 * s.uma_cent)")
            << n(0);
        // Employee 1001 is the director in each company, and the cap must be reached in all three.
        QTest::newRow("the directors' settlements reach the ceiling")
            << QByteArray("select count(distinct l.empresa) from liquidacion_imss as l join "
                          "salarios_minimos as s on s.ayo = l.ayo where l.codigo = 1001 and "
                          "l.sdi_cent = 25 * s.uma_cent")
            << n(3);
        // For concept 202 on receipts whose SDI exceeds 25 UMA, the amount must be 25 UMA times
        // units times 0.02375, plus 22 UMA times units times 0.004, rounded to integer cents.
        QTest::newRow("the worker's IMSS share is taken on the SDI up to 25 UMA")
            << QByteArray("select count(*) from recibos as r join nomina_lineas as l using "
                          "(empresa, tipo_nomina, ayo_operacion, periodo, nomina, codigo) join "
                          "salarios_minimos as s on s.ayo = r.ayo_operacion where l.concepto = "
                          "202 and r.sdi_cent > 25 * s.uma_cent and l.importe_cent <> "
                          "CAST(round(25 * s.uma_cent * l.unidades * 0.02375 + 22 * s.uma_cent "
                          "* l.unidades * 0.004) AS INTEGER)")
            << n(0);
        // count(*) minus count(distinct email) is the number of duplicate addresses.
        QTest::newRow("mail addresses are unique")
            << QByteArray("select count(*) - count(distinct email) from empleados") << n(0);
    }

    void figures()
    {
        QFETCH(QByteArray, sql);
        QFETCH(QVariant, expected);
        // All rows query the same shared m_db, so no row may change the data.
        QCOMPARE(scalar(m_db.get(), sql.constData()), expected);
    }

    void checkDigits_data()
    {
        // Each row gives a base string and the character the matching DemoDataGenerator function
        // must produce for it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("digit");

        // Worked examples of the published algorithms.
        QTest::newRow("social security number, Luhn") << "nss"
                                                      << "7992739871"
                                                      << "3";
        QTest::newRow("CURP, all zeros") << "curp"
                                         << "00000000000000000"
                                         << "0";
        QTest::newRow("CURP, weights 18 down to 2") << "curp"
                                                    << "A0000000000000000"
                                                    << "0";
        QTest::newRow("CURP, remainder 8") << "curp"
                                           << "10000000000000000"
                                           << "2";
        QTest::newRow("RFC, remainder 0 gives 0") << "rfc"
                                                  << "000000000000"
                                                  << "0";
        QTest::newRow("RFC, 11 - remainder 1 gives A") << "rfc"
                                                       << "010000000000"
                                                       << "A";
        // The base has eleven characters instead of twelve. The expected 3 differs from the
        // twelve-zero case, so the shorter base must be weighed as if a blank came first.
        QTest::newRow("RFC of a company weighs a leading blank") << "rfc"
                                                                 << "00000000000"
                                                                 << "3";
    }

    void checkDigits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, base);
        QFETCH(QString, digit);
        // Any kind other than nss or curp falls through to the RFC function.
        const QChar actual = kind == QLatin1String("nss") ? DemoDataGenerator::nssCheckDigit(base)
                             : kind == QLatin1String("curp")
                                 ? DemoDataGenerator::curpCheckDigit(base)
                                 : DemoDataGenerator::rfcCheckDigit(base);
        QCOMPARE(QString(actual), digit);
    }

    void cancelledGenerationKeepsTheOldFile()
    {
        // A file already at the path must survive a cancelled regeneration byte for byte.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("demo.db"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
        old.close();

        QStringList steps;
        // The callback receives each table name as generation reaches it. Returning false for
        // empleados stops generate, which must then report failure.
        const Result<void> done = DemoDatabase::generate(path, [&steps](const QString &table) {
            steps.append(table);
            return table != QLatin1String("empleados");
        });
        QVERIFY(!done.ok());
        // empleados being the last step shows that no table was reported after the cancel.
        QCOMPARE(steps.last(), QStringLiteral("empleados"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old content"));
        old.close();
        // Only the original file remains, with no partly written or temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"demo.db"});
    }

    void generationReplacesTheFile()
    {
        QTemporaryDir dir;
        // The sub folder does not exist yet, so generate must create it. isCurrent is false while
        // the file is missing.
        const QString path = dir.filePath(QStringLiteral("sub/demo.db"));
        QVERIFY(!DemoDatabase::isCurrent(path));
        QVERIFY(DemoDatabase::generate(path).ok());
        QVERIFY(DemoDatabase::isCurrent(path));
        QCOMPARE(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files),
                 QStringList{"demo.db"});
    }

    void failureLeavesNoFile()
    {
        QTemporaryDir dir;
        // A plain file named "file" stands where generate would need a folder.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A folder cannot be made where a file stands.
        const Result<void> done =
            DemoDatabase::generate(dir.filePath(QStringLiteral("file/demo.db")));
        QVERIFY(!done.ok());
        // The blocker is the only entry, so nothing was created beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"file"});
    }

    void ensureKeepsACurrentFileAndReplacesAnOldOne_data()
    {
        QTest::addColumn<int>("storedVersion");
        QTest::addColumn<bool>("kept");
        // A file at kDataVersion must be kept, and one a version lower must be regenerated.
        QTest::newRow("current") << DemoDatabase::kDataVersion << true;
        QTest::newRow("older") << DemoDatabase::kDataVersion - 1 << false;
    }

    void ensureKeepsACurrentFileAndReplacesAnOldOne()
    {
        QFETCH(int, storedVersion);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("demo.db"));
        // ensure first creates the file. A marker row is then added and the stored version set to
        // this row's value.
        QVERIFY(DemoDatabase::ensure(path).ok());
        {
            // This SqliteDb is destroyed at the end of the block, before the second ensure runs.
            SqliteDb db = openFile(path);
            // The marker row survives only if ensure leaves the file alone. The regenerated file
            // has that table empty, so the count is 0.
            const QByteArray sql = "INSERT INTO tmpAccesoQuelvaro VALUES (42, 1); PRAGMA "
                                   "user_version = " +
                                   QByteArray::number(storedVersion);
            QCOMPARE(sqlite3_exec(db.get(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        QVERIFY(DemoDatabase::ensure(path).ok());
        SqliteDb db = openFile(path);
        QCOMPARE(scalar(db.get(), "select count(*) from tmpAccesoQuelvaro"),
                 QVariant(qlonglong(kept ? 1 : 0)));
    }

    // ensure() (re)generates only a missing file or an older demo database of
    // ours (the older one is in ensureKeepsACurrentFileAndReplacesAnOldOne);
    // whatever else stands at the path is left as it was and reported, naming
    // the file. A database in use is never replaced under its user.
    void ensureTouchesNothingButItsOwnOlderFiles_data()
    {
        QTest::addColumn<QString>("standing"); // what is at the path, see below
        QTest::addColumn<QString>("lock");     // held meanwhile by another connection
        QTest::addColumn<QString>("outcome");  // "generated", "kept", or the message's start

        // Refusals are matched by their opening words, with %1 filled in by the file's native
        // absolute path. Each refusal must also contain the not-modified phrase checked below.
        const QString notOurs = "El archivo %1 no es una base de datos de demostración";
        QTest::newRow("missing") << "missing"
                                 << ""
                                 << "generated";
        QTest::newRow("a current one of ours") << "ours, current"
                                               << ""
                                               << "kept";
        QTest::newRow("a text file") << "text"
                                     << "" << notOurs;
        QTest::newRow("an empty file") << "empty"
                                       << "" << notOurs;
        // A file that starts like a database but is shorter than its header.
        QTest::newRow("a file shorter than a database header") << "short"
                                                               << "" << notOurs;
        QTest::newRow("a folder") << "folder"
                                  << "" << notOurs;
        QTest::newRow("another application's database") << "foreign"
                                                        << "" << notOurs;
        QTest::newRow("a truncated one of ours")
            << "ours, truncated"
            << ""
            << "La base de datos de demostración %1 está incompleta o dañada";
        QTest::newRow("one of a later program")
            << "ours, newer"
            << ""
            << "La base de datos de demostración %1 es de una versión más reciente";
        // A writer holding BEGIN IMMEDIATE, or a reader inside an open transaction, must stop an
        // older database from being replaced, and ensure must report it as in use.
        QTest::newRow("an older one being written by another connection")
            << "ours, older"
            << "BEGIN IMMEDIATE"
            << "La base de datos de demostración %1 está en uso por otro programa";
        QTest::newRow("an older one being read by another connection")
            << "ours, older"
            << "BEGIN; SELECT count(*) FROM marca"
            << "La base de datos de demostración %1 está en uso por otro programa";
        // A current file needs no change, so an exclusive lock held elsewhere must still end in
        // "kept" and not in an error.
        QTest::newRow("a current one held exclusively by another connection") << "ours, current"
                                                                              << "BEGIN EXCLUSIVE"
                                                                              << "kept";
    }

    void ensureTouchesNothingButItsOwnOlderFiles()
    {
        QFETCH(QString, standing);
        QFETCH(QString, lock);
        QFETCH(QString, outcome);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quelvaro-demo.db"));
        const qint64 ours = DemoDatabase::kApplicationId;
        const int current = DemoDatabase::kDataVersion;
        // The databases built here differ only in application id (0 for a foreign one) and in
        // stored version relative to kDataVersion.
        if (standing == "ours, older") {
            makeDatabase(path, ours, current - 1);
        } else if (standing == "ours, current") {
            makeDatabase(path, ours, current);
        } else if (standing == "ours, newer") {
            makeDatabase(path, ours, current + 1);
        } else if (standing == "foreign") {
            makeDatabase(path, 0, current);
        } else if (standing == "ours, truncated") {
            makeDatabase(path, ours, current);
            // Halving the size cuts away pages of marca but leaves a header that still reads as
            // ours and current.
            QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
        } else if (standing == "folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("quelvaro-demo.db")));
        } else if (standing != "missing") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // An empty file gets no bytes. The short file gets the 16-byte SQLite magic string
            // plus 30 bytes, under the 100-byte header a database needs.
            if (standing == "text")
                file.write("[CONFIG]\r\nSERVER=(local)\r\nDEMO=quelvaro-demo.db\r\n");
            else if (standing == "short")
                file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(30, '\1'));
        }
        // Snapshot for the refusals without a lock, which must leave every byte untouched.
        const QByteArray before = fileBytes(path);

        // Another connection in the middle of its work; a writer adds a row it
        // commits afterwards.
        SqliteDb other;
        // Only the BEGIN IMMEDIATE and BEGIN EXCLUSIVE locks insert a row. The reader just
        // selects, so marca ends with 41 or 40 rows.
        const bool writes =
            lock.startsWith("BEGIN IMMEDIATE") || lock.startsWith("BEGIN EXCLUSIVE");
        if (!lock.isEmpty()) {
            other = openFile(path);
            QCOMPARE(
                sqlite3_exec(other.get(), lock.toUtf8().constData(), nullptr, nullptr, nullptr),
                SQLITE_OK);
            if (writes)
                QCOMPARE(sqlite3_exec(other.get(), "INSERT INTO marca VALUES (1000, 'otro')",
                                      nullptr, nullptr, nullptr),
                         SQLITE_OK);
        }

        // ensure runs while the other connection, if any, is still in the middle of its
        // transaction.
        const Result<void> done = DemoDatabase::ensure(path, std::chrono::milliseconds(50));

        // The commit comes only after ensure returns, so the kept and refused cases can check that
        // the other connection's row landed.
        if (other) {
            QCOMPARE(sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            other.reset();
        }
        // Messages name the file by its absolute path with native separators.
        const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        if (outcome == "generated") {
            QVERIFY2(done.ok(), qPrintable(done ? QString() : done.error().message));
            QVERIFY(DemoDatabase::isCurrent(path));
            QCOMPARE(scalar(openFile(path).get(), "select count(*) from empresas"),
                     QVariant(qlonglong(3)));
        } else if (outcome == "kept") {
            QVERIFY2(done.ok(), qPrintable(done ? QString() : done.error().message));
            // Kept means marca is still there: 40 rows, plus the other writer's committed row when
            // one was added.
            QCOMPARE(scalar(openFile(path).get(), "select count(*) from marca"),
                     QVariant(qlonglong(writes ? 41 : 40)));
        } else {
            QVERIFY(!done.ok());
            QVERIFY2(done.error().message.startsWith(outcome.arg(shown)),
                     qPrintable(done.error().message));
            // Every refusal must also say that the file was not modified.
            QVERIFY(done.error().message.contains(QStringLiteral("no se modificó")));
            if (lock.isEmpty())
                QCOMPARE(fileBytes(path), before);
            else // the other connection's work is all there
                QCOMPARE(scalar(openFile(path).get(), "select count(*) from marca"),
                         QVariant(qlonglong(writes ? 41 : 40)));
        }
        // Nothing is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 standing == "missing" && outcome != "generated" ? QStringList()
                                                                 : QStringList{"quelvaro-demo.db"});
    }

    // Two programs that find the same older database at once: one replaces it
    // while the other waits for its lock, then finds it current.
    void twoProgramsUpdateAnOlderOneAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quelvaro-demo.db"));
        makeDatabase(path, DemoDatabase::kApplicationId, DemoDatabase::kDataVersion - 1);
        Result<void> other;
        // The thread writes other, and the test reads it only after join, so the two threads never
        // touch it at the same time.
        std::thread program([&other, &path] { other = DemoDatabase::ensure(path); });
        const Result<void> done = DemoDatabase::ensure(path);
        program.join();
        QVERIFY2(done.ok(), qPrintable(done ? QString() : done.error().message));
        QVERIFY2(other.ok(), qPrintable(other ? QString() : other.error().message));
        QVERIFY(DemoDatabase::isCurrent(path));
        // A single file remains, so neither call left a temporary copy behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"quelvaro-demo.db"});
    }

    void sqlTypes_data()
    {
        // parse maps a declared type to a kind, a one-letter class (N, L, D or C) and a length.
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("length");

        using K = DemoSqlType::Kind;
        QTest::newRow("int") << "int" << int(K::Int) << "N" << 4;
        QTest::newRow("smallint") << "SMALLINT" << int(K::Int) << "N" << 2;
        QTest::newRow("bigint") << "bigint" << int(K::BigInt) << "N" << 8;
        // decimal and numeric get length 19 whatever precision is written. numeric with scale 0
        // becomes BigInt rather than Decimal.
        QTest::newRow("decimal") << "decimal(12, 2)" << int(K::Decimal) << "N" << 19;
        QTest::newRow("numeric without decimals") << "NUMERIC(10,0)" << int(K::BigInt) << "N" << 19;
        QTest::newRow("money") << "money" << int(K::Decimal) << "N" << 8;
        QTest::newRow("float") << "float" << int(K::Float) << "N" << 8;
        QTest::newRow("bit") << "bit" << int(K::Bit) << "L" << 1;
        QTest::newRow("date") << "date" << int(K::Date) << "D" << 8;
        QTest::newRow("datetime") << "DATETIME" << int(K::DateTime) << "D" << 8;
        QTest::newRow("smalldatetime") << "smalldatetime" << int(K::DateTime) << "D" << 8;
        QTest::newRow("char") << "char(12)" << int(K::Char) << "C" << 12;
        QTest::newRow("char without size") << "char" << int(K::Char) << "C" << 1;
        QTest::newRow("nchar") << "nchar(3)" << int(K::Char) << "C" << 3;
        QTest::newRow("varchar") << "varchar(100)" << int(K::VarChar) << "C" << 100;
        // The unbounded types (max, text and image) report 2147483647, the largest int.
        QTest::newRow("varchar(max)") << "varchar(max)" << int(K::VarChar) << "C" << 2147483647;
        QTest::newRow("text") << "text" << int(K::VarChar) << "C" << 2147483647;
        QTest::newRow("varbinary(max)") << "varbinary(max)" << int(K::Binary) << "C" << 2147483647;
        QTest::newRow("binary") << "binary(16)" << int(K::Binary) << "C" << 16;
        QTest::newRow("image") << "image" << int(K::Binary) << "C" << 2147483647;
        // Bare letters are accepted too, without regard to case, as 'l' giving L shows. C takes a
        // size, and a bare N gives length 8.
        QTest::newRow("letter N") << "N" << int(K::Number) << "N" << 8;
        QTest::newRow("letter C with size") << "C(40)" << int(K::VarChar) << "C" << 40;
        QTest::newRow("letter D") << "D" << int(K::DateTime) << "D" << 8;
        QTest::newRow("letter L") << "l" << int(K::Bit) << "L" << 1;
        // Empty or unrecognised text gives Unknown with letter C and length 0.
        QTest::newRow("nothing") << "" << int(K::Unknown) << "C" << 0;
        QTest::newRow("unknown") << "geography" << int(K::Unknown) << "C" << 0;
    }

    void sqlTypes()
    {
        QFETCH(QString, declared);
        QFETCH(int, kind);
        QFETCH(QString, letter);
        QFETCH(int, length);
        const DemoSqlType type = DemoSqlType::parse(declared);
        QCOMPARE(int(type.kind), kind);
        QCOMPARE(QString(type.letter), letter);
        QCOMPARE(type.length, length);
    }

    void procedureHeaders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("error");

        // The header is the run of leading -- lines. Keywords match without regard to case, free
        // text is skipped, and the PARAM after SELECT 1 is dropped. Defaults keep their written
        // form, except text, which loses its quotes with '' turned into ', and NULL, which becomes
        // a null value. A bracketed column name may hold blanks.
        QTest::newRow("full header")
            << "-- PROCEDURE QuelvaroObtenListadoAñosRecibos\n-- free text\n"
               "--   param @llave int\n-- PARAM @nAyo decimal(12, 2) = -1.5\n"
               "-- PARAM @c varchar(5) = 'a''b = c'\n-- PARAM @d datetime = NULL\n"
               "-- COLUMN ayo int\n-- COLUMN [Nombre completo] C(40)\nSELECT 1;\n"
               "-- PARAM @late int\n"
            << "QuelvaroObtenListadoAñosRecibos"
            << QStringList{"@llave int", "@nAyo decimal(12, 2) = -1.5", "@c varchar(5) = a'b = c",
                           "@d datetime = NULL"}
            << QStringList{"ayo N4", "Nombre completo C40"} << "";
        // Errors begin with the file name passed to parse, and no procedure is returned.
        QTest::newRow("no name") << "-- PARAM @a int\nSELECT 1"
                                 << "" << QStringList{} << QStringList{}
                                 << "x.sql: no PROCEDURE line in the header";
        QTest::newRow("unknown type")
            << "-- PROCEDURE P\n-- PARAM @a whole\n"
            << "" << QStringList{} << QStringList{} << "x.sql: unknown type \"whole\" of @a";
        // Parameter names are compared without regard to case, so @A repeats @a, and the error
        // names the second spelling.
        QTest::newRow("parameter twice")
            << "-- PROCEDURE P\n-- PARAM @a int\n-- PARAM @A int\n"
            << "" << QStringList{} << QStringList{} << "x.sql: @A declared twice";
    }

    void procedureHeaders()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QStringList, parameters);
        QFETCH(QStringList, columns);
        QFETCH(QString, error);

        // why stays empty on success, matching the empty error column.
        QString why;
        const auto procedure = DemoProcedureCatalog::parse(QStringLiteral("x.sql"), text, &why);
        QCOMPARE(why, error);
        QCOMPARE(procedure.has_value(), error.isEmpty());
        if (!procedure)
            return;
        QCOMPARE(procedure->name, name);
        QStringList actualParameters;
        for (const DemoParameter &p : procedure->parameters) {
            QString item = p.name + QLatin1Char(' ') + p.typeText;
            // A null default is shown as NULL, and any other default is shown by its string form.
            if (p.hasDefault)
                item +=
                    QStringLiteral(" = ") +
                    (p.defaultValue.isNull() ? QStringLiteral("NULL") : p.defaultValue.toString());
            actualParameters.append(item);
        }
        QCOMPARE(actualParameters, parameters);
        QStringList actualColumns;
        // Each column is shown as its name, a blank, its letter and its length, as in "ayo N4".
        for (const DemoColumn &c : procedure->columns)
            actualColumns.append(
                QStringLiteral("%1 %2%3").arg(c.name, c.type.letter).arg(c.type.length));
        QCOMPARE(actualColumns, columns);
    }

    void findsProceduresWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("called");
        QTest::addColumn<QString>("found");
        QTest::newRow("as written") << "Obten_QuelvaroTiposNomina"
                                    << "Obten_QuelvaroTiposNomina";
        QTest::newRow("upper case") << "OBTEN_QUELVAROTIPOSNOMINA"
                                    << "Obten_QuelvaroTiposNomina";
        QTest::newRow("ñ, lower case") << "quelvaroobtenlistadoañosrecibos"
                                       << "QuelvaroObtenListadoAñosRecibos";
        QTest::newRow("Ñ, upper case") << "QUELVAROOBTENLISTADOAÑOSRECIBOS"
                                       << "QuelvaroObtenListadoAñosRecibos";
        QTest::newRow("n for ñ is another name") << "QuelvaroObtenListadoAnosRecibos"
                                                 << "";
        QTest::newRow("unknown") << "Obten_Nada"
                                 << "";
    }

    void findsProceduresWithoutRegardToCase()
    {
        QFETCH(QString, called);
        QFETCH(QString, found);
        // find matches without regard to case, ñ and Ñ included, but treats n and ñ as different
        // letters.
        const DemoProcedure *procedure = DemoProcedureCatalog::embedded().find(called);
        // A null result is compared as an empty name.
        QCOMPARE(procedure ? procedure->name : QString(), found);
    }
};

// The tests run without an application object.
QTEST_APPLESS_MAIN(TestDemoDatabase)
#include "tst_demo_database.moc"

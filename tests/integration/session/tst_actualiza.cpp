// The database script updater on the demo database: which scripts run, the
// version table's rows and statements, and the failures it lives through.

#include "support/TestSession.h"

#include "app/mdlActualiza.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The modification time every script gets unless a test passes another; the updater writes it into
// ActualizaDB as a compact date in Fecha and as hours, minutes and seconds in Hora, so the
// expected statements below are built from it.
const QDateTime kWritten(QDate(2024, 3, 5), QTime(14, 7, 9));

// Writes a script into the ActualDB folder under the current directory, creating the folder when
// needed, and sets the file's modification time so the recorded Fecha and Hora are predictable.
// QVERIFY failures only return from this helper, so the calling test goes on.
void writeScript(const QString &name, const QByteArray &content,
                 const QDateTime &written = kWritten)
{
    QDir().mkpath(QStringLiteral("ActualDB"));
    QFile file(QStringLiteral("ActualDB/") + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.flush(); // a later write would move the date again
    QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
}

// Two batches, each ended by a GO line; the second GO is lowercase, which the updater also
// accepts. The content is 100 bytes (51 + 2 + 2 + 2 for the first batch and its GO line, 37 + 2 +
// 2 + 2 for the second), the Longitud recorded for it.
const QByteArray kFirst = "CREATE TABLE cambios (folio int, texto varchar(40))\r\nGO\r\n"
                          "INSERT INTO cambios VALUES (1, 'uno')\r\ngo\r\n";
// One batch of 43 bytes (37 + 2 + 2 + 2), the Longitud recorded for it.
const QByteArray kSecond = "INSERT INTO cambios VALUES (2, 'dos')\r\nGO\r\n";

// What one updater run reported through its callbacks.
struct Run
{
    QStringList scripts; // "name:action"
    // Stays -1 when onInicio is never called.
    int maximum = -1;
    int steps = 0;
};

// Runs the updater once on a fresh mdlActualiza, collecting each callback into a Run; a false
// result is appended to scripts, so tests that compare scripts also catch a failed run.
Run update()
{
    Run run;
    mdlActualiza updater;
    updater.onInicio = [&run](int maximum) { run.maximum = maximum; };
    updater.onPaso = [&run] { ++run.steps; };
    updater.onScript = [&run](const QString &script, mdlActualiza::Accion accion) {
        run.scripts.append(script + QLatin1Char(':') +
                           (accion == mdlActualiza::Accion::Nuevo      ? "nuevo"
                            : accion == mdlActualiza::Accion::Cambiado ? "cambiado"
                                                                       : "omitido"));
    };
    const bool done = updater.Actualiza_BasedeDatos();
    if (!done)
        run.scripts.append(QStringLiteral("returned false"));
    return run;
}

// Reads the version table in insertion order as one string, cells joined by spaces and rows by
// '|', leaving out Fecha; tests compare it before and after a run to see whether any record
// changed.
QString versionTable()
{
    QStringList out;
    for (const Row &row : TestSession::rows("select Script, Longitud, Hora, CheckSum from "
                                            "ActualizaDB order by rowid")) {
        QStringList cells;
        for (const QVariant &cell : row)
            cells.append(cell.toString());
        out.append(cells.join(QLatin1Char(' ')));
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestActualiza : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    // Each test function gets its own TestSession, destroyed in cleanup, so no script, table or
    // record carries over between tests.
    void init() { m_session = std::make_unique<TestSession>(); }
    void cleanup() { m_session.reset(); }

    // With no ActualDB folder the updater still sends creaTabla, and that is the only statement:
    // no script is reported and ActualizaDB stays empty.
    void noFolderOnlyCreatesTheTable()
    {
        ScopedMessageRecorder messages;
        QCOMPARE(update().scripts, QStringList());
        QCOMPARE(m_session->sent, QStringList{mdlActualiza::creaTabla()});
        QCOMPARE(messages.count(), 0);
        QCOMPARE(TestSession::value("select count(*) from ActualizaDB").toInt(), 0);
        // Creating it again when it exists is no error.
        update();
        // The second run sends creaTabla against a table that already exists, and still no message
        // is raised.
        QCOMPARE(messages.count(), 0);
    }

    // Files are taken in name order regardless of case, and the .sql extension is matched
    // regardless of case; Otro.sql and the .txt file are never run or reported.
    void newScriptsRunInNameOrder()
    {
        writeScript("ActualizaQuelvaro002.sql", kSecond);
        writeScript("actualizaquelvaro001.SQL", kFirst);
        writeScript("Otro.sql", "INSERT INTO cambios VALUES (9, 'no')\r\nGO\r\n");
        writeScript("ActualizaQuelvaro003.txt", "INSERT INTO cambios VALUES (9, 'no')\r\nGO\r\n");
        ScopedMessageRecorder messages;
        const Run run = update();
        QCOMPARE(run.scripts,
                 (QStringList{"actualizaquelvaro001.SQL:nuevo", "ActualizaQuelvaro002.sql:nuevo"}));
        QCOMPARE(messages.count(), 0);
        const QString sum1 = QString::number(mdlActualiza::checksum(kFirst));
        const QString sum2 = QString::number(mdlActualiza::checksum(kSecond));
        // Each script gets its question on ActualizaDB, then its batches with the GO lines removed
        // and each batch keeping its own line ending, then an insert of its record with byte
        // length, date, time and checksum. Nothing of the second script is sent before the first
        // is recorded.
        QCOMPARE(
            m_session->sent,
            (QStringList{mdlActualiza::creaTabla(),
                         "select Script,Longitud,Fecha,Hora,CheckSum from dbo.ActualizaDB  where "
                         "script='actualizaquelvaro001.SQL'",
                         "CREATE TABLE cambios (folio int, texto varchar(40))\r\n",
                         "INSERT INTO cambios VALUES (1, 'uno')\r\n",
                         "insert into dbo.ActualizaDB (Script,Longitud,Fecha,Hora,CheckSum)Values("
                         "'actualizaquelvaro001.SQL','100','20240305','14:07:09','" +
                             sum1 + "')",
                         "select Script,Longitud,Fecha,Hora,CheckSum from dbo.ActualizaDB  where "
                         "script='ActualizaQuelvaro002.sql'",
                         "INSERT INTO cambios VALUES (2, 'dos')\r\n",
                         "insert into dbo.ActualizaDB (Script,Longitud,Fecha,Hora,CheckSum)Values("
                         "'ActualizaQuelvaro002.sql','43','20240305','14:07:09','" +
                             sum2 + "')"}));
        QCOMPARE(TestSession::value("select group_concat(texto, ',') from cambios").toString(),
                 QStringLiteral("uno,dos"));
        // Longitud is the file's byte count: 100 for kFirst and 43 for kSecond.
        QCOMPARE(versionTable(), QStringLiteral("actualizaquelvaro001.SQL 100 14:07:09 ") + sum1 +
                                     QStringLiteral("|ActualizaQuelvaro002.sql 43 14:07:09 ") +
                                     sum2);
    }

    // A script already recorded with the same content is reported as omitido: only creaTabla and
    // the question are sent, and its insert does not run again, so cambios keeps one row.
    void seenScriptsAreSkipped()
    {
        writeScript("ActualizaQuelvaro001.sql", kFirst);
        update();
        m_session->sent.clear();
        const Run run = update();
        QCOMPARE(run.scripts, QStringList{"ActualizaQuelvaro001.sql:omitido"});
        QCOMPARE(m_session->sent.size(), 2); // the table, the question
        QCOMPARE(TestSession::value("select count(*) from cambios").toInt(), 1);
    }

    // Each row first runs ActualizaQuelvaro001.sql with kFirst, then writes the second file three
    // days later and runs the updater again.
    void changes_data()
    {
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<QByteArray>("secondContent");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("rows"); // in cambios afterwards
        // One trailing space changes length and checksum, so the whole file runs again: the DROP
        // batch first, then the create and insert, leaving one row.
        QTest::newRow("one byte more runs it again, every batch")
            << "ActualizaQuelvaro001.sql"
            << QByteArray("DROP TABLE cambios\r\nGO\r\n") + kFirst + " "
            << "ActualizaQuelvaro001.sql:cambiado" << 1;
        // Records are keyed by name, so identical content under another name still runs and adds a
        // second row.
        QTest::newRow("the same content under a new name is a new script")
            << "ActualizaQuelvaro002.sql"
            << QByteArray("INSERT INTO cambios VALUES (1, 'uno')\r\nGO\r\n")
            << "ActualizaQuelvaro002.sql:nuevo" << 2;
        // Only the modification time differs, and that is not enough for a rerun.
        QTest::newRow("a new date alone changes nothing")
            << "ActualizaQuelvaro001.sql" << kFirst << "ActualizaQuelvaro001.sql:omitido" << 1;
    }
    void changes()
    {
        QFETCH(QString, secondName);
        QFETCH(QByteArray, secondContent);
        QFETCH(QString, action);
        QFETCH(int, rows);
        writeScript("ActualizaQuelvaro001.sql", kFirst);
        update();
        writeScript(secondName, secondContent, kWritten.addDays(3));
        m_session->sent.clear();
        ScopedMessageRecorder messages;
        const Run run = update();
        QVERIFY(run.scripts.contains(action));
        QCOMPARE(messages.count(), 0);
        const QString sum = QString::number(mdlActualiza::checksum(secondContent));
        // A changed script updates its existing record in place, as the last statement sent, with
        // the new length, the new date and the new checksum; the time is unchanged because addDays
        // keeps it.
        if (action.endsWith(QLatin1String("cambiado")))
            QCOMPARE(m_session->sent.last(),
                     QStringLiteral("update dbo.ActualizaDB set Longitud='%1',Fecha='20240308',"
                                    "Hora='14:07:09',CheckSum='%2' where Script = "
                                    "'ActualizaQuelvaro001.sql'")
                         .arg(secondContent.size())
                         .arg(sum));
        QCOMPARE(TestSession::value("select count(*) from cambios").toInt(), rows);
        // Whatever the action, the stored checksum for the second name matches its current
        // content.
        QCOMPARE(TestSession::value(QStringLiteral("select CheckSum from ActualizaDB where Script "
                                                   "= '%1'")
                                        .arg(secondName))
                     .toLongLong(),
                 mdlActualiza::checksum(secondContent));
    }

    // The middle batch fails on a missing table: one message under TAdoDataSource's error title,
    // yet the later batch still runs, giving uno and dos.
    void failingBatchIsReportedAndTheRestRuns()
    {
        writeScript("ActualizaQuelvaro001.sql",
                    kFirst + "INSERT INTO no_existe VALUES (1)\r\nGO\r\n" + kSecond);
        ScopedMessageRecorder messages;
        QCOMPARE(update().scripts, QStringList{"ActualizaQuelvaro001.sql:nuevo"});
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, TAdoDataSource::errorTitle());
        QCOMPARE(TestSession::value("select group_concat(texto, ',') from cambios").toString(),
                 QStringLiteral("uno,dos"));
        // Recorded: it is not tried again until its content changes.
        messages.clear();
        // The failed script was recorded anyway, so an unchanged file is skipped with no new
        // message.
        QCOMPARE(update().scripts, QStringList{"ActualizaQuelvaro001.sql:omitido"});
        QCOMPARE(messages.count(), 0);
    }

    // Text after the last GO is never sent: cambios keeps one row, yet the script is recorded.
    // maximum and steps are both 5, so every announced step is taken.
    void lastBatchWithoutGoIsDroppedButRecorded()
    {
        writeScript("ActualizaQuelvaro001.sql", kFirst + "INSERT INTO cambios VALUES (3, 'tres')");
        const Run run = update();
        QCOMPARE(run.scripts, QStringList{"ActualizaQuelvaro001.sql:nuevo"});
        QCOMPARE(run.maximum, 5);
        QCOMPARE(run.steps, 5);
        QCOMPARE(TestSession::value("select count(*) from cambios").toInt(), 1);
        QCOMPARE(TestSession::value("select count(*) from ActualizaDB").toInt(), 1);
    }

    // The content is chosen so its checksum is negative; the QVERIFY keeps the test meaningful if
    // checksum ever stops giving a negative value here.
    void negativeChecksumIsKept()
    {
        const QByteArray content = "-- " + QByteArray(20, 'z') + "\r\n";
        QVERIFY(mdlActualiza::checksum(content) < 0);
        writeScript("ActualizaQuelvaro001.sql", content);
        QCOMPARE(update().scripts, QStringList{"ActualizaQuelvaro001.sql:nuevo"});
        // The negative value is stored and read back unchanged, and the next run compares equal to
        // it, so the script is skipped.
        QCOMPARE(TestSession::value("select CheckSum from ActualizaDB").toLongLong(),
                 mdlActualiza::checksum(content));
        QCOMPARE(update().scripts, QStringList{"ActualizaQuelvaro001.sql:omitido"});
    }

    // A file that cannot be read runs nothing and is not recorded as run: it is
    // reported, and runs once it can be read. The script is a link to the
    // memory of this process, a file whose reading fails for anyone, root too.
    void unreadableFileIsReportedAndNotRecorded()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("ActualDB")));
        // The link makes the script depend on Linux's /proc; QFile::link creates a symbolic link
        // there.
        QVERIFY(QFile::link("/proc/self/mem", "ActualDB/ActualizaQuelvaro001.sql"));
        ScopedMessageRecorder messages;
        QCOMPARE(update().scripts, QStringList());
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.startsWith(
                     QStringLiteral("No se pudo leer el script ActualizaQuelvaro001.sql")),
                 qPrintable(messages.last().text));
        // No record means the script will be seen as new once it becomes readable.
        QCOMPARE(TestSession::value("select count(*) from ActualizaDB").toInt(), 0);

        // Removing the link first so writeScript creates a regular file instead of opening the
        // link.
        QVERIFY(QFile::remove("ActualDB/ActualizaQuelvaro001.sql"));
        writeScript("ActualizaQuelvaro001.sql", kFirst);
        QCOMPARE(update().scripts, QStringList{"ActualizaQuelvaro001.sql:nuevo"});
        QCOMPARE(TestSession::value("select count(*) from cambios").toInt(), 1);
    }

    // How a script's bytes are read as text.
    void scriptText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // or, when it is no text, the reason given

        const QString marks = QStringLiteral("’“”–€ñ");
        const QByteArray utf8 = marks.toUtf8();
        // The little-endian bytes are copied straight from QString's UTF-16 storage.
        QByteArray utf16le(reinterpret_cast<const char *>(marks.utf16()), marks.size() * 2);
        QByteArray utf16be;
        // Big-endian bytes are built by hand, high byte first.
        for (const QChar c : marks)
            utf16be += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xFF));
        QTest::newRow("UTF-8") << utf8 << marks;
        QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + utf8 << marks;
        QTest::newRow("UTF-16 LE with its mark") << "\xFF\xFE" + utf16le << marks;
        QTest::newRow("UTF-16 BE with its mark") << "\xFE\xFF" + utf16be << marks;
        QTest::newRow("Windows-1252") << QByteArray("\x92\x93\x94\x96\x80\xF1") << marks;
        QTest::newRow("Windows-1252, its undefined codes")
            << QByteArray("\x81\x8D") << QStringLiteral("\u0081\u008D");
        // A trailing end-of-file control byte is dropped from the text.
        QTest::newRow("a final end-of-file mark") << QByteArray("go\x1A") << "go";
        // Empty input is valid text and reads as an empty string.
        QTest::newRow("nothing") << QByteArray() << "";
        QTest::newRow("UTF-16 LE without its mark")
            << utf16le
            << "contiene bytes nulos (¿está guardado en UTF-16 sin marca de orden de "
               "bytes?)";
        // Any NUL byte, not only UTF-16 without a mark, gives the same reason.
        QTest::newRow("a NUL byte in text")
            << QByteArray("select 1\r\n") + '\0' + "GO\r\n"
            << "contiene bytes nulos (¿está guardado en UTF-16 sin marca de orden de bytes?)";
        QTest::newRow("UTF-8 mark, other bytes") << QByteArray("\xEF\xBB\xBF\x92")
                                                 << "tiene la marca de UTF-8, pero su contenido "
                                                    "no es UTF-8 válido";
        QTest::newRow("UTF-16 mark, odd length")
            << "\xFF\xFE" + utf16le + "a"
            << "tiene la marca de UTF-16, pero su contenido no "
               "es UTF-16 válido";
        // The explicit length keeps the embedded NUL bytes, which would otherwise end the literal
        // early.
        QTest::newRow("UTF-16 mark, a lone surrogate") << QByteArray("\xFF\xFE\x00\xD8"
                                                                     "a\x00",
                                                                     6)
                                                       << "tiene la marca de UTF-16, pero su "
                                                          "contenido no es UTF-16 válido";
        // A UTF-16 LE mark followed by NUL characters: the reason names NUL characters instead of
        // NUL bytes.
        QTest::newRow("UTF-32 LE with its mark")
            << QByteArray("\xFF\xFE\0\0a\0\0\0", 8) << "contiene caracteres nulos";
    }
    // texto either succeeds with the decoded text or fails with a reason; the expected string
    // stands for whichever one applies.
    void scriptText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const mdlActualiza::Texto read = mdlActualiza::texto(bytes);
        QCOMPARE(read.ok ? read.texto : read.motivo, text);
        // ok must be false exactly when the expected string is one of the reasons, both of which
        // start with those two prefixes.
        QCOMPARE(read.ok, !text.startsWith(QLatin1String("contiene")) &&
                              !text.startsWith(QLatin1String("tiene la marca")));
    }

    // Scripts in each encoding run with their characters intact; one that is
    // no text is reported by name, neither run nor recorded, and the others go on.
    void encodings()
    {
        const QString marks = QStringLiteral("’“”–€ ñ");
        const QString script = QStringLiteral("CREATE TABLE IF NOT EXISTS textos (origen "
                                              "varchar(20), texto varchar(40))\r\nGO\r\n"
                                              "INSERT INTO textos VALUES ('%1', '") +
                               marks + QStringLiteral("')\r\nGO\r\n");
        // Encodes text as UTF-16 with its byte-order mark, little or big endian per the flag.
        const auto utf16 = [](const QString &text, bool little) {
            QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
            for (const QChar c : text) {
                const char high = char(c.unicode() >> 8);
                const char low = char(c.unicode() & 0xFF);
                bytes += little ? QByteArray(1, low) + high : QByteArray(1, high) + low;
            }
            return bytes;
        };
        // toLatin1 turns every character outside Latin-1 into '?', and the same call on marks
        // yields the same bytes, so the replace finds them and puts the single-byte codes in their
        // place.
        QByteArray cp1252 = script.arg("1252").toLatin1();
        cp1252.replace(QString(marks).toLatin1(), QByteArray("\x92\x93\x94\x96\x80 \xF1"));
        writeScript("ActualizaQuelvaro001.sql", script.arg("utf8").toUtf8());
        writeScript("ActualizaQuelvaro002.sql", "\xEF\xBB\xBF" + script.arg("utf8 bom").toUtf8());
        writeScript("ActualizaQuelvaro003.sql", utf16(script.arg("utf16le"), true));
        writeScript("ActualizaQuelvaro004.sql", utf16(script.arg("utf16be"), false));
        writeScript("ActualizaQuelvaro005.sql", cp1252);
        // Dropping the first two bytes removes the mark, leaving UTF-16 that cannot be told apart
        // from text with NUL bytes.
        writeScript("ActualizaQuelvaro006.sql", utf16(script.arg("sin marca"), true).mid(2));

        ScopedMessageRecorder messages;
        // ActualizaQuelvaro006.sql is not reported through onScript at all, while the scripts
        // before it still run.
        QCOMPARE(update().scripts,
                 (QStringList{"ActualizaQuelvaro001.sql:nuevo", "ActualizaQuelvaro002.sql:nuevo",
                              "ActualizaQuelvaro003.sql:nuevo", "ActualizaQuelvaro004.sql:nuevo",
                              "ActualizaQuelvaro005.sql:nuevo"}));
        QCOMPARE(messages.count(), 1);
        // The rejected script is reported as a Stop message naming the file and the reason given
        // by texto.
        QCOMPARE(messages.last().kind, MsgKind::Stop);
        QVERIFY2(messages.last().text.startsWith(QStringLiteral(
                     "El script ActualizaQuelvaro006.sql no es un archivo de texto: contiene "
                     "bytes nulos")),
                 qPrintable(messages.last().text));
        QStringList read;
        for (const Row &row : TestSession::rows("select origen, texto from textos order by rowid"))
            read.append(row.value(0).toString() + QLatin1Char('=') + row.value(1).toString());
        // Each encoding's characters reach the table unchanged, in run order.
        QCOMPARE(read, (QStringList{"utf8=" + marks, "utf8 bom=" + marks, "utf16le=" + marks,
                                    "utf16be=" + marks, "1252=" + marks}));
        // The rejected script has no record, so it counts as new once it is readable.
        QCOMPARE(TestSession::value("select count(*) from ActualizaDB where Script = "
                                    "'ActualizaQuelvaro006.sql'")
                     .toInt(),
                 0);

        // Saved again as text, it runs the next time.
        writeScript("ActualizaQuelvaro006.sql", script.arg("sin marca").toUtf8());
        messages.clear();
        // After being rewritten as UTF-8, the script that had no record is reported as nuevo with
        // no message.
        QVERIFY(update().scripts.contains("ActualizaQuelvaro006.sql:nuevo"));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(
            TestSession::value("select texto from textos where origen = 'sin marca'").toString(),
            marks);
    }

    // A changed script that is no longer text is reported and keeps its record,
    // so that it runs once it is text again.
    void changedIntoNoText()
    {
        // The first run records kFirst; the rewrite then changes both length and checksum.
        writeScript("ActualizaQuelvaro001.sql", kFirst);
        update();
        const QString recorded = versionTable();
        writeScript("ActualizaQuelvaro001.sql",
                    QByteArray("DROP TABLE cambios\r\n") + '\0' + "GO\r\n");
        ScopedMessageRecorder messages;
        QCOMPARE(update().scripts, QStringList());
        QCOMPARE(messages.count(), 1);
        // The failed read leaves the old record untouched, and the DROP batch never ran, so
        // cambios keeps its row.
        QCOMPARE(versionTable(), recorded);
        QCOMPARE(TestSession::value("select count(*) from cambios").toInt(), 1);
    }

    // A data source with no backend fails every statement, yet the updater still reports the
    // script as nuevo.
    void closedConnectionRecordsNothing()
    {
        writeScript("ActualizaQuelvaro001.sql", kFirst);
        auto demo = appData().oAdo;
        appData().oAdo = std::make_shared<TAdoDataSource>(nullptr);
        ScopedMessageRecorder messages;
        QCOMPARE(update().scripts, QStringList{"ActualizaQuelvaro001.sql:nuevo"});
        // The table, the question, two batches and the record: each reported.
        QCOMPARE(messages.count(), 5);
        // The demo source is put back before the check so the query reaches the demo database; no
        // record from the failed run is found there.
        appData().oAdo = demo;
        QCOMPARE(TestSession::rows("select * from ActualizaDB").size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestActualiza)
#include "tst_actualiza.moc"

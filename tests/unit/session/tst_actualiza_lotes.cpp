// How the database updater reads a script: its checksum and its batches.

#include "app/mdlActualiza.h"

#include <QTest>

class TestActualizaLotes : public QObject
{
    Q_OBJECT

private slots:
    // The expected sums are fixed values, and only how the rows relate is spelled out here: a
    // single trailing 0x1A byte is dropped before summing, so "abc" and "abc\x1a" agree, while of
    // two marks only the last one is dropped.
    void checksum_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("abc") << QByteArray("abc") << qint64(38404390);
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("a final end-of-file mark is left out")
            << QByteArray("abc\x1a") << qint64(38404390);
        QTest::newRow("only the last mark") << QByteArray("\x1a\x1a") << qint64(1703962);
        // Twenty-three bytes already give a negative sum, so the result has to be compared as a
        // signed value.
        QTest::newRow("read as signed") << QByteArray(23, 'z') << qint64(-2088236298);
        QTest::newRow("one byte more changes it") << QByteArray(200, 'z') << qint64(1829986128);
    }
    void checksum()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, expected);
        QCOMPARE(mdlActualiza::checksum(content), expected);
    }

    // Each row gives the decoded batches and, in a second list, the zero-based line of the GO that
    // closed each batch; lotes and lotesPorLinea must agree with both lists.
    void batches_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("batches");
        QTest::addColumn<QList<int>>("closingLines");

        QTest::newRow("every spelling of GO ends a batch")
            << QByteArray("a\r\ngo\r\nb\r\nGO\r\nc\r\n  Go  \r\nd\r\nGOTO fin\r\n")
            << QStringList{"a\r\n", "b\r\n", "c\r\n", "d\r\n"} << QList<int>{1, 3, 5, 7};
        QTest::newRow("two GO lines send no empty batch")
            << QByteArray("a\r\nGO\r\nGO\r\n   \r\nGO\r\nb\r\nGO\r\n")
            << QStringList{"a\r\n", "b\r\n"} << QList<int>{1, 6};
        QTest::newRow("indentation goes line by line")
            << QByteArray("CREATE TABLE t (\r\n    a int,\r\n\tb int\r\n)\r\nGO\r\n")
            << QStringList{"CREATE TABLE t (\r\na int,\r\nb int\r\n)\r\n"} << QList<int>{4};
        QTest::newRow("without a final GO the last batch is dropped")
            << QByteArray("a\r\nGO\r\nb\r\n") << QStringList{"a\r\n"} << QList<int>{1};
        QTest::newRow("blank lines stay inside a batch")
            << QByteArray("\r\na\r\n\r\nb\r\nGO") << QStringList{"\r\na\r\n\r\nb\r\n"}
            << QList<int>{4};
        QTest::newRow("line feeds alone end lines too")
            << QByteArray("a\nb\ngo\n") << QStringList{"a\r\nb\r\n"} << QList<int>{2};
        QTest::newRow("only the first 1000 characters of a line count")
            << QByteArray(995, ' ') + "GO\r\na\r\n" + QByteArray(1000, ' ') + "GO\r\nGO\r\n"
            << QStringList{"a\r\n\r\n"} << QList<int>{3};
        QTest::newRow("nothing") << QByteArray() << QStringList{} << QList<int>{};
        QTest::newRow("UTF-8 text")
            << QByteArray("select 'año'\r\nGO\r\n")
            << QStringList{QStringLiteral("select 'año'\r\n")} << QList<int>{1};
        // Bytes that are not valid UTF-8 are read as Windows-1252, where 0xF1 is ñ.
        QTest::newRow("Windows-1252 text")
            << QByteArray("select 'a\xf1o'\r\nGO\r\n")
            << QStringList{QStringLiteral("select 'año'\r\n")} << QList<int>{1};
    }
    void batches()
    {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, batches);
        QFETCH(QList<int>, closingLines);
        QCOMPARE(mdlActualiza::lotes(script), batches);
        QList<int> lines;
        // Each Lote carries the line that closed it, and only that field is collected here.
        for (const mdlActualiza::Lote &lote : mdlActualiza::lotesPorLinea(script))
            lines.append(lote.linea);
        QCOMPARE(lines, closingLines);
    }
};

QTEST_APPLESS_MAIN(TestActualizaLotes)
#include "tst_actualiza_lotes.moc"

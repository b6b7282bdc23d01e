// The BIFF2 records, byte by byte.

#include "support/XlsTestSupport.h"
#include "output/xls/Biff2Writer.h"
#include "output/xls/Windows1252.h"
#include "output/xls/XlsSheet.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QTest>

using XlsTest::hex;

namespace {

// The bytes one call on a fresh writer produces.
template <typename Fn> QByteArray bytesOf(Fn fn)
{
    // The writer is flushed before the array is returned, so the array holds every byte the call
    // produced.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Biff2Writer writer(&buffer);
    fn(writer);
    writer.flush();
    return bytes;
}

} // namespace

class TestBiff2 : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a text with the Windows-1252 bytes expected for it, in the form XlsTest::hex
    // prints them.
    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("ascii") << "Sueldo 2024"
                               << "53 75 65 6c 64 6f 20 32 30 32 34";
        QTest::newRow("spanish letters") << QStringLiteral("áéíóúñÑü") << "e1 e9 ed f3 fa f1 d1 fc";
        QTest::newRow("inverted marks") << QStringLiteral("¿¡") << "bf a1";
        QTest::newRow("high block") << QStringLiteral("€–—“”Œœ") << "80 96 97 93 94 8c 9c";
        // A character outside the code page becomes a single '?' (0x3f). A surrogate pair counts
        // as one character and gives one '?'. A lone surrogate and 0x81, which the code page
        // leaves undefined, also give '?'.
        QTest::newRow("not in code page") << QStringLiteral("a漢b") << "61 3f 62";
        QTest::newRow("pair of surrogates is one char") << QStringLiteral("a😀b") << "61 3f 62";
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QLatin1Char('x') << "3f 78";
        QTest::newRow("C1 control") << QString(QChar(0x81)) << "3f";
    }
    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QString, bytes);
        QCOMPARE(hex(Windows1252::encode(text)), bytes);
    }

    // columnType is a one-letter field type: N numeric, C text, L logical, D date; font and
    // borders end up in the cell's attribute bytes.
    void cellRecords_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("columnType");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("borders");
        QTest::addColumn<QString>("record");
        // In a numeric column, whole values from 0 to 65535, stored as int or double, give the
        // two-byte INTEGER record; 12.5, 70000, 65536 and -3 all fall outside that and give the
        // eight-byte NUMBER record.
        QTest::newRow("12 is an INTEGER")
            << QVariant(12) << "N" << 0 << 0 << "02 00 09 00 04 00 01 00 00 00 00 0c 00";
        QTest::newRow("12.0 is whole")
            << QVariant(12.0) << "N" << 0 << 0 << "02 00 09 00 04 00 01 00 00 00 00 0c 00";
        QTest::newRow("65535 still INTEGER")
            << QVariant(65535) << "N" << 0 << 0 << "02 00 09 00 04 00 01 00 00 00 00 ff ff";
        QTest::newRow("0 INTEGER")
            << QVariant(qlonglong(0)) << "N" << 0 << 0 << "02 00 09 00 04 00 01 00 00 00 00 00 00";
        QTest::newRow("12.5 NUMBER") << QVariant(12.5) << "N" << 0 << 0
                                     << "03 00 0f 00 04 00 01 00 00 00 00 00 00 00 00 00 00 29 40";
        QTest::newRow("70000 NUMBER") << QVariant(70000) << "N" << 0 << 0
                                      << "03 00 0f 00 04 00 01 00 00 00 00 00 00 00 00 00 17 f1 40";
        QTest::newRow("65536 NUMBER") << QVariant(65536.0) << "N" << 0 << 0
                                      << "03 00 0f 00 04 00 01 00 00 00 00 00 00 00 00 00 00 f0 40";
        QTest::newRow("-3 NUMBER") << QVariant(-3) << "N" << 0 << 0
                                   << "03 00 0f 00 04 00 01 00 00 00 00 00 00 00 00 00 00 08 c0";
        // In a numeric column, text is read as a number even with a leading blank, while a text
        // column keeps "12" as a LABEL.
        QTest::newRow("decimal text of a numeric column")
            << QVariant(QStringLiteral(" 1234.50")) << "N" << 0 << 0
            << "03 00 0f 00 04 00 01 00 00 00 00 00 00 00 00 00 4a 93 40";
        QTest::newRow("numeric-looking text of a text column")
            << QVariant(QStringLiteral("12")) << "C" << 0 << 0
            << "04 00 0a 00 04 00 01 00 00 00 00 02 31 32";
        QTest::newRow("LABEL in code page 1252") << QVariant(QStringLiteral("Año")) << "C" << 0 << 0
                                                 << "04 00 0b 00 04 00 01 00 00 00 00 03 41 f1 6f";
        // The length byte counts the trailing blanks, since the text is written untrimmed.
        QTest::newRow("trailing blanks kept") << QVariant(QStringLiteral("ab  ")) << "C" << 0 << 0
                                              << "04 00 0c 00 04 00 01 00 00 00 00 04 61 62 20 20";
        QTest::newRow("true BOOLERR")
            << QVariant(true) << "L" << 0 << 0 << "05 00 09 00 04 00 01 00 00 00 00 01 00";
        QTest::newRow("false BOOLERR")
            << QVariant(false) << "L" << 0 << 0 << "05 00 09 00 04 00 01 00 00 00 00 00 00";
        // A null QVariant, with or without a type, gives a BLANK record that carries no value.
        QTest::newRow("null BLANK")
            << QVariant() << "C" << 0 << 0 << "01 00 07 00 04 00 01 00 00 00 00";
        QTest::newRow("null of a type BLANK") << QVariant(QMetaType(QMetaType::Int)) << "N" << 0
                                              << 0 << "01 00 07 00 04 00 01 00 00 00 00";
        // Dates become day numbers in the 1900 system: 1 March 1900 is 61 (0x3d) and 31 January
        // 2024 is 45322 (0xb10a), and each goes as an INTEGER while it fits in two bytes.
        QTest::newRow("1 March 1900 is day 61") << QVariant(QDate(1900, 3, 1)) << "D" << 0 << 0
                                                << "02 00 09 00 04 00 01 00 00 00 00 3d 00";
        QTest::newRow("date as day number") << QVariant(QDate(2024, 1, 31)) << "D" << 0 << 0
                                            << "02 00 09 00 04 00 01 00 00 00 00 0a b1";
        QTest::newRow("date-time keeps its day")
            << QVariant(QDateTime(QDate(2024, 1, 31), QTime(18, 30))) << "D" << 0 << 0
            << "02 00 09 00 04 00 01 00 00 00 00 0a b1";
        // By 2100 the day number is past 65535, so it goes as a NUMBER; a date before 1900 gives a
        // negative day, which is also written as a NUMBER.
        QTest::newRow("day number past two bytes")
            << QVariant(QDate(2100, 1, 1)) << "D" << 0 << 0
            << "03 00 0f 00 04 00 01 00 00 00 00 00 00 00 00 b0 d5 f1 40";
        QTest::newRow("date before 1900")
            << QVariant(QDate(1850, 1, 1)) << "D" << 0 << 0
            << "03 00 0f 00 04 00 01 00 00 00 00 00 00 00 00 00 d5 d1 c0";
        QTest::newRow("invalid date BLANK")
            << QVariant(QDate()) << "D" << 0 << 0 << "01 00 07 00 04 00 01 00 00 00 00";
        // The font index sits in the top two bits of the second attribute byte, so font 1 is 0x40,
        // font 2 is 0x80 and font 3 is 0xc0; the borders byte follows unchanged.
        QTest::newRow("font 1") << QVariant(7) << "N" << 1 << 0
                                << "02 00 09 00 04 00 01 00 00 40 00 07 00";
        QTest::newRow("font 2, four borders")
            << QVariant(7) << "N" << 2 << 0x78 << "02 00 09 00 04 00 01 00 00 80 78 07 00";
        QTest::newRow("font 3") << QVariant(7) << "N" << 3 << 0
                                << "02 00 09 00 04 00 01 00 00 c0 00 07 00";
    }
    void cellRecords()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, columnType);
        QFETCH(int, font);
        QFETCH(int, borders);
        QFETCH(QString, record);
        const QByteArray bytes = bytesOf([&](Biff2Writer &w) {
            w.value(4, 1, font, static_cast<quint8>(borders), value, columnType.at(0));
        });
        QCOMPARE(hex(bytes), record);
    }

    // Each row gives a text and the length a LABEL record should end up with.
    void longTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("written");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("255") << QString(255, QLatin1Char('x')) << 255;
        QTest::newRow("256 keeps 255") << QString(256, QLatin1Char('x')) << 255;
        QTest::newRow("1000 accented keeps 255") << QString(1000, QChar(0xF1)) << 255;
    }
    // The data holds row, column and three attribute bytes in its first seven bytes, the length in
    // byte 7 and the text after that. Texts of 256 or 1000 characters are cut to 255 before
    // encoding, each character becoming one byte.
    void longTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, written);
        const QList<XlsTest::Record> records =
            XlsTest::records(bytesOf([&](Biff2Writer &w) { w.label(0, 0, 0, 0, text); }));
        QCOMPARE(records.size(), 1);
        QCOMPARE(static_cast<int>(static_cast<quint8>(records[0].data.at(7))), written);
        QCOMPARE(records[0].data.size(), 8 + written);
        QCOMPARE(records[0].data.mid(8), Windows1252::encode(text.left(written)));
    }

    // The width is 256 units per character plus 184: 8 gives 2232, 40 gives 10424 and 0 gives 184.
    // The count is first limited to 0..255, so 255, 256 and 2147483647 all give 65464, and -1
    // gives 184.
    void columnWidths_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("units");
        QTest::newRow("8") << 8 << 2232;
        QTest::newRow("40") << 40 << 10424;
        QTest::newRow("1") << 1 << 440;
        QTest::newRow("0") << 0 << 184;
        QTest::newRow("255 is the widest") << 255 << 65464;
        QTest::newRow("256 limited to 255") << 256 << 65464;
        QTest::newRow("varchar(max) size") << 2147483647 << 65464;
        QTest::newRow("negative as 0") << -1 << 184;
    }
    void columnWidths()
    {
        QFETCH(int, characters);
        QFETCH(int, units);
        const QList<XlsTest::Record> records =
            XlsTest::records(bytesOf([&](Biff2Writer &w) { w.columnWidth(3, characters); }));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].type, quint16(0x0024));
        // The first two bytes are the first and last column, both 3 here; the width follows as a
        // little-endian 16-bit value.
        QCOMPARE(hex(records[0].data.left(2)), QStringLiteral("03 03"));
        QCOMPARE(int(qFromLittleEndian<quint16>(records[0].data.constData() + 2)), units);
    }

    // The records before the first cell and after the last one, whole.
    void fileFrame()
    {
        // The table has two columns and no rows.
        ExportTable table;
        table.names = {QStringLiteral("Importe"), QStringLiteral("Nombre")};
        table.types = {QStringLiteral("N"), QStringLiteral("C")};
        table.sizes = {12, 40};
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(XlsSheet::write(&buffer, XlsSheet::Layout::Listing, {}, table).ok());

        // The numeric column gets 8 characters (0x08b8) although its size is 12, while the text
        // column gets its size of 40 (0x28b8), by the 256-per-character rule.
        const QStringList expectedHead = {
            "0009: 05 00 10 00",             // BOF: version 5, worksheet
            "0042: e4 04",                   // CODEPAGE 1252
            "000d: 01 00",                   // CALCMODE
            "000c: 01 00",                   // CALCCOUNT
            "000f: 01 00",                   // REFMODE
            "0011: 00 00",                   // ITERATION
            "0010: fc a9 f1 d2 4d 62 50 3f", // DELTA 0.001
            "000e: 01 00",                   // PRECISION
            "0022: 00 00",                   // DATEMODE 1900
            "0025: ff 80",                   // DEFAULTROWHEIGHT
            "0031: c8 00 00 00 05 41 72 69 61 6c",
            "0031: f0 00 01 00 0c 41 72 69 61 6c 20 4e 61 72 72 6f 77",
            "0031: c8 00 01 00 0c 41 72 69 61 6c 20 4e 61 72 72 6f 77",
            "0031: a0 00 00 00 0c 41 72 69 61 6c 20 4e 61 72 72 6f 77",
            "0040: 00 00",                   // BACKUP
            "001f: 01 00",                   // BUILTINFMTCOUNT
            "001e: 07 47 65 6e 65 72 61 6c", // "General"
            "001e: 04 30 2e 30 30",          // "0.00"
            "0024: 00 00 b8 08",             // numeric column: 8 characters whatever its size
            "0024: 01 01 b8 28",             // text column: its size, 40
        };
        const QStringList expectedTail = {
            "001b: 00 00", // HORIZONTALPAGEBREAKS
            "001a: 00 00", // VERTICALPAGEBREAKS
            "0012: 00 00", // PROTECT
            "000a: ",      // EOF
        };
        QStringList written;
        // Each record is printed as its type in four hex digits followed by its data, so a
        // mismatch shows which record differs.
        for (const XlsTest::Record &r : XlsTest::records(bytes))
            written.append(QStringLiteral("%1: ").arg(r.type, 4, 16, QLatin1Char('0')) +
                           hex(r.data));
        // Only the head and the tail are compared; the records between them are left out of this
        // check.
        QCOMPARE(written.mid(0, expectedHead.size()), expectedHead);
        QCOMPARE(written.mid(written.size() - expectedTail.size()), expectedTail);
    }

    void deviceRefusing()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // Opened read-only, the buffer refuses every write, so XlsSheet::write has to report the
        // failure in its Result.
        buffer.open(QIODevice::ReadOnly);
        ExportTable table;
        table.names = {QStringLiteral("A")};
        const Result<void> written = XlsSheet::write(&buffer, XlsSheet::Layout::Listing, {}, table);
        QVERIFY(!written.ok());
        QCOMPARE(written.error().message, QStringLiteral("La escritura fallo."));
    }
};

QTEST_GUILESS_MAIN(TestBiff2)
#include "tst_biff2.moc"

#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstring>

// Reading written sheets back, independently of the writer: the BIFF records
// by hand, and whole files through Debian's xlrd and openpyxl.
namespace XlsTest {

struct Record
{
    quint16 type = 0;
    QByteArray data;
};

inline QList<Record> records(const QByteArray &bytes)
{
    QList<Record> list;
    qsizetype at = 0;
    while (at + 4 <= bytes.size()) {
        Record record;
        record.type = qFromLittleEndian<quint16>(bytes.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(bytes.constData() + at + 2);
        record.data = bytes.mid(at + 4, length);
        list.append(record);
        at += 4 + length;
    }
    return list;
}

inline QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// One cell record as "row,col fF bBB KIND value", e.g. "4,0 f0 b00 INTEGER 12".
inline QString describeCell(const Record &r)
{
    if (r.type < 0x0001 || r.type > 0x0005 || r.data.size() < 7)
        return QString();
    const auto u16 = [&r](int at) { return qFromLittleEndian<quint16>(r.data.constData() + at); };
    const int row = u16(0);
    const int col = u16(2);
    const int font = (static_cast<quint8>(r.data.at(5)) >> 6) & 3;
    const int borders = static_cast<quint8>(r.data.at(6));
    QString kind;
    QString value;
    switch (r.type) {
    case 0x0001:
        kind = QStringLiteral("BLANK");
        break;
    case 0x0002:
        kind = QStringLiteral("INTEGER");
        value = QString::number(u16(7));
        break;
    case 0x0003: {
        kind = QStringLiteral("NUMBER");
        const quint64 bits = qFromLittleEndian<quint64>(r.data.constData() + 7);
        double number;
        std::memcpy(&number, &bits, sizeof number);
        value = QString::number(number, 'g', 15);
        break;
    }
    case 0x0004:
        kind = QStringLiteral("LABEL");
        value = QString::fromLatin1(r.data.mid(8, static_cast<quint8>(r.data.at(7))));
        break;
    case 0x0005:
        kind = QStringLiteral("BOOLERR");
        value = QString::number(r.data.at(7));
        break;
    default:
        return QString();
    }
    QString text = QStringLiteral("%1,%2 f%3 b%4 %5")
                       .arg(row)
                       .arg(col)
                       .arg(font)
                       .arg(borders, 2, 16, QLatin1Char('0'))
                       .arg(kind);
    if (!value.isNull())
        text += QLatin1Char(' ') + value;
    return text;
}

// Every cell of a file's records, in file order.
inline QStringList cells(const QByteArray &bytes)
{
    QStringList list;
    for (const Record &r : records(bytes)) {
        const QString cell = describeCell(r);
        if (!cell.isEmpty())
            list.append(cell);
    }
    return list;
}

// The cells of a written .xls or .xlsx as the reader script reports them
// (see read_sheet.py); an object with "error" when the reader failed.
inline QJsonObject readBack(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(QUELVARO_SOURCE_DIR "/tests/unit/xls/read_sheet.py"), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return QJsonObject{
            {QStringLiteral("error"), QString::fromUtf8(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace XlsTest

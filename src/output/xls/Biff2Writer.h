#pragma once

#include "output/xls/SheetValue.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

#include <memory>

class QIODevice;

// Writes the records of a one-sheet BIFF2 (Excel 2.x) file to a device, as
// they come: records go through a small buffer straight to the device, and
// no sheet is held in memory. The caller writes the records in file order.
//
// The format's limits, and how they are met:
// - a text cell holds at most 255 characters: a longer text keeps its first
//   255 (kMaxTextChars);
// - a column is at most 255 characters wide: wider declared sizes are written
//   as 255, negative ones as 0 (kMaxColumnChars);
// - a sheet has 16384 rows and 256 columns (kMaxRows, kMaxColumns): the
//   layouts check their extent before they write anything.
class Biff2Writer
{
public:
    static constexpr int kMaxTextChars = 255;
    static constexpr int kMaxColumnChars = 255;
    static constexpr int kMaxRows = 16384;
    static constexpr int kMaxColumns = 256;

    // Border bits of a cell's third attribute byte.
    enum Border : quint8 {
        NoBorder = 0,
        LeftBorder = 0x08,
        RightBorder = 0x10,
        TopBorder = 0x20,
        BottomBorder = 0x40,
        AllBorders = 0x78,
    };

    // Font attribute bits.
    enum FontAttribute : quint16 { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    explicit Biff2Writer(QIODevice *device);
    ~Biff2Writer();
    Biff2Writer(const Biff2Writer &) = delete;
    Biff2Writer &operator=(const Biff2Writer &) = delete;

    // BOF, then CODEPAGE 1252: without it other readers than Excel take the
    // texts as ASCII and lose accents and "ñ".
    void beginSheet();
    // CALCMODE, CALCCOUNT, REFMODE, ITERATION, DELTA, PRECISION, DATEMODE,
    // DEFAULTROWHEIGHT.
    void calculationSettings();
    void font(int heightTwips, quint16 attributes, const QString &name);
    void backup(bool on);
    void builtinFormatCount(quint16 count);
    void format(const QString &pattern);
    void columnWidth(int column, int characters);

    // Cells. font is the font entry (0 to 3), borders the Border bits.
    void blank(int row, int column, int font, quint8 borders);
    void integer(int row, int column, int font, quint8 borders, quint16 value);
    void number(int row, int column, int font, quint8 borders, double value);
    void label(int row, int column, int font, quint8 borders, QStringView text);
    void boolean(int row, int column, int font, quint8 borders, bool value);
    // A value of a result row, in the record its kind calls for.
    void value(int row, int column, int font, quint8 borders, const QVariant &value,
               QChar columnType = QLatin1Char('C'));
    void value(int row, int column, int font, quint8 borders, const SheetValue &value);

    // HORIZONTALPAGEBREAKS, VERTICALPAGEBREAKS, PROTECT and EOF; then the
    // buffer goes to the device.
    void endSheet();

    // Sends what is buffered to the device; false when the device refused
    // any of the bytes so far.
    bool flush();
    bool ok() const { return !m_failed; }
    QString errorString() const;

    // Width in 1/256 of a character: (characters + 0.72) * 256, rounded, with
    // characters limited to 0..255.
    static quint16 columnWidthUnits(int characters);
    // Day number of a date as the sheet counts it: 1 March 1900 is 61.
    static qint64 dayNumber(const QDate &date);

private:
    char *reserve(qsizetype bytes);
    void record(quint16 type, quint16 length);
    char *cellHeader(quint16 type, quint16 length, int row, int column, int font, quint8 borders);
    void word(quint16 value);

    QIODevice *m_device;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
    bool m_failed = false;
};

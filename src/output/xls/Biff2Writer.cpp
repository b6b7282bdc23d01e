/*
 * Writes BIFF2 records in little-endian order into a 64 KiB buffer, which goes to the device
 * whenever the next piece would not fit, and at endSheet. Every record is a four-byte header
 * (type, body length) followed by its body. Cell records share an eleven-byte prefix (header, row,
 * column and three attribute bytes) that cellHeader builds and label fills itself. A failed write
 * is sticky: later flushes discard their bytes and report false, so callers can check ok() once at
 * the end. The QVariant overload of value sends the common types straight to a record and passes
 * the rest through SheetValue.
 */
#include "output/xls/Biff2Writer.h"

#include "output/xls/Windows1252.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Every reserve must be no larger than this; label keeps kLargestRecord free before it encodes.
constexpr qsizetype kBufferSize = 64 * 1024;

// Record type codes, written into the first word of each record header.
constexpr quint16 kBlank = 0x0001;
constexpr quint16 kInteger = 0x0002;
constexpr quint16 kNumber = 0x0003;
constexpr quint16 kLabel = 0x0004;
constexpr quint16 kBoolErr = 0x0005;
constexpr quint16 kBof = 0x0009;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCalcCount = 0x000C;
constexpr quint16 kCalcMode = 0x000D;
constexpr quint16 kPrecision = 0x000E;
constexpr quint16 kRefMode = 0x000F;
constexpr quint16 kDelta = 0x0010;
constexpr quint16 kIteration = 0x0011;
constexpr quint16 kProtect = 0x0012;
constexpr quint16 kVerticalPageBreaks = 0x001A;
constexpr quint16 kHorizontalPageBreaks = 0x001B;
constexpr quint16 kFormat = 0x001E;
constexpr quint16 kBuiltinFormatCount = 0x001F;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kColWidth = 0x0024;
constexpr quint16 kDefaultRowHeight = 0x0025;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kBackup = 0x0040;
constexpr quint16 kCodePage = 0x0042;

// Largest record this writer produces: a LABEL of 255 characters.
constexpr qsizetype kLargestRecord = 4 + 7 + 1 + 255;

inline void put16(char *at, quint16 value)
{
    qToLittleEndian(value, at);
}

// The double's bits are copied with memcpy rather than through a cast, then stored little-endian
// like every other field.
inline void putDouble(char *at, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, at);
}

// Only the low two bits of the font index are kept, placed in bits 6 and 7: font 2 gives 0x80, and
// font 5 wraps to 1 and gives 0x40.
inline quint8 fontBits(int font)
{
    return static_cast<quint8>((font & 0x03) << 6);
}

} // namespace

Biff2Writer::Biff2Writer(QIODevice *device)
    : m_device(device), m_buffer(std::make_unique<char[]>(kBufferSize))
{
}

Biff2Writer::~Biff2Writer() = default;

// Flushes when the piece would not fit, then hands back raw room that the caller must fill
// completely. Headers and bodies are reserved separately, so a record may span two flushes, which
// is harmless because the bytes reach the device in order.
char *Biff2Writer::reserve(qsizetype bytes)
{
    if (m_used + bytes > kBufferSize)
        flush();
    char *at = m_buffer.get() + m_used;
    m_used += bytes;
    return at;
}

bool Biff2Writer::flush()
{
    // After a failure, buffered bytes are dropped rather than written past the gap. A missing
    // device counts as a failure.
    if (m_used > 0 && !m_failed) {
        if (!m_device || m_device->write(m_buffer.get(), m_used) != m_used)
            m_failed = true;
    }
    // The buffer is emptied even on failure so that reserve always finds room.
    m_used = 0;
    return !m_failed;
}

QString Biff2Writer::errorString() const
{
    return m_device ? m_device->errorString() : QString();
}

void Biff2Writer::record(quint16 type, quint16 length)
{
    char *at = reserve(4);
    put16(at, type);
    put16(at + 2, length);
}

void Biff2Writer::word(quint16 value)
{
    put16(reserve(2), value);
}

// The header and body are reserved together. length counts the body from the row word on: 7 for
// the prefix alone, plus the value bytes. The returned pointer is where the value goes.
char *Biff2Writer::cellHeader(quint16 type, quint16 length, int row, int column, int font,
                              quint8 borders)
{
    char *at = reserve(4 + length);
    put16(at, type);
    put16(at + 2, length);
    put16(at + 4, static_cast<quint16>(row));
    put16(at + 6, static_cast<quint16>(column));
    at[8] = 0;                                        // not hidden, not locked
    at[9] = static_cast<char>(fontBits(font));        // format 0: "General"
    at[10] = static_cast<char>(borders & AllBorders); // alignment 0: general
    return at + 11;
}

void Biff2Writer::beginSheet()
{
    // The BOF body is the two words that follow.
    record(kBof, 4);
    word(5);
    word(0x0010); // worksheet
    record(kCodePage, 2);
    word(1252);
}

void Biff2Writer::calculationSettings()
{
    record(kCalcMode, 2);
    word(1); // automatic
    record(kCalcCount, 2);
    word(1);
    record(kRefMode, 2);
    word(1);
    record(kIteration, 2);
    word(0);
    record(kDelta, 8);
    // The DELTA body is an eight-byte double, reserved separately after its header.
    putDouble(reserve(8), 0.001);
    record(kPrecision, 2);
    word(1);
    record(kDateMode, 2);
    word(0); // 1900 date system
    record(kDefaultRowHeight, 2);
    word(0x80FF);
}

void Biff2Writer::font(int heightTwips, quint16 attributes, const QString &name)
{
    const QByteArray bytes = Windows1252::encode(name, kMaxTextChars);
    // The body is height, attributes, a one-byte character count and the encoded name, hence 5
    // plus the name's bytes.
    record(kFont, static_cast<quint16>(5 + bytes.size()));
    char *at = reserve(5 + bytes.size());
    put16(at, static_cast<quint16>(heightTwips));
    put16(at + 2, attributes);
    at[4] = static_cast<char>(bytes.size());
    std::memcpy(at + 5, bytes.constData(), bytes.size());
}

void Biff2Writer::backup(bool on)
{
    record(kBackup, 2);
    word(on ? 1 : 0);
}

void Biff2Writer::builtinFormatCount(quint16 count)
{
    record(kBuiltinFormatCount, 2);
    word(count);
}

void Biff2Writer::format(const QString &pattern)
{
    const QByteArray bytes = Windows1252::encode(pattern, kMaxTextChars);
    // The body is a one-byte count followed by the encoded pattern.
    record(kFormat, static_cast<quint16>(1 + bytes.size()));
    char *at = reserve(1 + bytes.size());
    at[0] = static_cast<char>(bytes.size());
    std::memcpy(at + 1, bytes.constData(), bytes.size());
}

quint16 Biff2Writer::columnWidthUnits(int characters)
{
    const int limited = std::clamp(characters, 0, kMaxColumnChars);
    // For example, 10 characters gives (10.72 × 256) = 2744.32, rounded to 2744. An input of 300
    // is limited to 255 and gives 65464, which still fits the 16-bit field.
    return static_cast<quint16>(std::lround((limited + 0.72) * 256.0));
}

void Biff2Writer::columnWidth(int column, int characters)
{
    record(kColWidth, 4);
    char *at = reserve(4);
    // The column goes into one byte as both first and last column, so each call covers one column.
    at[0] = static_cast<char>(column); // first column
    at[1] = static_cast<char>(column); // last column
    put16(at + 2, columnWidthUnits(characters));
}

void Biff2Writer::blank(int row, int column, int font, quint8 borders)
{
    cellHeader(kBlank, 7, row, column, font, borders);
}

void Biff2Writer::integer(int row, int column, int font, quint8 borders, quint16 value)
{
    put16(cellHeader(kInteger, 9, row, column, font, borders), value);
}

void Biff2Writer::number(int row, int column, int font, quint8 borders, double value)
{
    // Whole numbers that fit two bytes take the short record, as Excel does.
    if (value >= 0 && value <= 65535) {
        const auto whole = static_cast<quint16>(value);
        if (whole == value) {
            integer(row, column, font, borders, whole);
            return;
        }
    }
    putDouble(cellHeader(kNumber, 15, row, column, font, borders), value);
}

void Biff2Writer::label(int row, int column, int font, quint8 borders, QStringView text)
{
    // Text past 255 characters is cut off here.
    const qsizetype chars = std::min<qsizetype>(text.size(), kMaxTextChars);
    // Room for the longest encoding; the record is cut to the real length below.
    if (m_used + kLargestRecord > kBufferSize)
        flush();
    char *start = m_buffer.get() + m_used;
    char *body = start + 11;
    const qsizetype bytes = Windows1252::encodeInto(text, body + 1, chars);
    body[0] = static_cast<char>(bytes);
    // The body length is the seven-byte prefix, the count byte and the text. With Windows-1252's
    // one byte per character, "Año" gives 3 bytes, length 11 and 15 bytes in all.
    const quint16 length = static_cast<quint16>(8 + bytes);
    put16(start, kLabel);
    put16(start + 2, length);
    put16(start + 4, static_cast<quint16>(row));
    put16(start + 6, static_cast<quint16>(column));
    start[8] = 0;
    start[9] = static_cast<char>(fontBits(font));
    start[10] = static_cast<char>(borders & AllBorders);
    m_used += 4 + length;
}

void Biff2Writer::boolean(int row, int column, int font, quint8 borders, bool value)
{
    char *at = cellHeader(kBoolErr, 9, row, column, font, borders);
    at[0] = value ? 1 : 0;
    at[1] = 0; // a logical value, not an error code
}

// The day count from 1 January 1900, plus 2. For example, 1 March 1900 is 59 days later and gives
// 61.
qint64 Biff2Writer::dayNumber(const QDate &date)
{
    static const QDate base(1900, 1, 1);
    return base.daysTo(date) + 2;
}

void Biff2Writer::value(int row, int column, int font, quint8 borders, const SheetValue &value)
{
    switch (value.kind) {
    case SheetValue::Kind::Blank:
        blank(row, column, font, borders);
        break;
    case SheetValue::Kind::Number:
        number(row, column, font, borders, value.number);
        break;
    case SheetValue::Kind::Text:
        label(row, column, font, borders, value.text);
        break;
    case SheetValue::Kind::Boolean:
        boolean(row, column, font, borders, value.boolean);
        break;
    case SheetValue::Kind::Date:
        // A plain day number; one outside the two-byte range (before 1900 or
        // after 2079) goes in a NUMBER record rather than wrapping around.
        number(row, column, font, borders, static_cast<double>(dayNumber(value.date)));
        break;
    }
}

void Biff2Writer::value(int row, int column, int font, quint8 borders, const QVariant &value,
                        QChar columnType)
{
    // The kinds that fill nearly every sheet go straight to their record.
    const int type = value.typeId();
    if (type == QMetaType::UnknownType || value.isNull()) {
        blank(row, column, font, borders);
        return;
    }
    const void *data = value.constData();
    switch (type) {
    case QMetaType::Int: {
        const int whole = *static_cast<const int *>(data);
        // For example, 70000 falls outside the INTEGER range and goes to NUMBER; negative values
        // do as well.
        if (whole >= 0 && whole <= 65535)
            integer(row, column, font, borders, static_cast<quint16>(whole));
        else
            number(row, column, font, borders, whole);
        return;
    }
    // A long long always goes to NUMBER, even when it is small.
    case QMetaType::LongLong:
        number(row, column, font, borders,
               static_cast<double>(*static_cast<const qlonglong *>(data)));
        return;
    case QMetaType::Double:
        number(row, column, font, borders, *static_cast<const double *>(data));
        return;
    case QMetaType::Bool:
        boolean(row, column, font, borders, *static_cast<const bool *>(data));
        return;
    case QMetaType::QString:
        // A string in a column typed 'N' is not written as text here; it falls through to
        // SheetValue::from for conversion.
        if (columnType != QLatin1Char('N')) {
            label(row, column, font, borders, *static_cast<const QString *>(data));
            return;
        }
        break;
    case QMetaType::QDate: {
        const QDate &date = *static_cast<const QDate *>(data);
        // An invalid date is written as an empty cell, not as a day number.
        if (date.isValid())
            number(row, column, font, borders, static_cast<double>(dayNumber(date)));
        else
            blank(row, column, font, borders);
        return;
    }
    default:
        break;
    }
    // Any type not handled above is converted by SheetValue::from according to the column type.
    this->value(row, column, font, borders, SheetValue::from(value, columnType));
}

void Biff2Writer::endSheet()
{
    record(kHorizontalPageBreaks, 2);
    word(0);
    record(kVerticalPageBreaks, 2);
    word(0);
    record(kProtect, 2);
    word(0);
    record(kEof, 0);
    // The flush result is not returned; callers learn of a write failure through ok() and
    // errorString().
    flush();
}

#include "output/xls/Windows1252.h"

#include <QChar>

namespace Windows1252 {
namespace {

// 0x80 to 0x9F: where Windows-1252 differs from Latin-1. Zero marks the five
// bytes the code page leaves undefined.
constexpr char16_t kHighBlock[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, //
};

} // namespace

char fromCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] != 0 && kHighBlock[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

qsizetype encodeInto(QStringView text, char *out, qsizetype maxChars)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    qsizetype written = 0;
    while (p != end && written < maxChars) {
        // ASCII and the Latin-1 letters (accents, "ñ") are the same bytes in
        // this code page: the bulk of every sheet needs no lookup.
        if (*p < 0x80 || (*p >= 0xA0 && *p <= 0xFF)) {
            out[written++] = static_cast<char>(*p++);
            continue;
        }
        char32_t codePoint = *p++;
        // A pair of surrogates is one character; a lone one has no meaning.
        if (QChar::isHighSurrogate(codePoint) && p != end && QChar::isLowSurrogate(*p))
            codePoint = QChar::surrogateToUcs4(static_cast<char16_t>(codePoint), *p++);
        else if (QChar::isSurrogate(codePoint))
            codePoint = U'?';
        out[written++] = fromCodePoint(codePoint);
    }
    return written;
}

QByteArray encode(QStringView text, qsizetype maxChars)
{
    if (maxChars < 0 || maxChars > text.size())
        maxChars = text.size();
    QByteArray bytes(maxChars, Qt::Uninitialized);
    bytes.truncate(encodeInto(text, bytes.data(), maxChars));
    return bytes;
}

} // namespace Windows1252

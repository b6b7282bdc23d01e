#include "app/mdlEncrypta.h"

#include "core/Messages.h"

#include <optional>

namespace {

// Windows-1252 between 0x80 and 0x9F; the five bytes it leaves undefined map to
// the control characters of the same number, as Windows maps them.
constexpr char16_t kHighHalf[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<int> byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighHalf[i] == c)
            return 0x80 + i;
    }
    return std::nullopt;
}

QChar charOf(int byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kHighHalf[byte - 0x80]);
    return QChar(char16_t(byte));
}

} // namespace

std::optional<QString> mdlEncrypta::transform(const QString &text, bool decrypt,
                                              const QString &failureTitle)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<int> byte = byteOf(text.at(i).unicode());
        if (!byte) {
            // A character outside the code page (or half of a surrogate pair).
            // Neither the character nor its place is shown: the box may be
            // read over a shoulder, or land in a log.
            MsgStop(mensajeCaracterInvalido(), failureTitle);
            return std::nullopt;
        }
        const int shift = 10 - int((i + 1) % 3);
        out.append(charOf(((*byte + (decrypt ? -shift : shift)) % 256 + 256) % 256));
    }
    return out;
}

QString mdlEncrypta::mensajeCaracterInvalido()
{
    return QStringLiteral("El password tiene un carácter que no se puede usar.");
}

std::optional<QString> mdlEncrypta::Encryptedstring(const QString &cString) const
{
    return transform(cString, false, QStringLiteral("ENCRIPTACION INCOMPLETA"));
}

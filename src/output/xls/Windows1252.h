#pragma once

#include <QByteArray>
#include <QStringView>

// The code page of the texts in an .xls sheet. Spanish texts fit it whole
// (accents, "ñ", "¿", "¡"); a character it lacks becomes '?', one per
// character, so a text never grows or shifts.
namespace Windows1252 {

// The byte for one Unicode code point, '?' when the code page has none.
char fromCodePoint(char32_t codePoint);

// Encodes at most maxChars characters of text into out (which has room for
// them) and returns the number of bytes written: one byte per character.
qsizetype encodeInto(QStringView text, char *out, qsizetype maxChars);

// The whole text (or its first maxChars characters when maxChars >= 0).
QByteArray encode(QStringView text, qsizetype maxChars = -1);

} // namespace Windows1252

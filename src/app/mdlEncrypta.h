#pragma once

#include <QString>

#include <optional>

// The scrambler of the payroll database's passwords. Passwords travel and are
// stored scrambled: the character at 1-based position n is shifted by
// 10 - (n mod 3) (+9, +8, +10, +9, …) within the 8-bit code page the
// database stores its texts in (Windows-1252), so "abc" becomes "jjm".
//
// A character the code page lacks cannot be scrambled: a stop box says that the
// password has a character that cannot be used (never which, nor where: it is
// part of a password), and there is no result at all. A partial result would be
// worse than none: stored, it becomes a password that anything sharing its
// first characters matches.
class mdlEncrypta
{
public:
    std::optional<QString> Encryptedstring(const QString &cString) const;

    // The shared transformation; decrypt subtracts the shift. failureTitle is
    // the title of the stop box shown when a character cannot be handled.
    static std::optional<QString> transform(const QString &text, bool decrypt,
                                            const QString &failureTitle);
    static QString mensajeCaracterInvalido();
};

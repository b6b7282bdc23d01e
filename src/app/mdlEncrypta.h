#pragma once

#include <QString>

// The scrambler of the payroll database's passwords. Passwords travel and are
// stored scrambled: the character at 1-based position n is shifted by
// 10 - (n mod 3) (+9, +8, +10, +9, …) within the 8-bit code page the
// database stores its texts in (Windows-1252), so "abc" becomes "jjm".
//
// A character the code page lacks cannot be scrambled: a stop box says which
// and where, and the part done so far is returned (which then matches no
// stored password).
class mdlEncrypta
{
public:
    QString Encryptedstring(const QString &cString) const;

    // The shared transformation; decrypt subtracts the shift. failureTitle is
    // the title of the stop box shown when a character cannot be handled.
    static QString transform(const QString &text, bool decrypt, const QString &failureTitle);
};

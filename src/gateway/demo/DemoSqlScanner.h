#pragma once

#include <QString>

// A cursor over a statement text for the demo backend's small parsers: blanks,
// words, bracketed names, T-SQL string literals and plain numbers.
class DemoSqlScanner
{
public:
    explicit DemoSqlScanner(const QString &text, qsizetype pos = 0) : m_text(text), m_pos(pos) {}

    static bool isBlank(QChar c);
    static bool isWordStart(QChar c); // letters of any script and '_'
    static bool isWordChar(QChar c);  // also digits

    const QString &text() const { return m_text; }
    qsizetype pos() const { return m_pos; }
    void setPos(qsizetype pos) { m_pos = pos; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(qsizetype ahead = 0) const;

    void skipBlanks();
    bool take(QChar c);
    // A whole word, without regard to case: "exec" does not match "execute".
    bool takeWord(QLatin1String word);
    // A word at the cursor, or nothing.
    QString readWord();
    // "[name]" with "]]" for a bracket; false when the cursor is not on "[" or it is not closed.
    bool readBracketed(QString *name);

    enum class Literal { None, Ok, Unterminated };
    // 'text' or N'text' with '' for a quote; anything, line breaks too, inside.
    Literal readString(QString *value, bool *national = nullptr);
    // Optional sign, digits, optional point and decimals, not followed by a word character.
    bool readNumber(QString *text);
    // Moves past the parenthesis that closes the one at the cursor, skipping literals.
    bool skipParenthesised();

    // The token at a position, as the server names it in "Incorrect syntax near ...".
    QString tokenAt(qsizetype pos) const;
    // The last token before a position.
    QString tokenBefore(qsizetype pos) const;

private:
    QString m_text;
    qsizetype m_pos = 0;
};

/*
 * Implements a cursor over statement text. Most readers look at the text at m_pos and move it only
 * on success, so callers can try one form after another at the same place; skipParenthesised is
 * the one that may leave it moved when it fails. Words, bracketed names, string literals and
 * numbers are recognised by their first characters. skipParenthesised builds on readString and
 * readBracketed to step over nested groups, and tokenAt reads with a separate cursor, leaving this
 * one untouched.
 */
#include "gateway/demo/DemoSqlScanner.h"

bool DemoSqlScanner::isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n') || c == QLatin1Char('\f') || c == QLatin1Char('\v');
}

bool DemoSqlScanner::isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool DemoSqlScanner::isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QChar DemoSqlScanner::peek(qsizetype ahead) const
{
    const qsizetype at = m_pos + ahead;
    // Past the end yields a null QChar, so lookahead needs no bounds check by the caller.
    return at < m_text.size() ? m_text.at(at) : QChar();
}

void DemoSqlScanner::skipBlanks()
{
    while (!atEnd() && isBlank(m_text.at(m_pos)))
        ++m_pos;
}

bool DemoSqlScanner::take(QChar c)
{
    if (peek() != c)
        return false;
    ++m_pos;
    return true;
}

bool DemoSqlScanner::takeWord(QLatin1String word)
{
    // Only the character after the word is checked for a boundary; "exec" fails on "execute"
    // because 'u' is a word character.
    if (m_pos + word.size() > m_text.size())
        return false;
    if (QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    if (m_pos + word.size() < m_text.size() && isWordChar(m_text.at(m_pos + word.size())))
        return false;
    m_pos += word.size();
    return true;
}

QString DemoSqlScanner::readWord()
{
    // A word must start with a letter or '_', and digits only continue it, so "1a" gives nothing.
    if (atEnd() || !isWordStart(m_text.at(m_pos)))
        return {};
    const qsizetype start = m_pos;
    while (!atEnd() && isWordChar(m_text.at(m_pos)))
        ++m_pos;
    return m_text.mid(start, m_pos - start);
}

bool DemoSqlScanner::readBracketed(QString *name)
{
    if (peek() != QLatin1Char('['))
        return false;
    QString value;
    for (qsizetype i = m_pos + 1; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c != QLatin1Char(']')) {
            value.append(c);
            continue;
        }
        // A doubled "]]" stands for one ']' inside the name: "[a]]b]" gives "a]b".
        if (i + 1 < m_text.size() && m_text.at(i + 1) == QLatin1Char(']')) {
            value.append(c);
            ++i;
            continue;
        }
        m_pos = i + 1;
        *name = value;
        return true;
    }
    // On a missing closing bracket, both the cursor and *name are unchanged.
    return false;
}

DemoSqlScanner::Literal DemoSqlScanner::readString(QString *value, bool *national)
{
    qsizetype at = m_pos;
    // N or n right before the quote marks a national literal, and the quote is then one character
    // further on.
    const bool isNational =
        (peek() == QLatin1Char('N') || peek() == QLatin1Char('n')) && peek(1) == QLatin1Char('\'');
    if (isNational)
        ++at;
    if (at >= m_text.size() || m_text.at(at) != QLatin1Char('\''))
        return Literal::None;
    QString content;
    for (qsizetype i = at + 1; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c != QLatin1Char('\'')) {
            content.append(c);
            continue;
        }
        // A doubled quote is one quote in the content: 'it''s' gives it's.
        if (i + 1 < m_text.size() && m_text.at(i + 1) == QLatin1Char('\'')) {
            content.append(c);
            ++i;
            continue;
        }
        m_pos = i + 1;
        *value = content;
        if (national)
            *national = isNational;
        return Literal::Ok;
    }
    *value = content;
    // An unterminated literal hands back what was read but leaves the cursor where it was.
    return Literal::Unterminated;
}

bool DemoSqlScanner::readNumber(QString *text)
{
    qsizetype i = m_pos;
    if (i < m_text.size() && (m_text.at(i) == QLatin1Char('-') || m_text.at(i) == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    // Only ASCII digits count, since QChar::isDigit also accepts digits of other scripts.
    while (i < m_text.size() && m_text.at(i).isDigit() && m_text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < m_text.size() && m_text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < m_text.size() && m_text.at(i).isDigit() && m_text.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point count, so "5." and ".5" are numbers while a lone sign or
    // point is not.
    if (digits == 0)
        return false;
    // A number running into a letter, a digit or a second point, as in "12ab" or "1.2.3", is
    // refused whole and the cursor stays.
    if (i < m_text.size() && (isWordChar(m_text.at(i)) || m_text.at(i) == QLatin1Char('.')))
        return false;
    *text = m_text.mid(m_pos, i - m_pos);
    m_pos = i;
    return true;
}

bool DemoSqlScanner::skipParenthesised()
{
    if (peek() != QLatin1Char('('))
        return false;
    // The depth counts from the opening parenthesis itself, so it returns to zero at its partner;
    // parentheses inside literals and bracketed names do not count.
    int depth = 0;
    while (!atEnd()) {
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('\'')) {
            QString ignored;
            // A broken literal or bracket inside fails the whole group, leaving the cursor where
            // it stopped.
            if (readString(&ignored) != Literal::Ok)
                return false;
            continue;
        }
        if (c == QLatin1Char('[')) {
            QString ignored;
            if (!readBracketed(&ignored))
                return false;
            continue;
        }
        ++m_pos;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return true;
    }
    return false;
}

QString DemoSqlScanner::tokenAt(qsizetype pos) const
{
    // A copy of the scanner reads ahead, so this cursor does not move.
    DemoSqlScanner s(m_text, pos);
    s.skipBlanks();
    if (s.atEnd())
        return tokenBefore(pos);
    const QChar c = s.peek();
    if (c == QLatin1Char('-') && s.peek(1) == QLatin1Char('-'))
        return QStringLiteral("--");
    QString value;
    // For a literal, the message names its content without the quotes.
    if (s.readString(&value) != Literal::None)
        return value;
    if (s.readNumber(&value))
        return value;
    value = s.readWord();
    if (!value.isEmpty())
        return value;
    if (s.readBracketed(&value))
        return value;
    return QString(c);
}

QString DemoSqlScanner::tokenBefore(qsizetype pos) const
{
    qsizetype end = qMin(pos, m_text.size());
    while (end > 0 && isBlank(m_text.at(end - 1)))
        --end;
    if (end == 0)
        return {};
    qsizetype start = end - 1;
    // A word is taken whole, going backwards; any other character is taken alone, e.g. ")" in
    // "f(x)  ".
    if (isWordChar(m_text.at(start))) {
        while (start > 0 && isWordChar(m_text.at(start - 1)))
            --start;
    }
    return m_text.mid(start, end - start);
}

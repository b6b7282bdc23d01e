#include "ui/DatePicker.h"

#include "core/Platform.h"
#include "core/SessionFormat.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// The parts of a display format in order: 'd', 'M' or 'y' and their widths.
struct Part
{
    QChar kind;
    int width;
};

QList<Part> partsOf(const QString &format)
{
    QList<Part> parts;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype j = i;
        while (j < format.size() && format.at(j) == c)
            ++j;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'))
            parts.append({c, static_cast<int>(j - i)});
        i = j;
    }
    return parts;
}

// The typed text cut into the format's parts: at the separators typed, or, for
// digits only, by the parts' widths.
QStringList piecesOf(const QString &typed, const QList<Part> &parts)
{
    if (typed.contains(QRegularExpression(QStringLiteral("[/.\\-]"))))
        return typed.split(QRegularExpression(QStringLiteral("[/.\\-]")));
    QStringList pieces;
    qsizetype at = 0;
    for (const Part &part : parts) {
        if (at >= typed.size())
            break;
        // The last part takes what is left (a four-digit year in a two-digit format).
        const qsizetype width = &part == &parts.last() ? typed.size() - at : part.width;
        pieces << typed.mid(at, width);
        at += width;
    }
    return pieces;
}

} // namespace

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(SessionFormat::dateFormatPattern());
    setDate(Platform::today());
}

void DatePicker::refreshFormat()
{
    const QString pattern = SessionFormat::dateFormatPattern();
    if (displayFormat() != pattern)
        setDisplayFormat(pattern);
}

void DatePicker::showEvent(QShowEvent *event)
{
    refreshFormat();
    QDateEdit::showEvent(event);
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    refreshFormat();
    QDateEdit::focusInEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    commitTyped();
    QDateEdit::focusOutEvent(event);
}

QDate DatePicker::interpret(const QString &typed, const QDate &base) const
{
    const QList<Part> parts = partsOf(displayFormat());
    const QStringList pieces = piecesOf(typed.trimmed(), parts);
    if (pieces.size() > parts.size())
        return {};
    int day = base.day();
    int month = base.month();
    int year = base.year();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString &piece = pieces.at(i);
        if (piece.isEmpty())
            continue; // "31//2024": the month stays
        bool ok = false;
        const int value = piece.toInt(&ok);
        if (!ok || value < 0 || piece.size() > 4)
            return {};
        switch (parts.at(i).kind.unicode()) {
        case 'd':
            day = value;
            break;
        case 'M':
            month = value;
            break;
        default:
            // Two digits or fewer: a year of the shown date's century.
            year = piece.size() <= 2 ? base.year() - base.year() % 100 + value : value;
            break;
        }
    }
    return QDate(year, month, day);
}

bool DatePicker::typedIsComplete() const
{
    const QList<Part> parts = partsOf(displayFormat());
    const QStringList pieces = piecesOf(m_typed, parts);
    if (pieces.size() != parts.size())
        return false;
    // Typed with separators, the year decides: as wide as the format's.
    if (m_typed.contains(QRegularExpression(QStringLiteral("[/.\\-]"))))
        return pieces.last().size() >= parts.last().width;
    int width = 0;
    for (const Part &part : parts)
        width += part.width;
    return m_typed.size() >= width;
}

void DatePicker::showTyped()
{
    // The typed text is ours until it is read: the spin box keeps to its date.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(static_cast<int>(m_typed.size()));
}

void DatePicker::commitTyped()
{
    if (!m_typing)
        return;
    const QDate typed = interpret(m_typed, date());
    m_typing = false;
    m_typed.clear();
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) {
        setDate(typed);
    } else {
        QApplication::beep();
    }
    showDate();
}

void DatePicker::showDate()
{
    // The shown text is the date's again, whichever it is. The spin box is not told:
    // it would read the text as typed into the section it last edited.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void DatePicker::cancelTyped()
{
    m_typing = false;
    m_typed.clear();
    showDate();
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    const bool noModifiers = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (m_typing) {
        if (noModifiers && (c.isDigit() || isSeparator(c))) {
            m_typed += c;
            showTyped();
            if (typedIsComplete())
                commitTyped();
            return;
        }
        if (event->key() == Qt::Key_Backspace) {
            m_typed.chop(1);
            if (m_typed.isEmpty())
                cancelTyped();
            else
                showTyped();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            cancelTyped();
            return;
        }
        // Any other key (Enter, Tab, arrows) works on the typed date.
        commitTyped();
    } else if (noModifiers && c.isDigit()) {
        const bool allSelected = lineEdit()->selectedText() == lineEdit()->text();
        const bool inFirstPart =
            lineEdit()->cursorPosition() <= partsOf(displayFormat()).value(0).width;
        if (allSelected || (inFirstPart && !lineEdit()->hasSelectedText()) ||
            (currentSectionIndex() == 0)) {
            m_typing = true;
            m_typed = c;
            showTyped();
            return;
        }
    }
    QDateEdit::keyPressEvent(event);
}

QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    // While a date is typed, its text is not the format's yet.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

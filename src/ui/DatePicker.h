#pragma once

#include <QDate>
#include <QDateEdit>

// A date picker with a calendar drop-down that shows its date in the session's date
// format, which can change during the run: the format is brought up to date each time
// the picker is shown or entered.
//
// A date can be typed whole ("31/07/2024", "31072024", "5/7/2024"): typing that starts
// in the first section (or over the whole selected text) is taken as one text and read
// when it is complete, on Enter or on leaving the picker. Parts not typed keep the
// shown date's; a date that does not exist ("31/02/2024") leaves the shown one. Typing
// in another section edits that section only, as usual.
class DatePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget *parent = nullptr);

    void refreshFormat();

    // The date a typed text means in the picker's format, the missing parts taken
    // from base; invalid when it names no date.
    QDate interpret(const QString &typed, const QDate &base) const;
    bool isTyping() const { return m_typing; }

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    // The typed text taken as the date (or the shown date kept); typing ends.
    void commitTyped();
    void cancelTyped();
    void showTyped();
    void showDate();
    // True when the typed text holds every part at its full width.
    bool typedIsComplete() const;

    QString m_typed;
    bool m_typing = false;
};

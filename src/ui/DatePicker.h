#pragma once

#include <QDateEdit>

// A date picker with a calendar drop-down that shows its date in the session's date
// format, which can change during the run: the format is brought up to date each time
// the picker is shown or entered.
class DatePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget *parent = nullptr);

    void refreshFormat();

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

#include "ui/DatePicker.h"

#include "core/Platform.h"
#include "core/SessionFormat.h"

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

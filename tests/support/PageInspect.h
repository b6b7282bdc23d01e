#pragma once

// What a page's control shows and what kind of control it is, by the form
// toolkit's names for its kinds ("TRadio", "TBtnBmp" …), for the control
// tables of the pages' tests.

#include "ui/ArrayBrowse.h"
#include "ui/DatePicker.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace PageInspect {

// The caption of a label, group box or button, the text of an edit; empty otherwise.
inline QString caption(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    return QString();
}

// The toolkit's name for the control's kind; Qt's class name for any other.
inline QString kind(QWidget *w)
{
    if (qobject_cast<DatePicker *>(w))
        return QStringLiteral("TDatePicker");
    if (qobject_cast<QRadioButton *>(w))
        return QStringLiteral("TRadio");
    if (qobject_cast<QCheckBox *>(w))
        return QStringLiteral("TCheckBox");
    if (qobject_cast<QPushButton *>(w))
        return QStringLiteral("TBtnBmp");
    if (qobject_cast<QGroupBox *>(w))
        return QStringLiteral("TGroupBox");
    if (qobject_cast<QLabel *>(w))
        return QStringLiteral("TLabel");
    if (qobject_cast<QComboBox *>(w))
        return QStringLiteral("TComboBox");
    if (qobject_cast<ArrayBrowse *>(w))
        return QStringLiteral("TArrayBrowse");
    if (qobject_cast<QTextEdit *>(w))
        return QStringLiteral("TRichEdit");
    if (qobject_cast<QProgressBar *>(w))
        return QStringLiteral("TProgressBar");
    return QString::fromLatin1(w->metaObject()->className());
}

} // namespace PageInspect

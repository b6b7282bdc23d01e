#include "ui/GuiMessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Info:
        return QMessageBox::Information;
    case MsgKind::Stop:
        return QMessageBox::Critical;
    case MsgKind::Alert:
        return QMessageBox::Warning;
    case MsgKind::YesNo:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString titleOrApplication(const QString &title)
{
    return title.isEmpty() ? applicationTitle() : title;
}

} // namespace

void GuiMessageSink::show(MsgKind kind, const QString &title, const QString &text)
{
    QMessageBox box(iconFor(kind), titleOrApplication(title), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool GuiMessageSink::ask(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, titleOrApplication(title), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

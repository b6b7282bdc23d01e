#include "ui/GuiMessageSink.h"

#include "ui/FormKit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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

// A box is as wide as its text, and a short text ("En Desarrollo.") left no room
// for the title in the title bar. The box's layout is the only place a minimum
// width holds (QMessageBox sizes itself), so a spacer as wide as the title needs
// goes under the rest.
void keepTitleVisible(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = std::max(FormKit::scaled(GuiMessageSink::kMinimumWidth),
                               QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) +
                                   FormKit::scaled(160));
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void GuiMessageSink::show(MsgKind kind, const QString &title, const QString &text)
{
    QMessageBox box(iconFor(kind), titleOrApplication(title), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    keepTitleVisible(box);
    box.exec();
}

bool GuiMessageSink::ask(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, titleOrApplication(title), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    keepTitleVisible(box);
    return box.exec() == QMessageBox::Yes;
}

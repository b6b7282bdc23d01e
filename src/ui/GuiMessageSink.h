#pragma once

#include "core/Messages.h"

// Shows the program's messages as message boxes over the active window.
class GuiMessageSink : public MessageSink
{
public:
    void show(MsgKind kind, const QString &title, const QString &text) override;
    bool ask(const QString &title, const QString &text) override;
};

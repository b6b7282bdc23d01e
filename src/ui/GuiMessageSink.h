#pragma once

#include "core/Messages.h"

// Shows the program's messages as message boxes over the active window.
class GuiMessageSink : public MessageSink
{
public:
    void show(MsgKind kind, const QString &title, const QString &text) override;
    bool ask(const QString &title, const QString &text) override;

    // No box is narrower than this (design pixels), so that its title shows whole.
    static constexpr int kMinimumWidth = 300;
};

#pragma once

#include "core/Platform.h"

// Opens files and addresses with the desktop's associated program.
class DesktopShell : public Platform::Shell
{
public:
    bool open(const QUrl &url) override;
};

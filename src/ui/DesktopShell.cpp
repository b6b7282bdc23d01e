/*
 * Hands a file or address to the desktop services and reports whether it opened.
 */
#include "ui/DesktopShell.h"

#include <QDesktopServices>

bool DesktopShell::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

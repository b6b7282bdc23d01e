#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// The few things that come from outside the program and that tests replace:
// the clock, the random draw and the desktop's "open this file".
namespace Platform {

using ClockFn = std::function<QDateTime()>;
using RandomFn = std::function<int(int low, int high)>; // inclusive bounds

QDateTime now();
QDate today();
void setClock(ClockFn clock); // empty restores the system clock

int randomBetween(int low, int high);
void setRandom(RandomFn random); // empty restores the system generator

class Shell
{
public:
    virtual ~Shell() = default;
    virtual bool open(const QUrl &url) = 0;
};

// Records instead of opening; the default until the GUI installs the desktop.
class RecordingShell : public Shell
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

void setShell(Shell *shell); // not owned; nullptr restores the recorder
Shell *shell();
bool openFile(const QString &path);

} // namespace Platform

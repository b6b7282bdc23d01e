/*
 * Gives the program its clock, its random draw and its desktop opener, each replaceable through a
 * setter. An empty function or a null pointer falls back to the system clock, the global generator
 * or a function-local recorder.
 */
#include "core/Platform.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace Platform {
namespace {
ClockFn g_clock;
RandomFn g_random;
Shell *g_shell = nullptr;
RecordingShell &defaultShell()
{
    static RecordingShell recorder;
    return recorder;
}
} // namespace

QDateTime now()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setClock(ClockFn clock)
{
    g_clock = std::move(clock);
}

int randomBetween(int low, int high)
{
    if (g_random)
        return g_random(low, high);
    // bounded excludes its upper limit, so high + 1 keeps both bounds inclusive: randomBetween(1,
    // 6) can give 6.
    return QRandomGenerator::global()->bounded(low, high + 1);
}

void setRandom(RandomFn random)
{
    g_random = std::move(random);
}

void setShell(Shell *shell)
{
    g_shell = shell;
}

Shell *shell()
{
    return g_shell ? g_shell : &defaultShell();
}

bool openFile(const QString &path)
{
    return shell()->open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace Platform

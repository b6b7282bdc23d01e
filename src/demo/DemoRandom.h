#pragma once

#include <QtGlobal>

#include <cstddef>

// The demo data's random source: SplitMix64 from a fixed seed, with our own
// range reduction, so that every machine and library version draws the same
// numbers (the standard distributions are not portable between libraries).
class DemoRandom
{
public:
    explicit DemoRandom(quint64 seed) : m_state(seed) {}

    // An independent stream per table: adding a table, or rows to one, leaves
    // the rows of the others as they were.
    static DemoRandom stream(const char *name);

    quint64 next();
    // A whole number from low to high, both included.
    int between(int low, int high);
    qint64 between64(qint64 low, qint64 high);
    // True in percent cases out of 100.
    bool chance(int percent) { return between(0, 99) < percent; }

    template <typename T, std::size_t N> const T &pick(const T (&items)[N])
    {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(N) - 1))];
    }

private:
    quint64 m_state;
};

#include "demo/DemoRandom.h"

namespace {

constexpr quint64 kSeed = 0x5155454C5641524FULL; // "QUELVARO"

} // namespace

DemoRandom DemoRandom::stream(const char *name)
{
    // FNV-1a of the name, mixed into the fixed seed.
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char *p = name; *p; ++p) {
        hash ^= static_cast<unsigned char>(*p);
        hash *= 0x100000001b3ULL;
    }
    return DemoRandom(kSeed ^ hash);
}

quint64 DemoRandom::next()
{
    quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

qint64 DemoRandom::between64(qint64 low, qint64 high)
{
    if (high <= low)
        return low;
    const quint64 span = static_cast<quint64>(high - low) + 1;
    // The modulo bias is below 2^-40 for our spans and is the same everywhere.
    return low + static_cast<qint64>(next() % span);
}

int DemoRandom::between(int low, int high)
{
    return static_cast<int>(between64(low, high));
}

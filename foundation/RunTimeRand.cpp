#include "RunTimeRand.h"

#include <atomic>
#include <cstdlib>

namespace
{
// The C library's rand here reaches far beyond 32767; its low 15 bits keep
// the range the numbers are drawn from where the game expects it.
int RunTime()
{
    return std::rand() & RunTimeRand::Max;
}

std::atomic<RunTimeRand::Source> g_Source{&RunTime};
} // namespace

int RunTimeRand::Next()
{
    return g_Source.load(std::memory_order_relaxed)();
}

void RunTimeRand::SetSource(Source source)
{
    g_Source.store(source ? source : &RunTime, std::memory_order_relaxed);
}

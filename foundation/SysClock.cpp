/*
 * Serves both clocks through function pointers that can be swapped while other threads read them,
 * hence the atomics. Relaxed order is enough because no other data is published along with the
 * pointer.
 */
#include "SysClock.h"

#include <atomic>
#include <ctime>

namespace
{
int64_t MonotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

DWORD MonotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Summed in 64 bits, then cut to the low 32: 4294968 s is 4294968000 ms and comes out as 704.
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);
}

std::atomic<SysClock::TickSource> g_TickSource{&MonotonicMs};
std::atomic<SysClock::CounterSource> g_CounterSource{&MonotonicNs};
} // namespace

DWORD SysClock::GetTick()
{
    return g_TickSource.load(std::memory_order_relaxed)();
}

int64_t SysClock::GetCounter()
{
    return g_CounterSource.load(std::memory_order_relaxed)();
}

void SysClock::SetTickSource(TickSource source)
{
    g_TickSource.store(source ? source : &MonotonicMs, std::memory_order_relaxed);
}

void SysClock::SetCounterSource(CounterSource source)
{
    g_CounterSource.store(source ? source : &MonotonicNs, std::memory_order_relaxed);
}

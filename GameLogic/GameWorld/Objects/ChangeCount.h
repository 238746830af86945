#pragma once
// A process-wide count of changes of one kind, for what is kept while nothing
// of that kind changed: it starts at 1, so that 0 never stands for a count.
// Relaxed: a count only tells that something changed, and the objects and
// grids of a copy change on one thread at a time.
#include <atomic>
#include <cstdint>

class ChangeCount
{
public:
    uint64_t Get() const { return m_Count.load(std::memory_order_relaxed); }
    void Note() { m_Count.fetch_add(1, std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> m_Count{1};
};

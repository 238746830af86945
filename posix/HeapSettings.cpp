#include "HeapSettings.h"

#include <malloc.h>

namespace
{
// Freed memory at the top of the heap is returned only above this much.
constexpr int kTrimThreshold = 256 * 1024 * 1024;
// Blocks below this come from the heap, not from a mapping of their own that
// is unmapped (and faulted in again) on every free.
constexpr int kMmapThreshold = 32 * 1024 * 1024;
} // namespace

void KeepFreedHeap()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
}

#include "SightRoom.h"

#include <sys/mman.h>

#include <bit>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SIGHT_ROOM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SIGHT_ROOM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SIGHT_ROOM_POISON(p, n) ((void)(p), (void)(n))
#define SIGHT_ROOM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace
{
// The room of the thread's pool, made on first use and never destroyed (see
// the header).
alignas(SightRoom) thread_local unsigned char t_RoomBytes[sizeof(SightRoom)];
thread_local SightRoom* t_Room = nullptr;

// A chunk aligned to its size, so that the kernel can back it by huge pages:
// a page fault of 4 KiB costs microseconds, and a crowd's first refreshes
// would take thousands of them.
void* MapChunk()
{
    const size_t size = SightRoom::kChunkBytes;
    void* mapped = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + size - 1) & ~uintptr_t(size - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (aligned + size < start + 2 * size)
        munmap(reinterpret_cast<void*>(aligned + size), start + 2 * size - (aligned + size));
    void* chunk = reinterpret_cast<void*>(aligned);
    // Advice only: where the kernel has no huge pages or no such advice the
    // chunk is faulted in by small pages as it is used.
#ifdef MADV_HUGEPAGE
    madvise(chunk, size, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    madvise(chunk, size, MADV_POPULATE_WRITE);
#endif
    return chunk;
}
} // namespace

SightRoom::~SightRoom()
{
    for (void* chunk : m_Chunks)
    {
        SIGHT_ROOM_UNPOISON(chunk, kChunkBytes);
        munmap(chunk, kChunkBytes);
    }
}

SightRoom& SightRoom::OfThisThread()
{
    if (!t_Room)
        t_Room = new (t_RoomBytes) SightRoom();
    return *t_Room;
}

int SightRoom::ClassOf(size_t bytes)
{
    if (bytes <= 64)
        return bytes == 0 ? 0 : int((bytes - 1) / 16);
    // 2^k < bytes <= 2^(k+1): the quarter of 2^k that the excess reaches.
    const size_t b = bytes - 1;
    const int k = std::bit_width(b) - 1;
    const size_t quarter = (b - (size_t(1) << k)) >> (k - 2);
    return 4 + (k - 6) * 4 + int(quarter);
}

size_t SightRoom::ClassBytes(int cls)
{
    if (cls < 4)
        return size_t(cls + 1) * 16;
    const int k = 6 + (cls - 4) / 4;
    const size_t quarter = size_t((cls - 4) % 4);
    return (size_t(1) << k) + (quarter + 1) * (size_t(1) << (k - 2));
}

void* SightRoom::Take(size_t bytes)
{
    if (bytes > kLargest)
        return ::operator new(bytes);
    const int cls = ClassOf(bytes);
    void* block = m_Free[cls];
    if (block)
    {
        SIGHT_ROOM_UNPOISON(block, sizeof(FreeBlock));
        m_Free[cls] = m_Free[cls]->Next;
        SIGHT_ROOM_POISON(block, ClassBytes(cls));
    }
    else
    {
        block = Carve(ClassBytes(cls));
    }
    // What lies beyond the bytes asked for stays out of reach of a checked
    // build, as it would beyond a block of the general allocator.
    SIGHT_ROOM_UNPOISON(block, bytes);
    return block;
}

void SightRoom::Give(void* block, size_t bytes)
{
    if (!block)
        return;
    if (bytes > kLargest)
    {
        ::operator delete(block, bytes);
        return;
    }
    const int cls = ClassOf(bytes);
    SIGHT_ROOM_UNPOISON(block, sizeof(FreeBlock));
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->Next = m_Free[cls];
    m_Free[cls] = freed;
    SIGHT_ROOM_POISON(block, ClassBytes(cls));
}

void* SightRoom::Carve(size_t bytes)
{
    if (size_t(m_End - m_Next) < bytes)
    {
        // The tail of the old chunk is too short for this block: it goes by
        // the smaller classes, so that no room is left unused.
        for (int cls = kClasses - 1; cls >= 0; --cls)
            while (m_Next && size_t(m_End - m_Next) >= ClassBytes(cls))
            {
                void* tail = m_Next;
                m_Next += ClassBytes(cls);
                SIGHT_ROOM_UNPOISON(tail, sizeof(FreeBlock));
                Give(tail, ClassBytes(cls));
            }
        m_Chunks.reserve(m_Chunks.size() + 1);
        char* chunk = static_cast<char*>(MapChunk());
        m_Chunks.push_back(chunk);
        SIGHT_ROOM_POISON(chunk, kChunkBytes);
        m_Next = chunk;
        m_End = chunk + kChunkBytes;
    }
    void* block = m_Next;
    m_Next += bytes;
    return block;
}

size_t SightRoom::GetFreeCount(int cls) const
{
    size_t count = 0;
    for (FreeBlock* block = m_Free[cls]; block;)
    {
        SIGHT_ROOM_UNPOISON(block, sizeof(FreeBlock));
        FreeBlock* next = block->Next;
        SIGHT_ROOM_POISON(block, sizeof(FreeBlock));
        ++count;
        block = next;
    }
    return count;
}

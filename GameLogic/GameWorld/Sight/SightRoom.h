#pragma once
// The room of the sight lists: blocks by size class, carved from large chunks
// of the thread's own and handed back to the class they came from.
//
// A crowd's first refresh after its login fills every player's list for the
// first time, each growing by doublings, and the next refresh gives the
// other list of each pair its room: tens of thousands of blocks, nearly all
// new memory, in one pass. From the general allocator every new page of it
// costs a fault and its heap a change of protection, which made those two
// refreshes cost several times a steady one. Here a freed block waits in its
// class for the next list that needs one as large, a list's doublings leave
// blocks that the next list's doublings take, and new room comes a chunk at a
// time, asked to be backed by huge pages and made present in one call.
//
// Classes: 16 to 64 bytes by 16, then four a doubling (1 1/4, 1 1/2, 1 3/4
// and 2 times a power of two) up to kLargest; larger blocks come from the
// general allocator. Every block is aligned for any type. Chunks are kept for
// the life of the pool; the pool of a thread is never destroyed, so a list
// freed late at the exit still gives its block back into it.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class SightRoom
{
public:
    static constexpr size_t kAlign = 16;
    static constexpr size_t kLargest = 16 * 1024;
    static constexpr size_t kChunkBytes = 2 * 1024 * 1024;
    static constexpr int kClasses = 4 + 4 * 8; // 16..64, then 80..16384

    SightRoom() = default;
    ~SightRoom();
    SightRoom(const SightRoom&) = delete;
    SightRoom& operator=(const SightRoom&) = delete;

    // The pool of the calling thread.
    static SightRoom& OfThisThread();

    // The class of a block of `bytes` (1..kLargest), and its size.
    static int ClassOf(size_t bytes);
    static size_t ClassBytes(int cls);

    // A block of at least `bytes`; bytes beyond kLargest come from the
    // general allocator.
    void* Take(size_t bytes);
    // Gives back a block taken for `bytes`.
    void Give(void* block, size_t bytes);

    // Blocks waiting in a class; chunks made so far.
    size_t GetFreeCount(int cls) const;
    size_t GetChunkCount() const { return m_Chunks.size(); }

private:
    struct FreeBlock
    {
        FreeBlock* Next;
    };
    void* Carve(size_t bytes);

    FreeBlock* m_Free[kClasses] = {};
    char* m_Next = nullptr;
    char* m_End = nullptr;
    std::vector<void*> m_Chunks;
};

// A standard allocator over the calling thread's pool: a container that
// uses it keeps every rule of its room (capacity, growth) as it was.
template <class T>
struct SightRoomAllocator
{
    using value_type = T;

    SightRoomAllocator() noexcept = default;
    template <class U>
    SightRoomAllocator(const SightRoomAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        static_assert(alignof(T) <= SightRoom::kAlign, "the pool aligns its blocks to 16 bytes");
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(SightRoom::OfThisThread().Take(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { SightRoom::OfThisThread().Give(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const SightRoomAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using SightRoomVector = std::vector<T, SightRoomAllocator<T>>;

#pragma once
// The frames on their way to the GameServer, as whole blocks of memory handed
// from the threads that send to the thread that writes. A sender hands over a
// block it filled alone (a batch) with one atomic push onto a list of waiting
// blocks, or adds a frame to the open block, which only single frames share;
// the writer closes the open block and takes the whole waiting list with one
// atomic exchange. A batch's hand-over takes no lock at all, so the thread
// that hands it over never waits for the writer, even when the writer loses
// its core; the open block's lock is held only to copy one frame in or to
// close the block, never across a system call or an allocation.
//
// Order: blocks are written in the order they were pushed. A batch closes the
// open block before it is pushed, and the writer closes the open block before
// it takes the list, so a thread's single frames and batches go out in the
// order it sent them.
//
// A packet frame whose acknowledgement the link follows is marked on its block
// by where it ends and its number, so that the writer, which never reads the
// frames it writes, learns where each lies in the connection's bytes.
//
// What it holds is counted in memory (the blocks' room, not their bytes) from
// the moment a block is queued until the writer gives it back written whole,
// so a budget on HeldBytes bounds real memory. Emptied blocks are kept for
// reuse, so that in steady traffic no block is allocated or freed: they are
// not counted, and there are at most kSpareCount of at most kSpareBytes each.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "BatchBuffer.h"

namespace tollgrove
{
// A marked frame of a block: where it ends in the block, and its number.
struct FrameMark
{
    size_t End = 0;
    uint64_t Number = 0;
};

// Whole frames in one block, and how many; linked in the lists of the queue.
struct SendBlock
{
    BatchBuffer Bytes;
    int Frames = 0;
    // The marked frames among them, in their order.
    std::vector<FrameMark> Marks;
    SendBlock* Next = nullptr;
};

// Blocks in order, owned by whoever holds the list (the writer).
class SendBlockList
{
public:
    SendBlockList() = default;
    ~SendBlockList() { Clear(); }
    SendBlockList(const SendBlockList&) = delete;
    SendBlockList& operator=(const SendBlockList&) = delete;

    bool empty() const { return m_Head == nullptr; }
    size_t size() const { return m_Size; }
    SendBlock* front() const { return m_Head; }
    SendBlock* back() const { return m_Tail; }
    // Puts one block, or a chain in its order, at the end.
    void PushBack(SendBlock* block);
    SendBlock* PopFront();
    // Frees every block.
    void Clear();

private:
    SendBlock* m_Head = nullptr;
    SendBlock* m_Tail = nullptr;
    size_t m_Size = 0;
};

class SendQueue
{
public:
    // The room of a block that single frames are added to.
    static constexpr size_t kBlockBytes = 64 * 1024;
    // Emptied blocks kept for reuse, and the largest one kept: enough for the
    // blocks of a few passes' batches in flight.
    static constexpr size_t kSpareCount = 64;
    static constexpr size_t kSpareBytes = 512 * 1024;

    SendQueue() = default;
    ~SendQueue();
    SendQueue(const SendQueue&) = delete;
    SendQueue& operator=(const SendQueue&) = delete;

    // Memory of the blocks waiting and being written.
    size_t HeldBytes() const { return m_Held.load(std::memory_order_relaxed); }
    // Frames waiting or being written, not yet written out whole.
    int Frames() const { return m_Frames.load(); }
    bool HasWaiting() const;

    // The memory held once `n` more bytes are added as single frames.
    size_t HeldAfterAppend(size_t n) const;
    // The memory held once a frame of `n` bytes is queued in a block of its own.
    size_t HeldAfterMarked(size_t n) const { return HeldBytes() + NewBlockRoom(n); }
    // Adds `frames` whole frames of `n` bytes in all to the open block: `fill`
    // writes them into the room it is given, under the open block's lock.
    template <typename Fill>
    void Append(size_t n, int frames, Fill&& fill);
    // Queues one frame of `n` bytes, which `fill` writes, marked with
    // `number`, in a block of its own made or taken before any lock, so that
    // the open block's lock is never held across the allocation of a mark.
    // It goes behind the single frames sent before it.
    template <typename Fill>
    void AppendMarked(size_t n, uint64_t number, Fill&& fill);
    // Queues the bytes of `batch` (`frames` whole frames) as a block of their
    // own, with the marks of its frames in `marks` when given; `batch` is left
    // empty, with the room of a kept block (one of at least `nextRoom` when
    // one is kept) or none, and `marks` empty.
    void HandOver(BatchBuffer& batch, int frames, size_t nextRoom = 0, std::vector<FrameMark>* marks = nullptr);
    // Moves every waiting block, in order, to the end of `out`.
    void TakeWaiting(SendBlockList& out);
    // Blocks written out whole: no longer held. Some are kept for reuse and
    // taken out of `written`; the caller frees the rest.
    void GiveBack(SendBlockList& written);
    // Forgets every block, waiting or being written (the writer has stopped),
    // and frees the spares.
    void Clear();
    // Frees the blocks kept for reuse.
    void FreeSpares();

private:
    // The room of the block that `n` bytes would start.
    size_t NewBlockRoom(size_t n) const;
    // A kept block of `least` to `most` bytes of room, or null.
    SendBlock* TakeSpare(size_t least, size_t most);
    // Keeps an emptied block for reuse; false when it is not kept.
    bool Keep(SendBlock* block);
    void PushSpareChain(SendBlock* first, SendBlock* last);
    void Push(SendBlock* block);
    // Pushes a block behind the single frames queued before it.
    void PushBehindOpen(SendBlock* block);
    // Pushes the open block, if there is one. Called with m_OpenLock held.
    void CloseOpen();
    // Counts `room` more bytes of memory and `frames` more frames held.
    void Count(size_t room, int frames);

    // Waiting blocks, the last pushed first.
    std::atomic<SendBlock*> m_Waiting{nullptr};
    // Kept blocks, the last kept first.
    std::atomic<SendBlock*> m_Spares{nullptr};
    std::atomic<int> m_SpareCount{0};

    mutable std::mutex m_OpenLock;
    SendBlock* m_Open = nullptr;
    // Frames in the open block, read without the lock to skip it when none.
    std::atomic<int> m_OpenFrames{0};

    std::atomic<size_t> m_Held{0};
    std::atomic<int> m_Frames{0};
};

template <typename Fill>
void SendQueue::Append(size_t n, int frames, Fill&& fill)
{
    // A new block is made before the lock is taken, never under it.
    SendBlock* fresh = nullptr;
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_OpenLock);
            if (!m_Open || m_Open->Bytes.capacity() - m_Open->Bytes.size() < n)
            {
                SendBlock* block = fresh ? fresh : TakeSpare(n, NewBlockRoom(n));
                if (block)
                {
                    fresh = nullptr;
                    CloseOpen();
                    m_Open = block;
                    Count(block->Bytes.capacity(), 0);
                }
            }
            if (m_Open && m_Open->Bytes.capacity() - m_Open->Bytes.size() >= n)
            {
                fill(m_Open->Bytes.Grow(n));
                m_Open->Frames += frames;
                m_OpenFrames.fetch_add(frames);
                Count(0, frames);
                break;
            }
        }
        fresh = new SendBlock;
        fresh->Bytes.Reserve(NewBlockRoom(n));
    }
    if (fresh && !Keep(fresh))
        delete fresh;
}

template <typename Fill>
void SendQueue::AppendMarked(size_t n, uint64_t number, Fill&& fill)
{
    SendBlock* block = TakeSpare(n, NewBlockRoom(n));
    if (!block)
    {
        block = new SendBlock;
        block->Bytes.Reserve(NewBlockRoom(n));
    }
    fill(block->Bytes.Grow(n));
    block->Frames = 1;
    block->Marks.push_back(FrameMark{n, number});
    Count(block->Bytes.capacity(), 1);
    PushBehindOpen(block);
}
} // namespace tollgrove

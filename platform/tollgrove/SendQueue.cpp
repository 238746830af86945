/*
 * Passes blocks of frames from the sending threads to the writer through one atomic list, and
 * recycles emptied blocks through a second. Senders push filled blocks, TakeWaiting takes them all
 * in order, and GiveBack takes them off the totals and keeps or returns each. A block's room is
 * counted before the writer can take it and subtracted when it comes back, so its capacity must
 * not change in between.
 */
#include "SendQueue.h"

#include <algorithm>
#include <limits>

namespace tollgrove
{
void SendBlockList::PushBack(SendBlock* block)
{
    if (!block)
        return;
    if (m_Tail)
        m_Tail->Next = block;
    else
        m_Head = block;
    m_Tail = block;
    ++m_Size;
    // The block may head a chain, so the tail walks to its end and counts each link: an empty list
    // given A, B, C ends with tail C and size 3.
    while (m_Tail->Next)
    {
        m_Tail = m_Tail->Next;
        ++m_Size;
    }
}

SendBlock* SendBlockList::PopFront()
{
    SendBlock* b = m_Head;
    if (!b)
        return nullptr;
    m_Head = b->Next;
    if (!m_Head)
        m_Tail = nullptr;
    // Unlinked, or a later PushBack would take the rest of this list for a chain that belongs to
    // the block.
    b->Next = nullptr;
    --m_Size;
    return b;
}

void SendBlockList::Clear()
{
    while (SendBlock* b = PopFront())
        delete b;
}

namespace
{
void DeleteChain(SendBlock* b)
{
    while (b)
    {
        SendBlock* next = b->Next;
        delete b;
        b = next;
    }
}
} // namespace

SendQueue::~SendQueue()
{
    Clear();
}

bool SendQueue::HasWaiting() const
{
    return m_Waiting.load() != nullptr || m_OpenFrames.load() > 0;
}

size_t SendQueue::NewBlockRoom(size_t n) const
{
    return std::max(n, kBlockBytes);
}

// With no open block, 100 more bytes cost a whole new block of 65536, and 70000 bytes cost 70000.
// Bytes that fit the open block add nothing, as its room is already counted.
size_t SendQueue::HeldAfterAppend(size_t n) const
{
    {
        std::lock_guard<std::mutex> lock(m_OpenLock);
        if (m_Open && m_Open->Bytes.capacity() - m_Open->Bytes.size() >= n)
            return HeldBytes();
    }
    return HeldBytes() + NewBlockRoom(n);
}

void SendQueue::Count(size_t room, int frames)
{
    if (room > 0)
        m_Held.fetch_add(room, std::memory_order_relaxed);
    if (frames > 0)
        m_Frames.fetch_add(frames);
}

void SendQueue::Push(SendBlock* block)
{
    SendBlock* head = m_Waiting.load(std::memory_order_relaxed);
    do
        block->Next = head;
    while (!m_Waiting.compare_exchange_weak(head, block, std::memory_order_release, std::memory_order_relaxed));
}

void SendQueue::CloseOpen()
{
    if (!m_Open)
        return;
    Push(m_Open);
    m_Open = nullptr;
    m_OpenFrames.store(0);
}

void SendQueue::PushSpareChain(SendBlock* first, SendBlock* last)
{
    SendBlock* head = m_Spares.load(std::memory_order_relaxed);
    do
        last->Next = head;
    while (!m_Spares.compare_exchange_weak(head, first, std::memory_order_release, std::memory_order_relaxed));
}

bool SendQueue::Keep(SendBlock* block)
{
    // A place is claimed before the block is pushed, so that threads keeping blocks at once cannot
    // pass the limit together. A claim that finds 64 already taken is undone below; an oversized
    // block claims none.
    if (block->Bytes.capacity() > kSpareBytes || m_SpareCount.fetch_add(1) >= static_cast<int>(kSpareCount))
    {
        if (block->Bytes.capacity() <= kSpareBytes)
            m_SpareCount.fetch_sub(1);
        return false;
    }
    block->Bytes.clear();
    block->Frames = 0;
    block->Marks.clear();
    PushSpareChain(block, block);
    return true;
}

SendBlock* SendQueue::TakeSpare(size_t least, size_t most)
{
    // The whole list is taken and the rest put back, so that no two threads
    // ever unlink from the same list at once.
    SendBlock* all = m_Spares.exchange(nullptr, std::memory_order_acquire);
    SendBlock* prev = nullptr;
    SendBlock* found = all;
    while (found && (found->Bytes.capacity() < least || found->Bytes.capacity() > most))
    {
        prev = found;
        found = found->Next;
    }
    if (found)
    {
        (prev ? prev->Next : all) = found->Next;
        found->Next = nullptr;
        m_SpareCount.fetch_sub(1);
    }
    if (all)
    {
        SendBlock* last = all;
        while (last->Next)
            last = last->Next;
        PushSpareChain(all, last);
    }
    return found;
}

void SendQueue::HandOver(BatchBuffer& batch, int frames, size_t nextRoom, std::vector<FrameMark>* marks)
{
    SendBlock* block = TakeSpare(nextRoom, std::numeric_limits<size_t>::max());
    if (!block)
        block = new SendBlock;
    block->Bytes.Swap(batch);
    batch.clear();
    block->Frames = frames;
    if (marks)
    {
        // The block's own list is empty: it comes back as the next batch's.
        block->Marks.swap(*marks);
        marks->clear();
    }
    // Counted before the push: once pushed, the block may be written and given back at any moment,
    // and subtracting its room first could wrap the unsigned total.
    Count(block->Bytes.capacity(), frames);
    PushBehindOpen(block);
}

void SendQueue::PushBehindOpen(SendBlock* block)
{
    // Single frames sent before the block go out before it.
    if (m_OpenFrames.load() > 0)
    {
        std::lock_guard<std::mutex> lock(m_OpenLock);
        CloseOpen();
    }
    Push(block);
}

void SendQueue::TakeWaiting(SendBlockList& out)
{
    if (m_OpenFrames.load() > 0)
    {
        std::lock_guard<std::mutex> lock(m_OpenLock);
        CloseOpen();
    }
    // The list holds the last pushed first: turned, it is in order.
    SendBlock* b = m_Waiting.exchange(nullptr, std::memory_order_acquire);
    SendBlock* inOrder = nullptr;
    while (b)
    {
        // Pushes of A, B, C left the list as C, B, A; putting each in front of the new chain gives
        // A, B, C.
        SendBlock* next = b->Next;
        b->Next = inOrder;
        inOrder = b;
        b = next;
    }
    out.PushBack(inOrder);
}

void SendQueue::GiveBack(SendBlockList& written)
{
    // Blocks that are not kept return to the caller's list only after the loop; put back during
    // it, they would be popped again.
    SendBlockList notKept;
    while (SendBlock* b = written.PopFront())
    {
        m_Held.fetch_sub(b->Bytes.capacity(), std::memory_order_relaxed);
        m_Frames.fetch_sub(b->Frames);
        if (!Keep(b))
            notKept.PushBack(b);
    }
    while (SendBlock* b = notKept.PopFront())
        written.PushBack(b);
}

void SendQueue::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_OpenLock);
        delete m_Open;
        m_Open = nullptr;
        m_OpenFrames.store(0);
    }
    DeleteChain(m_Waiting.exchange(nullptr, std::memory_order_acquire));
    FreeSpares();
    // The totals drop to zero even for blocks in a list already taken, so such a list must not
    // reach GiveBack afterwards: its room would be subtracted from zero.
    m_Held.store(0);
    m_Frames.store(0);
}

void SendQueue::FreeSpares()
{
    DeleteChain(m_Spares.exchange(nullptr, std::memory_order_acquire));
    m_SpareCount.store(0);
}
} // namespace tollgrove

/*
 * A first-in, first-out byte queue over fixed-size chunks. Append fills the last chunk from m_Tail
 * and adds chunks as needed, while Consume moves m_Head through the first and drops chunks that
 * are used up. Front and PeekAt read without changing anything, and Read is a PeekAt followed by a
 * Consume. The class takes no lock itself.
 */
#include "ByteQueue.h"

#include <algorithm>
#include <cstring>

namespace tollgrove
{
size_t ByteQueue::HeldAfter(size_t n) const
{
    size_t room = m_Chunks.empty() ? 0 : kChunkSize - m_Tail;
    if (n <= room)
        return HeldBytes();
    // Rounds what does not fit up to whole chunks. With one chunk filled to 16000, 400 more bytes
    // find room for 384; the other 16 cost a full chunk, so the result is 32768.
    return HeldBytes() + (n - room + kChunkSize - 1) / kChunkSize * kChunkSize;
}

void ByteQueue::Append(const void* data, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0)
    {
        if (m_Chunks.empty() || m_Tail == kChunkSize)
        {
            m_Chunks.push_back(std::make_unique_for_overwrite<uint8_t[]>(kChunkSize));
            m_Tail = 0;
        }
        size_t take = std::min(n, kChunkSize - m_Tail);
        std::memcpy(m_Chunks.back().get() + m_Tail, p, take);
        m_Tail += take;
        m_Size += take;
        p += take;
        n -= take;
    }
}

std::pair<const uint8_t*, size_t> ByteQueue::Front() const
{
    if (m_Size == 0)
        return {nullptr, 0};
    // Only the last chunk can be partly filled, so m_Tail is the end only when the first chunk is
    // also the last.
    size_t end = m_Chunks.size() == 1 ? m_Tail : kChunkSize;
    return {m_Chunks.front().get() + m_Head, end - m_Head};
}

bool ByteQueue::PeekAt(size_t offset, void* out, size_t n) const
{
    // Written as a subtraction because offset + n could wrap around and pass the check.
    if (offset > m_Size || n > m_Size - offset)
        return false;
    auto* o = static_cast<uint8_t*>(out);
    size_t pos = m_Head + offset;
    size_t chunk = pos / kChunkSize;
    pos %= kChunkSize;
    while (n > 0)
    {
        size_t take = std::min(n, kChunkSize - pos);
        std::memcpy(o, m_Chunks[chunk].get() + pos, take);
        o += take;
        n -= take;
        ++chunk;
        pos = 0;
    }
    return true;
}

bool ByteQueue::Read(void* out, size_t n)
{
    if (!PeekAt(0, out, n))
        return false;
    Consume(n);
    return true;
}

void ByteQueue::Consume(size_t n)
{
    n = std::min(n, m_Size);
    m_Size -= n;
    m_Head += n;
    // The last chunk is never dropped here, so after a full chunk is read out m_Head can equal
    // kChunkSize until the reset below.
    while (m_Chunks.size() > 1 && m_Head >= kChunkSize)
    {
        m_Chunks.pop_front();
        m_Head -= kChunkSize;
    }
    if (m_Size == 0)
    {
        // One chunk stays for what comes next, read and written from its start.
        while (m_Chunks.size() > 1)
            m_Chunks.pop_back();
        m_Head = 0;
        m_Tail = 0;
    }
}

void ByteQueue::Clear()
{
    m_Chunks.clear();
    m_Head = 0;
    m_Tail = 0;
    m_Size = 0;
}
} // namespace tollgrove

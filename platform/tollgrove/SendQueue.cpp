#include "SendQueue.h"

#include <algorithm>
#include <utility>

namespace tollgrove
{
namespace
{
size_t RoomLeft(const BatchBuffer& b)
{
    return b.capacity() - b.size();
}
} // namespace

size_t SendQueue::HeldAfterAppend(size_t n) const
{
    if (!m_Waiting.empty() && RoomLeft(m_Waiting.back().Bytes) >= n)
        return m_Held;
    return m_Held + NewBlockRoom(n);
}

size_t SendQueue::NewBlockRoom(size_t n) const
{
    if (!m_Spares.empty() && m_Spares.back().capacity() >= n)
        return m_Spares.back().capacity();
    return std::max(n, kBlockBytes);
}

BatchBuffer SendQueue::TakeSpare(size_t room)
{
    BatchBuffer b;
    if (!m_Spares.empty() && m_Spares.back().capacity() >= room)
    {
        b = std::move(m_Spares.back());
        m_Spares.pop_back();
    }
    return b;
}

uint8_t* SendQueue::Append(size_t n, int frames)
{
    if (m_Waiting.empty() || RoomLeft(m_Waiting.back().Bytes) < n)
    {
        SendBlock block{TakeSpare(n), 0};
        block.Bytes.Reserve(NewBlockRoom(n));
        m_Held += block.Bytes.capacity();
        m_Waiting.push_back(std::move(block));
    }
    SendBlock& last = m_Waiting.back();
    last.Frames += frames;
    m_Frames += frames;
    return last.Bytes.Grow(n);
}

void SendQueue::HandOver(BatchBuffer& batch, int frames)
{
    m_Held += batch.capacity();
    m_Frames += frames;
    m_Waiting.push_back(SendBlock{std::move(batch), frames});
    batch = TakeSpare(0);
}

void SendQueue::TakeWaiting(std::deque<SendBlock>& out)
{
    if (out.empty())
        out.swap(m_Waiting);
    else
    {
        for (SendBlock& b : m_Waiting)
            out.push_back(std::move(b));
        m_Waiting.clear();
    }
}

void SendQueue::GiveBack(std::vector<SendBlock>& written)
{
    size_t kept = 0;
    for (SendBlock& b : written)
    {
        m_Held -= b.Bytes.capacity();
        m_Frames -= b.Frames;
        if (m_Spares.size() < kSpareCount && b.Bytes.capacity() <= kSpareBytes)
        {
            b.Bytes.clear();
            m_Spares.push_back(std::move(b.Bytes));
        }
        else
            written[kept++] = std::move(b);
    }
    written.resize(kept);
}

void SendQueue::Clear()
{
    m_Waiting.clear();
    m_Spares.clear();
    m_Held = 0;
    m_Frames = 0;
}
} // namespace tollgrove

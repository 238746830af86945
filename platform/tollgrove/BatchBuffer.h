#pragma once
// Bytes of whole frames in one piece of memory: a send batch as it is
// gathered, and a block of the send queue once handed over. Room is added
// without being cleared first, as the frames written into it fill every byte
// at once; emptying keeps the room for the next use. Moving hands the memory
// over whole and leaves the source empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace tollgrove
{
class BatchBuffer
{
public:
    // The least room a buffer takes when it first grows, so that a run of
    // small frames does not reallocate again and again.
    static constexpr size_t kFirstRoom = 64 * 1024;

    BatchBuffer() = default;
    BatchBuffer(BatchBuffer&& other) noexcept { Swap(other); }
    BatchBuffer& operator=(BatchBuffer&& other) noexcept
    {
        BatchBuffer gone(std::move(other));
        Swap(gone);
        return *this;
    }
    BatchBuffer(const BatchBuffer&) = delete;
    BatchBuffer& operator=(const BatchBuffer&) = delete;

    // The first of `n` bytes added at the end, for the caller to write.
    uint8_t* Grow(size_t n)
    {
        if (n > m_Capacity - m_Size)
            Reserve(std::max({m_Size + n, m_Capacity * 2, kFirstRoom}));
        uint8_t* p = m_Data.get() + m_Size;
        m_Size += n;
        return p;
    }
    // Makes room for `capacity` bytes in all, keeping those written.
    void Reserve(size_t capacity)
    {
        if (capacity <= m_Capacity)
            return;
        auto fresh = std::make_unique_for_overwrite<uint8_t[]>(capacity);
        if (m_Size > 0)
            std::memcpy(fresh.get(), m_Data.get(), m_Size);
        m_Data = std::move(fresh);
        m_Capacity = capacity;
    }
    const uint8_t* data() const { return m_Data.get(); }
    size_t size() const { return m_Size; }
    // The memory it takes.
    size_t capacity() const { return m_Capacity; }
    bool empty() const { return m_Size == 0; }
    void clear() { m_Size = 0; }
    void Swap(BatchBuffer& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    std::unique_ptr<uint8_t[]> m_Data;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
} // namespace tollgrove

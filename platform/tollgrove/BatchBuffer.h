#pragma once
// The bytes of a send batch. Room is added without being cleared first, as
// the frames written into it fill every byte at once; emptying keeps the
// room for the next batch.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace tollgrove
{
class BatchBuffer
{
public:
    // The first of `n` bytes added at the end, for the caller to write.
    uint8_t* Grow(size_t n)
    {
        if (n > m_Capacity - m_Size)
            Reserve(std::max(m_Size + n, m_Capacity * 2));
        uint8_t* p = m_Data.get() + m_Size;
        m_Size += n;
        return p;
    }
    const uint8_t* data() const { return m_Data.get(); }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    void clear() { m_Size = 0; }

private:
    void Reserve(size_t capacity)
    {
        auto fresh = std::make_unique_for_overwrite<uint8_t[]>(capacity);
        if (m_Size > 0)
            std::memcpy(fresh.get(), m_Data.get(), m_Size);
        m_Data = std::move(fresh);
        m_Capacity = capacity;
    }

    std::unique_ptr<uint8_t[]> m_Data;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
} // namespace tollgrove

#pragma once
// Bytes in the order they were added, kept in chunks of a fixed size. What the
// queue holds in memory is its chunk count times the chunk size, whatever the
// size of the records in it: a flood of tiny frames costs its bytes, not a heap
// object each, and a budget on HeldBytes bounds real memory.
//
// Adding never moves bytes already in: a thread may write out the bytes of
// Front() without the owner's lock while another thread adds, as long as only
// that thread consumes.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

namespace tollgrove
{
class ByteQueue
{
public:
    static constexpr size_t kChunkSize = 16 * 1024;

    // Bytes queued.
    size_t Size() const { return m_Size; }
    // Memory its chunks take.
    size_t HeldBytes() const { return m_Chunks.size() * kChunkSize; }
    // Memory its chunks would take with `n` more bytes added.
    size_t HeldAfter(size_t n) const;

    void Append(const void* data, size_t n);
    // The first run of queued bytes that lies in one piece of memory; empty
    // when nothing is queued. It stays where it is until it is consumed.
    std::pair<const uint8_t*, size_t> Front() const;
    // Copies `n` bytes from `offset` on without consuming them; false (and
    // nothing copied) when fewer are queued.
    bool PeekAt(size_t offset, void* out, size_t n) const;
    // Copies out and consumes the first `n` bytes; false when fewer are queued.
    bool Read(void* out, size_t n);
    // Drops the first `n` bytes (all of them when fewer are queued).
    void Consume(size_t n);
    // Drops everything and gives the memory back.
    void Clear();

private:
    std::deque<std::unique_ptr<uint8_t[]>> m_Chunks;
    size_t m_Head = 0;   // first queued byte, in the first chunk
    size_t m_Tail = 0;   // first free byte, in the last chunk
    size_t m_Size = 0;
};
} // namespace tollgrove

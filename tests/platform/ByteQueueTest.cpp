// The chunked byte queue under the link's queues: bytes come out as they went
// in, across chunk edges, and what it holds in memory is what it says.
#include <gtest/gtest.h>

#include <string>

#include "platform/tollgrove/ByteQueue.h"

namespace
{
using tollgrove::ByteQueue;
constexpr size_t kChunk = ByteQueue::kChunkSize;

// The bytes repeat after 251. As that is a prime, bytes a power of two apart differ, and a piece
// taken from such a wrong place shows up in the comparison.
std::string Pattern(size_t n, char seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(seed + i % 251);
    return s;
}

TEST(ByteQueue, BytesComeOutInOrderAcrossChunkEdges)
{
    ByteQueue q;
    // Leaves three bytes free in the first chunk, so the ten bytes of b are split three and seven,
    // and c runs on over the chunks after that.
    const std::string a = Pattern(kChunk - 3, 'a');
    const std::string b = Pattern(10, 'b');
    const std::string c = Pattern(2 * kChunk + 5, 'c');
    q.Append(a.data(), a.size());
    q.Append(b.data(), b.size());
    q.Append(c.data(), c.size());
    const std::string all = a + b + c;
    ASSERT_EQ(q.Size(), all.size());

    // Any piece, wherever it lies.
    for (size_t offset : {size_t(0), kChunk - 5, kChunk, 2 * kChunk + 1, all.size() - 4})
    {
        std::string piece(4, '\0');
        ASSERT_TRUE(q.PeekAt(offset, piece.data(), 4)) << offset;
        EXPECT_EQ(piece, all.substr(offset, 4)) << offset;
    }
    std::string none(5, '\0');
    // Four bytes are left from this offset. Asking for five is refused as a whole.
    EXPECT_FALSE(q.PeekAt(all.size() - 4, none.data(), 5));

    // The first run in one piece ends at the first chunk's end.
    auto front = q.Front();
    EXPECT_EQ(front.second, kChunk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(front.first), front.second), all.substr(0, kChunk));

    // Takes all of the first chunk and seven bytes of the second, so the read of the rest has to
    // start inside a chunk.
    std::string out(kChunk + 7, '\0');
    ASSERT_TRUE(q.Read(out.data(), out.size()));
    EXPECT_EQ(out, all.substr(0, out.size()));
    std::string rest(q.Size(), '\0');
    ASSERT_TRUE(q.Read(rest.data(), rest.size()));
    EXPECT_EQ(rest, all.substr(out.size()));
    EXPECT_EQ(q.Size(), 0u);
    EXPECT_EQ(q.Front().second, 0u);
}

TEST(ByteQueue, MemoryHeldIsWholeChunksAndIsGivenBackAsTheyEmpty)
{
    struct Case
    {
        size_t already;
        size_t add;
        size_t heldAfter;
    };
    // What is held is the total rounded up to whole chunks: one byte short of a chunk plus 2 needs
    // a second one, and 10 plus three full chunks needs four.
    const Case cases[] = {
        {0, 0, 0},
        {0, 1, kChunk},
        {0, kChunk, kChunk},
        {0, kChunk + 1, 2 * kChunk},
        {kChunk - 1, 1, kChunk},
        {kChunk - 1, 2, 2 * kChunk},
        {10, 3 * kChunk, 4 * kChunk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.already << " + " << c.add);
        ByteQueue q;
        std::string first = Pattern(c.already, 'f');
        q.Append(first.data(), first.size());
        // Asked before the append, the forecast must equal what HeldBytes reports after it.
        EXPECT_EQ(q.HeldAfter(c.add), c.heldAfter);
        std::string more = Pattern(c.add, 'm');
        q.Append(more.data(), more.size());
        EXPECT_EQ(q.HeldBytes(), c.heldAfter);
    }

    ByteQueue q;
    std::string big = Pattern(5 * kChunk, 'x');
    q.Append(big.data(), big.size());
    EXPECT_EQ(q.HeldBytes(), 5 * kChunk);
    // Empties two chunks and takes one byte of the third, which therefore stays: 5 - 2 = 3.
    q.Consume(2 * kChunk + 1);
    EXPECT_EQ(q.HeldBytes(), 3 * kChunk) << "emptied chunks are given back";
    q.Consume(q.Size());
    EXPECT_EQ(q.HeldBytes(), kChunk) << "one chunk stays for what comes next";
    // Unlike consuming everything, Clear gives up the last chunk as well.
    q.Clear();
    EXPECT_EQ(q.HeldBytes(), 0u);
}
} // namespace

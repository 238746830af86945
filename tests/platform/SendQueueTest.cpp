// The send queue's blocks: order, frame counts, and the memory it counts.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/tollgrove/SendQueue.h"

namespace
{
using tollgrove::BatchBuffer;
using tollgrove::SendBlock;
using tollgrove::SendQueue;

void Put(SendQueue& q, const std::string& bytes, int frames)
{
    std::memcpy(q.Append(bytes.size(), frames), bytes.data(), bytes.size());
}

std::string Text(const SendBlock& b)
{
    return std::string(reinterpret_cast<const char*>(b.Bytes.data()), b.Bytes.size());
}

TEST(SendQueue, BlocksComeOutInTheOrderTheyWereQueued)
{
    SendQueue q;
    Put(q, "ab", 1);
    Put(q, "cd", 1);   // the last block has room: the same block
    BatchBuffer batch;
    std::memcpy(batch.Grow(3), "efg", 3);
    q.HandOver(batch, 2);
    EXPECT_TRUE(batch.empty());
    Put(q, "h", 1);   // after a handed-over batch, in the room behind it
    EXPECT_EQ(q.Frames(), 5);

    std::deque<SendBlock> out;
    q.TakeWaiting(out);
    EXPECT_FALSE(q.HasWaiting());
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Text(out[0]), "abcd");
    EXPECT_EQ(Text(out[1]), "efgh");
    EXPECT_EQ(out[0].Frames, 2);
    EXPECT_EQ(out[1].Frames, 3);
    // Taken, they are still being written: still counted.
    EXPECT_EQ(q.Frames(), 5);

    // Frames queued while some are being written go to a block after them,
    // never into one being written.
    Put(q, "i", 1);
    q.TakeWaiting(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Text(out[1]), "efgh");
    EXPECT_EQ(Text(out[2]), "i");
}

TEST(SendQueue, MemoryIsTheBlocksRoomUntilTheyAreGivenBackWritten)
{
    SendQueue q;
    EXPECT_EQ(q.HeldBytes(), 0u);
    EXPECT_EQ(q.HeldAfterAppend(10), SendQueue::kBlockBytes);
    Put(q, std::string(10, 'x'), 1);
    EXPECT_EQ(q.HeldBytes(), SendQueue::kBlockBytes);
    EXPECT_EQ(q.HeldAfterAppend(SendQueue::kBlockBytes - 10), SendQueue::kBlockBytes) << "fits the room left";
    EXPECT_EQ(q.HeldAfterAppend(SendQueue::kBlockBytes), 2 * SendQueue::kBlockBytes);
    // A frame larger than a block takes a block of its size.
    const size_t big = 3 * SendQueue::kBlockBytes + 5;
    EXPECT_EQ(q.HeldAfterAppend(big), SendQueue::kBlockBytes + big);
    // What is counted is what the block takes.
    Put(q, std::string(big, 'y'), 1);
    EXPECT_EQ(q.HeldBytes(), SendQueue::kBlockBytes + big);

    BatchBuffer batch;
    batch.Reserve(300 * 1024);
    batch.Grow(1);
    q.HandOver(batch, 1);
    const size_t held = SendQueue::kBlockBytes + big + 300 * 1024;
    EXPECT_EQ(q.HeldBytes(), held);

    std::deque<SendBlock> out;
    q.TakeWaiting(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(q.HeldBytes(), held);
    std::vector<SendBlock> written;
    written.push_back(std::move(out.front()));
    out.pop_front();
    q.GiveBack(written);
    EXPECT_EQ(q.HeldBytes(), big + 300u * 1024);
    EXPECT_EQ(q.Frames(), 2);
    for (SendBlock& b : out)
        written.push_back(std::move(b));
    q.GiveBack(written);
    EXPECT_EQ(q.HeldBytes(), 0u);
    EXPECT_EQ(q.Frames(), 0);
    EXPECT_TRUE(written.empty()) << "small blocks are kept for reuse";

    // A kept block comes back as the room of the next batch handed over.
    BatchBuffer next;
    next.Grow(1);
    q.HandOver(next, 1);
    EXPECT_EQ(next.capacity(), 300u * 1024);
    EXPECT_TRUE(next.empty());
}

TEST(SendQueue, OnlyAFewSmallBlocksAreKept)
{
    SendQueue q;
    std::vector<SendBlock> written;
    for (size_t i = 0; i < SendQueue::kSpareCount + 2; ++i)
    {
        BatchBuffer b;
        b.Grow(1);
        q.HandOver(b, 1);
    }
    BatchBuffer large;
    large.Reserve(SendQueue::kSpareBytes + 1);
    large.Grow(1);
    q.HandOver(large, 1);
    std::deque<SendBlock> out;
    q.TakeWaiting(out);
    // The large one first: it is never kept.
    written.push_back(std::move(out.back()));
    out.pop_back();
    for (SendBlock& b : out)
        written.push_back(std::move(b));
    q.GiveBack(written);
    EXPECT_EQ(written.size(), 3u) << "the large block and those past the count are the caller's to free";
    EXPECT_GT(written[0].Bytes.capacity(), SendQueue::kSpareBytes);
    EXPECT_EQ(q.HeldBytes(), 0u);

    q.Clear();
    EXPECT_EQ(q.Frames(), 0);
}
} // namespace

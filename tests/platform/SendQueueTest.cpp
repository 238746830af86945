// The send queue's blocks: order, frame counts, and the memory it counts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/tollgrove/SendQueue.h"

namespace
{
using tollgrove::BatchBuffer;
using tollgrove::SendBlock;
using tollgrove::SendBlockList;
using tollgrove::SendQueue;

void Put(SendQueue& q, const std::string& bytes, int frames)
{
    q.Append(bytes.size(), frames, [&](uint8_t* room) { std::memcpy(room, bytes.data(), bytes.size()); });
}

std::string Text(const SendBlock* b)
{
    return std::string(reinterpret_cast<const char*>(b->Bytes.data()), b->Bytes.size());
}

// The bytes of the blocks in order, from the `first`th on, and their frames.
std::string Text(const SendBlockList& list, size_t first = 0)
{
    std::string text;
    size_t i = 0;
    for (const SendBlock* b = list.front(); b; b = b->Next, ++i)
        if (i >= first)
            text += Text(b);
    return text;
}

int FramesOf(const SendBlockList& list)
{
    int frames = 0;
    for (const SendBlock* b = list.front(); b; b = b->Next)
        frames += b->Frames;
    return frames;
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
    Put(q, "h", 1);   // after a handed-over batch, behind it
    EXPECT_EQ(q.Frames(), 5);

    SendBlockList out;
    q.TakeWaiting(out);
    EXPECT_FALSE(q.HasWaiting());
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Text(out.front()), "abcd");
    EXPECT_EQ(out.front()->Frames, 2);
    EXPECT_EQ(Text(out), "abcdefgh");
    EXPECT_EQ(FramesOf(out), 5);
    // Taken, they are still being written: still counted.
    EXPECT_EQ(q.Frames(), 5);

    // Frames queued while some are being written go to a block after them,
    // never into one being written.
    Put(q, "i", 1);
    q.TakeWaiting(out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(Text(out), "abcdefghi");
    EXPECT_EQ(Text(out, 3), "i");
}

// A marked frame goes in a block of its own behind the single frames sent
// before it, and a batch's marks go with its block: each mark is where its
// frame ends in the block, and its number. Blocks kept for reuse come back
// without marks.
TEST(SendQueue, MarksTravelWithTheirBlocks)
{
    using tollgrove::FrameMark;
    SendQueue q;
    Put(q, "ab", 1);
    EXPECT_EQ(q.HeldAfterMarked(3), 2 * SendQueue::kBlockBytes);
    q.AppendMarked(3, 7, [](uint8_t* room) { std::memcpy(room, "cde", 3); });
    EXPECT_EQ(q.HeldBytes(), 2 * SendQueue::kBlockBytes);
    Put(q, "f", 1);
    BatchBuffer batch;
    std::memcpy(batch.Grow(4), "ghij", 4);
    std::vector<FrameMark> marks{{2, 8}, {4, 9}};
    q.HandOver(batch, 2, 0, &marks);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(q.Frames(), 5);

    SendBlockList out;
    q.TakeWaiting(out);
    struct Expected
    {
        const char* Bytes;
        int Frames;
        std::vector<std::pair<size_t, uint64_t>> Marks;
    };
    const Expected expected[] = {
        {"ab", 1, {}},
        {"cde", 1, {{3, 7}}},
        {"f", 1, {}},
        {"ghij", 2, {{2, 8}, {4, 9}}},
    };
    ASSERT_EQ(out.size(), std::size(expected));
    const SendBlock* b = out.front();
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.Bytes);
        EXPECT_EQ(Text(b), e.Bytes);
        EXPECT_EQ(b->Frames, e.Frames);
        std::vector<std::pair<size_t, uint64_t>> got;
        for (const FrameMark& m : b->Marks)
            got.emplace_back(m.End, m.Number);
        EXPECT_EQ(got, e.Marks);
        b = b->Next;
    }
    q.GiveBack(out);
    ASSERT_TRUE(out.empty()) << "every block kept for reuse";

    for (size_t i = 0; i < std::size(expected); ++i)
    {
        BatchBuffer next;
        next.Grow(1);
        q.HandOver(next, 1);
    }
    q.TakeWaiting(out);
    ASSERT_EQ(out.size(), std::size(expected));
    for (const SendBlock* reused = out.front(); reused; reused = reused->Next)
        EXPECT_TRUE(reused->Marks.empty());
    q.GiveBack(out);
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

    SendBlockList out;
    q.TakeWaiting(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(q.HeldBytes(), held);
    SendBlockList written;
    written.PushBack(out.PopFront());
    q.GiveBack(written);
    EXPECT_EQ(q.HeldBytes(), big + 300u * 1024);
    EXPECT_EQ(q.Frames(), 2);
    while (!out.empty())
        written.PushBack(out.PopFront());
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
    SendBlockList written;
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
    SendBlockList out;
    q.TakeWaiting(out);
    // The large one first: it is never kept.
    SendBlockList rest;
    while (out.size() > 1)
        rest.PushBack(out.PopFront());
    written.PushBack(out.PopFront());
    while (!rest.empty())
        written.PushBack(rest.PopFront());
    q.GiveBack(written);
    EXPECT_EQ(written.size(), 3u) << "the large block and those past the count are the caller's to free";
    EXPECT_GT(written.front()->Bytes.capacity(), SendQueue::kSpareBytes);
    EXPECT_EQ(q.HeldBytes(), 0u);

    q.Clear();
    EXPECT_EQ(q.Frames(), 0);
}
TEST(SendQueue, TheBlocksOfAPassInFlightAreReusedForTheNextPass)
{
    // A pass of 8 MiB goes out in 32 batches of 256 KB; while the writer is
    // behind, all of them are in flight at once. The next pass must find its
    // room kept, not made again (and the pass before's handed back to the
    // system).
    constexpr size_t kRoom = 272 * 1024;
    constexpr int kBatches = 32;
    SendQueue q;
    for (int pass = 0; pass < 2; ++pass)
    {
        BatchBuffer batch;
        batch.Reserve(kRoom);
        for (int i = 0; i < kBatches; ++i)
        {
            batch.Grow(1)[0] = static_cast<uint8_t>(i);
            q.HandOver(batch, 1, kRoom);
            if (pass == 1)
            {
                EXPECT_EQ(batch.capacity(), kRoom) << "batch " << i << " of the second pass";
            }
            batch.Reserve(kRoom);
        }
        SendBlockList written;
        q.TakeWaiting(written);
        ASSERT_EQ(written.size(), static_cast<size_t>(kBatches));
        q.GiveBack(written);
        EXPECT_TRUE(written.empty()) << "pass " << pass;
        EXPECT_EQ(q.HeldBytes(), 0u);
    }
}

// One frame as the concurrent test sends it: who sent it and its number.
struct Numbered
{
    uint32_t Sender;
    uint32_t Number;
};

TEST(SendQueue, SendersAndTheWriterWorkAtOnceAndEachSendersFramesKeepTheirOrder)
{
    // Sender 0 sends single frames and batches by turns, so its order holds
    // only if a batch goes behind the single frames sent before it; sender 1
    // sends single frames only. The writer takes and gives back meanwhile.
    constexpr uint32_t kFrames = 20000;
    SendQueue q;
    std::atomic<int> sendersDone{0};
    auto single = [&](uint32_t sender, uint32_t number) {
        const Numbered f{sender, number};
        q.Append(sizeof f, 1, [&](uint8_t* room) { std::memcpy(room, &f, sizeof f); });
    };
    std::thread mixed([&] {
        BatchBuffer batch;
        for (uint32_t n = 0; n < kFrames;)
        {
            for (int i = 0; i < 3 && n < kFrames; ++i)
                single(0, n++);
            int frames = 0;
            for (int i = 0; i < 5 && n < kFrames; ++i, ++frames)
            {
                const Numbered f{0, n++};
                std::memcpy(batch.Grow(sizeof f), &f, sizeof f);
            }
            if (frames > 0)
                q.HandOver(batch, frames, 4096);
        }
        ++sendersDone;
    });
    std::thread singles([&] {
        for (uint32_t n = 0; n < kFrames; ++n)
            single(1, n);
        ++sendersDone;
    });
    uint32_t next[2] = {0, 0};
    bool inOrder = true;
    for (;;)
    {
        const bool last = sendersDone.load() == 2;
        SendBlockList taken;
        q.TakeWaiting(taken);
        for (const SendBlock* b = taken.front(); b; b = b->Next)
            for (size_t at = 0; at + sizeof(Numbered) <= b->Bytes.size(); at += sizeof(Numbered))
            {
                Numbered f;
                std::memcpy(&f, b->Bytes.data() + at, sizeof f);
                inOrder = inOrder && f.Sender < 2 && f.Number == next[f.Sender];
                ++next[f.Sender & 1];
            }
        q.GiveBack(taken);
        if (last)
            break;
    }
    mixed.join();
    singles.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(next[0], kFrames);
    EXPECT_EQ(next[1], kFrames);
    EXPECT_EQ(q.Frames(), 0);
    EXPECT_EQ(q.HeldBytes(), 0u);
}
} // namespace

// Frames of one packet for many sessions, folded in a send batch and unfolded
// by the writer: the bytes that come out are the frames sent one by one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/tollgrove/FoldedFrames.h"
#include "platform/tollgrove/FrameWriter.h"
#include "platform/tollgrove/SendQueue.h"

namespace
{
using namespace tollgrove;

// One send into a batch: a packet for the sessions listed (folded when
// `folded`, else each frame whole), or a raw record when none is listed.
struct Send
{
    std::vector<SessionAddress> Sessions;
    std::string Data;
    bool Folded;
};

std::string Record(size_t n, char first)
{
    std::string data;
    for (size_t i = 0; i < n; ++i)
        data.push_back(static_cast<char>(first + i * 3));
    return data;
}

std::vector<SessionAddress> Sessions(int n)
{
    std::vector<SessionAddress> to;
    for (int i = 0; i < n; ++i)
        to.push_back({0xA1B2C3D4u - static_cast<DWORD>(i) * 0x01020304u, static_cast<WORD>(0xF00F - i * 0x0101)});
    return to;
}

const FrameHead kHead{0, 0, 1, 0x77, 0x88};

// The batch's bytes as the link gathers them, and the frames sent one by one.
void Gather(const std::vector<Send>& sends, BatchBuffer& batch, std::string& whole, int& frames)
{
    for (const Send& s : sends)
    {
        if (s.Sessions.empty())
        {
            std::string frame;
            ASSERT_TRUE(EncodeRawFrame(s.Data.data(), s.Data.size(), frame));
            std::memcpy(batch.Grow(frame.size()), frame.data(), frame.size());
            whole += frame;
            ++frames;
            continue;
        }
        uint8_t prefix[kMaxFramePrefix];
        ASSERT_EQ(EncodeFramePrefix(kFramePacket, kHead, s.Data.size(), prefix), kMaxFramePrefix);
        std::string run;
        for (const SessionAddress& a : s.Sessions)
        {
            FrameHead head = kHead;
            head.SessionID = a.SessionID;
            head.Index = a.Index;
            ASSERT_TRUE(EncodePacketFrame(head, s.Data.data(), s.Data.size(), run));
        }
        if (s.Folded)
            WriteFolded(batch.Grow(FoldedSize(kMaxFramePrefix + s.Data.size(), s.Sessions.size())), prefix,
                        s.Data.data(), s.Data.size(), s.Sessions.data(), s.Sessions.size());
        else
            std::memcpy(batch.Grow(run.size()), run.data(), run.size());
        whole += run;
        frames += static_cast<int>(s.Sessions.size());
    }
}

std::string Text(const BatchBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

struct Case
{
    const char* Name;
    std::vector<Send> Sends;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"one session", {{Sessions(1), Record(18, 5), true}}},
        {"empty record", {{Sessions(3), "", true}}},
        {"more frames than one copied run", {{Sessions(300), Record(18, 1), true}}},
        {"a record longer than a copied run", {{Sessions(3), Record(5000, 2), true}}},
        {"runs back to back", {{Sessions(2), Record(4, 9), true}, {Sessions(5), Record(7, 3), true}}},
        {"whole frames around runs",
         {{Sessions(1), Record(3, 1), false},
          {{}, Record(2, 4), false},
          {Sessions(129), Record(18, 6), true},
          {Sessions(2), Record(1, 8), false},
          {Sessions(4), Record(0, 0), true},
          {{}, Record(9, 2), false}}},
        {"no session", {{Sessions(0), Record(18, 5), true}, {{}, Record(2, 4), false}}},
    };
    return cases;
}

TEST(FoldedFrames, UnfoldedTheyAreTheFramesSentOneByOne)
{
    for (const Case& c : Cases())
    {
        SCOPED_TRACE(c.Name);
        BatchBuffer batch;
        std::string whole;
        int frames = 0;
        Gather(c.Sends, batch, whole, frames);
        BatchBuffer out;
        UnfoldFrames(batch.data(), batch.size(), out);
        EXPECT_EQ(Text(out), whole);
    }
}

// The writer unfolds a block handed over folded before it writes it: the
// block's frames come out whole, in order, counted as before, and the memory
// counted is the room the block then holds.
TEST(FoldedFrames, TheWriterUnfoldsABlockInPlace)
{
    for (const Case& c : Cases())
    {
        SCOPED_TRACE(c.Name);
        SendQueue q;
        BatchBuffer batch;
        std::string whole;
        int frames = 0;
        Gather(c.Sends, batch, whole, frames);
        const std::string folded = Text(batch);
        q.HandOver(batch, frames, 0, whole.size());
        SendBlockList out;
        q.TakeWaiting(out);
        ASSERT_EQ(out.size(), 1u);
        SendBlock* block = out.front();
        EXPECT_EQ(block->Folded, whole.size());
        EXPECT_EQ(Text(block->Bytes), folded) << "taken, the block is still as handed over";
        q.Unfold(block);
        EXPECT_EQ(block->Folded, 0u);
        EXPECT_EQ(Text(block->Bytes), whole);
        EXPECT_EQ(block->Frames, frames);
        EXPECT_EQ(q.Frames(), frames);
        EXPECT_EQ(q.HeldBytes(), block->Bytes.capacity());
        q.Unfold(block);
        EXPECT_EQ(Text(block->Bytes), whole) << "a block unfolded once stays as it is";
        q.GiveBack(out);
        EXPECT_EQ(q.HeldBytes(), 0u);
        EXPECT_EQ(q.Frames(), 0);
    }
}
} // namespace

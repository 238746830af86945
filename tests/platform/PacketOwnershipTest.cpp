// Packets handed out by the library go back exactly once. A second return, a
// packet that was never the library's, or a packet never given back is counted
// and logged, and leaves every queue as it was.
#include <gtest/gtest.h>

#include <string>

#include "foundation/MMORPGPacket.h"
#include "foundation/GameProcessLib.h"
#include "tests/common/LogCapture.h"
#include "tests/e2e/TollgroveAccess.h"

namespace
{
using MMORPG::MMORPGPacket;

// Follows packets between the caller and the library. NewPacket hands one out, and freeing,
// pushing or sending it gives it back, after which the caller no longer holds it even though the
// pointer still exists. Pops from the server and player queues copy into a packet the caller owns,
// while PopRecvPacket hands out a library packet that must be freed. The fixture shares the proxy
// and a statistics snapshot taken before each test, so checks are on differences from that
// snapshot and not on absolute counts.
class PacketOwnership : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fetched once per test and not owned here. Some tests go on using this pointer after
        // FreeGameServerProcess.
        m_Proxy = GetGameServerProcess()->GetNetProxy();
        m_Before = ReadTollgroveStats();
    }

    // Returns a packet that is still out, so the caller has to give it back. Header fields are
    // derived from the session to tell packets apart: session 10 gets index 11 and type 12, while
    // the two head bytes and the send option are the same for all.
    MMORPGPacket* NewFilled(DWORD session, const std::string& data)
    {
        MMORPGPacket* p = m_Proxy->NewPacket();
        p->SetSessionID(session);
        p->SetIndexInGameServer(static_cast<WORD>(session + 1));
        p->SetPackType(static_cast<BYTE>(session + 2));
        p->SetHeadByte7(7);
        p->SetHeadByte8(8);
        p->SetSendOption(1);
        p->ReadData(data.data(), static_cast<int>(data.size()));
        return p;
    }

    IMapServerNetProxy* m_Proxy = nullptr;
    TollgroveStats m_Before{};
};

TEST_F(PacketOwnership, APacketGivenBackOnceIsAccountedFor)
{
    MMORPGPacket* p = m_Proxy->NewPacket();
    EXPECT_EQ(ReadTollgroveStats().PacketsOutstanding, m_Before.PacketsOutstanding + 1);
    m_Proxy->FreePacket(p);
    TollgroveStats after = ReadTollgroveStats();
    EXPECT_EQ(after.PacketsOutstanding, m_Before.PacketsOutstanding);
    EXPECT_EQ(after.PacketsBadReturn, m_Before.PacketsBadReturn);
}

TEST_F(PacketOwnership, ASecondReturnIsCountedAndChangesNothing)
{
    LogCapture log;
    MMORPGPacket* p = NewFilled(1, "a");
    // This push is the one valid return. From here on the library holds the packet, and p serves
    // only to try returning it again.
    m_Proxy->PushServerPacket(p);
    ASSERT_EQ(m_Proxy->GetServerPacketCount(), 1);

    // Every way back refuses a packet the library holds already.
    m_Proxy->FreePacket(p);
    m_Proxy->PushServerPacket(p);
    m_Proxy->SendPacket(p);
    ZvPacketQueue* q = NewMMORPGPacketQueue();
    q->Push(p);
    EXPECT_EQ(q->GetCount(), 0);
    EXPECT_EQ(m_Proxy->GetServerPacketCount(), 1);
    TollgroveStats after = ReadTollgroveStats();
    // One for each refused call: FreePacket, PushServerPacket, SendPacket and the player queue's
    // Push. The outstanding count must not drop a second time for them.
    EXPECT_EQ(after.PacketsBadReturn, m_Before.PacketsBadReturn + 4);
    EXPECT_EQ(after.PacketsOutstanding, m_Before.PacketsOutstanding);
    EXPECT_EQ(log.Count("refused: not out (given back twice?)", lsSystemError), 4);
    // Of the four refusals only one came through FreePacket, so the log line names the call that
    // was refused.
    EXPECT_EQ(log.Count("IMapServerNetProxy::FreePacket: packet 0x"), 1);

    // The queued packet is still whole.
    MMORPGPacket out;
    ASSERT_TRUE(m_Proxy->PopServerPacket(out));
    EXPECT_EQ(out.SessionID(), 1u);
    EXPECT_EQ(std::string(out.GetData(), out.GetLength()), "a");
    FreeMMORPGPacketQueue(q);
}

TEST_F(PacketOwnership, APacketThatWasNeverOursIsRefused)
{
    LogCapture log;
    // A packet built by the caller has the right type but was not handed out by NewPacket, so all
    // three ways back refuse it. The null packet is the fourth bad return and has its own message.
    MMORPGPacket mine;
    m_Proxy->FreePacket(&mine);
    m_Proxy->PushServerPacket(&mine);
    m_Proxy->SendPacket(&mine);
    m_Proxy->FreePacket(nullptr);
    EXPECT_EQ(m_Proxy->GetServerPacketCount(), 0);
    EXPECT_EQ(ReadTollgroveStats().PacketsBadReturn, m_Before.PacketsBadReturn + 4);
    EXPECT_EQ(log.Count("refused: not a packet of this library"), 3);
    EXPECT_EQ(log.Count("refused: a null packet"), 1);
}

TEST_F(PacketOwnership, APacketNeverGivenBackIsReportedWhenTheProcessIsFreed)
{
    LogCapture log;
    MMORPGPacket* kept = m_Proxy->NewPacket();
    FreeGameServerProcess();
    // Packets already out before this test count as leaked too, so with 0 outstanding at the start
    // the figure is 1.
    EXPECT_EQ(ReadTollgroveStats().PacketsLeaked, m_Before.PacketsOutstanding + 1);
    EXPECT_EQ(log.Count("FreeGameServerProcess: " + std::to_string(m_Before.PacketsOutstanding + 1) +
                            " packet(s) handed out were never given back",
                        lsSystemError),
              1);
    // The object outlives the free: a late return is still taken.
    m_Proxy->FreePacket(kept);
    EXPECT_EQ(ReadTollgroveStats().PacketsOutstanding, m_Before.PacketsOutstanding);
    FreeGameServerProcess();
    // The leak figure is set anew by each free and not added up: once the late return is taken, it
    // falls back to the number outstanding at the start.
    EXPECT_EQ(ReadTollgroveStats().PacketsLeaked, m_Before.PacketsOutstanding);
}

TEST_F(PacketOwnership, FreeingTheProcessReleasesItsQueuedPackets)
{
    m_Proxy->PushServerPacket(NewFilled(1, "x"));
    MMORPGPacket mine;
    mine.ReadData("y", 1);
    // Takes the caller's own packet, unlike PushServerPacket, which refuses one. The library
    // queues its own copy, so mine stays with this test.
    m_Proxy->PassToPlayer(mine);
    ASSERT_EQ(m_Proxy->GetServerPacketCount(), 1);
    ASSERT_EQ(m_Proxy->GetRecvPacketCount(), 1);
    FreeGameServerProcess();
    EXPECT_EQ(m_Proxy->GetServerPacketCount(), 0);
    EXPECT_EQ(m_Proxy->GetRecvPacketCount(), 0);
    EXPECT_EQ(ReadTollgroveStats().PacketsOutstanding, m_Before.PacketsOutstanding);
}

TEST_F(PacketOwnership, PlayerQueueIsFirstInFirstOutAndCopiesIntoTheCallersPacket)
{
    ZvPacketQueue* q = NewMMORPGPacketQueue();
    // The zero byte inside the data shows that lengths, not terminators, decide what is copied:
    // packet 2 carries 'd', 0, '2' under session 20, index 21 and type 22.
    for (DWORD i = 1; i <= 3; ++i)
        q->Push(NewFilled(i * 10, std::string("d\0", 2) + char('0' + i)));
    EXPECT_EQ(q->GetCount(), 3);
    // Pushing gave all three back, so queued packets do not count as outstanding.
    EXPECT_EQ(ReadTollgroveStats().PacketsOutstanding, m_Before.PacketsOutstanding);
    MMORPGPacket out;
    for (DWORD i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE(q->Pop(out));
        EXPECT_EQ(out.SessionID(), i * 10);
        EXPECT_EQ(out.GetIndexInGameServer(), i * 10 + 1);
        EXPECT_EQ(out.GetPackType(), i * 10 + 2);
        EXPECT_EQ(out.GetHeadByte7(), 7);
        EXPECT_EQ(out.GetHeadByte8(), 8);
        EXPECT_EQ(out.GetSendOption(), 1);
        EXPECT_EQ(std::string(out.GetData(), out.GetLength()), std::string("d\0", 2) + char('0' + i));
    }
    EXPECT_EQ(q->GetCount(), 0);
    EXPECT_FALSE(q->Pop(out));
    EXPECT_EQ(out.SessionID(), 30u) << "an empty pop leaves the caller's packet alone";
    FreeMMORPGPacketQueue(q);
}

TEST_F(PacketOwnership, FreeingAQueueReleasesItsPacketsAndASecondFreeIsCaught)
{
    LogCapture log;
    ZvPacketQueue* q = NewMMORPGPacketQueue();
    EXPECT_EQ(ReadTollgroveStats().QueuesLive, m_Before.QueuesLive + 1);
    q->Push(NewFilled(1, "a"));
    q->Push(NewFilled(2, "b"));
    // Two packets are still queued here. They were given back when pushed, so releasing them with
    // the queue must leave the outstanding count alone.
    FreeMMORPGPacketQueue(q);
    FreeMMORPGPacketQueue(q);
    TollgroveStats after = ReadTollgroveStats();
    EXPECT_EQ(after.QueuesLive, m_Before.QueuesLive);
    EXPECT_EQ(after.QueuesBadFree, m_Before.QueuesBadFree + 1);
    EXPECT_EQ(after.PacketsOutstanding, m_Before.PacketsOutstanding);
    EXPECT_EQ(log.Count("is not a live queue", lsSystemError), 1);
}

TEST_F(PacketOwnership, ServerQueueAndPassToPlayerKeepHeaderAndData)
{
    m_Proxy->PushServerPacket(NewFilled(5, std::string("\x07\x00", 2)));
    EXPECT_EQ(m_Proxy->GetServerPacketCount(), 1);
    MMORPGPacket out;
    ASSERT_TRUE(m_Proxy->PopServerPacket(out));
    EXPECT_EQ(m_Proxy->GetServerPacketCount(), 0);
    EXPECT_EQ(out.SessionID(), 5u);
    EXPECT_EQ(out.GetPackType(), 7);
    EXPECT_EQ(out.GetLength(), 2);
    // The failed pop leaves out as it was, which matters because the same packet is passed to its
    // player next.
    EXPECT_FALSE(m_Proxy->PopServerPacket(out));

    // Passed to its player: received again, so the next intake queues it there.
    m_Proxy->PassToPlayer(out);
    // This pop hands out the library's packet itself instead of filling the caller's, so it counts
    // as outstanding until the FreePacket below.
    MMORPGPacket* again = m_Proxy->PopRecvPacket();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->SessionID(), 5u);
    EXPECT_EQ(again->GetIndexInGameServer(), 6);
    EXPECT_EQ(again->GetHeadByte7(), 7);
    EXPECT_EQ(std::string(again->GetData(), again->GetLength()), std::string("\x07\x00", 2));
    m_Proxy->FreePacket(again);

    // Nothing is queued for forwarding by the library itself.
    EXPECT_EQ(m_Proxy->GetQueuedPacketCount(), 0);
    EXPECT_FALSE(m_Proxy->PopQueuedPacket(out));
    EXPECT_EQ(ReadTollgroveStats().PacketsOutstanding, m_Before.PacketsOutstanding);
}

TEST_F(PacketOwnership, SendRefusesImpossibleBuffers)
{
    LogCapture log;
    // Three impossible inputs, each adding one to SendsRefused: a negative length with data, a
    // positive length without data, and a negative raw length.
    m_Proxy->SendData(0, 0, 0, 0, 1, "x", -1);
    m_Proxy->SendData(0, 0, 0, 0, 1, nullptr, 3);
    m_Proxy->SendRawData("x", -5);
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, m_Before.SendsRefused + 3);
    EXPECT_EQ(log.Count("IMapServerNetProxy::SendData: refused a buffer of length -1"), 1);
    EXPECT_EQ(log.Count("IMapServerNetProxy::SendData: refused a buffer of length 3 without data"), 1);
    EXPECT_EQ(log.Count("IMapServerNetProxy::SendRawData: refused a buffer of length -5"), 1);
}

TEST_F(PacketOwnership, AFreedPacketIsKeptForReuseByTheRoomOfItsBufferNotItsLength)
{
    struct Case
    {
        const char* name;
        size_t once;   // the data the packet held once, before one byte now
        bool kept;
    };
    const Case cases[] = {
        {"a small buffer is kept", 1024, true},
        {"a buffer past 64 KiB is not, however little it holds now", 64 * 1024 + 1, false},
        {"nor a large one", 1024 * 1024, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MMORPGPacket* p = m_Proxy->NewPacket();
        std::string once(c.once, 'x');
        p->ReadData(once.data(), static_cast<int>(once.size()));
        // Shrinks the length to 1 but not the room of the buffer. The assertion below confirms
        // that, since otherwise the case would not tell room from length.
        p->ReadData("a", 1);
        ASSERT_GE(p->GetDataCapacity(), c.once);
        // Read after NewPacket and the filling, because taking a packet may itself change the
        // pool; the difference is then what FreePacket added.
        int64_t before = ReadTollgroveStats().PoolFreeBytes;
        m_Proxy->FreePacket(p);
        int64_t kept = ReadTollgroveStats().PoolFreeBytes - before;
        // A kept buffer may have more room than was asked for, so 1024 bytes is a lower bound. At
        // 64 * 1024 + 1 = 65537 bytes, just past the limit, the pool must not grow at all.
        if (c.kept)
            EXPECT_GE(kept, static_cast<int64_t>(c.once));
        else
            EXPECT_EQ(kept, 0);
    }
    EXPECT_EQ(ReadTollgroveStats().PacketsOutstanding, m_Before.PacketsOutstanding);
}
} // namespace

// The hand-over of received packets to the players, as the logic pass does it:
// another thread keeps receiving while the pass takes the receive queue, queues
// each packet on its player, lists the players in one batch and runs the
// packets of the listed players only. One player leaves with packets queued.
// Nothing may be lost, run twice, run out of its player's order, or run after
// its player is gone; every packet goes back to the library.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "GameLogic/GameWorld/Player/PacketArrivalList.h"
#include "TollgroveAccess.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/ZvPacketQueue.h"

namespace
{
constexpr int kSeats = 4;
constexpr int kPerSeat = 3000;
constexpr int kLeaver = 2;

// A player as the pass sees it: its queue, whether it is gone, and the next
// packet it expects.
struct Seat
{
    ZvPacketQueue* Queue = NewMMORPGPacketQueue();
    bool Gone = false;
    uint32_t Next = 0;
    int Run = 0;
    int RunAfterLeave = 0;
    int DroppedAtLeave = 0;
    int FreedAfterLeave = 0;
    int OutOfOrder = 0;
};

// The list names a player by its connection; the seat stands for it here.
PlayerConnection* Name(Seat& s)
{
    return reinterpret_cast<PlayerConnection*>(&s);
}

Seat& Of(PlayerConnection* c)
{
    return *reinterpret_cast<Seat*>(c);
}

uint32_t SequenceOf(const MMORPG::MMORPGPacket& p)
{
    uint32_t seq = 0;
    if (p.GetLength() == sizeof seq)
        std::memcpy(&seq, p.GetData(), sizeof seq);
    return seq;
}

TEST(PacketHandOver, PacketsArrivingDuringThePassAndAPlayerLeavingLoseNothingAndRunNothingLate)
{
    IGameServerProcess* process = GetGameServerProcess();
    ASSERT_NE(process, nullptr);
    IMapServerNetProxy* proxy = process->GetNetProxy();
    const int outstandingBefore = ReadTollgroveStats().PacketsOutstanding;
    std::vector<Seat> seats(kSeats);
    PacketArrivalList arrivals;

    // The receiving side: each seat's packets numbered in order, the seats
    // interleaved; the second half waits until the pass has run some of the
    // leaver's packets, so that it arrives while the pass runs.
    std::atomic<bool> receiving{true};
    std::atomic<bool> leaverRan{false};
    std::thread receiver([&] {
        MMORPG::MMORPGPacket p;
        for (uint32_t n = 0; n < kPerSeat; ++n)
            for (int s = 0; s < kSeats; ++s)
            {
                while (n == kPerSeat / 2 && !leaverRan.load())
                    std::this_thread::yield();
                p.SetSessionID(static_cast<DWORD>(s + 1));
                p.SetIndexInGameServer(static_cast<WORD>(s));
                p.SetPackType(1);
                p.ReadData(reinterpret_cast<const char*>(&n), sizeof n);
                proxy->PassToPlayer(p);
            }
        receiving = false;
    });

    std::vector<PlayerConnection*> batch;
    std::vector<PlayerConnection*> taken;
    MMORPG::MMORPGPacket curPack;
    bool left = false;
    for (;;)
    {
        const bool last = !receiving.load();
        // Intake: every received packet joins its player's queue, and the
        // players are listed in one batch.
        batch.clear();
        while (MMORPG::MMORPGPacket* p = proxy->PopRecvPacket())
        {
            Seat& s = seats[p->GetIndexInGameServer()];
            if (s.Gone)
            {
                ++s.FreedAfterLeave;
                proxy->FreePacket(p);
                continue;
            }
            s.Queue->Push(p);
            if (batch.empty() || batch.back() != Name(s))
                batch.push_back(Name(s));
        }
        arrivals.AddBatch(batch);

        // The leaver goes between the intake and the pass, once some of its
        // packets ran, with packets in its queue and itself listed: forgotten
        // first, then emptied.
        Seat& leaver = seats[kLeaver];
        if (!left && leaver.Run > 0 && leaver.Queue->GetCount() > 0)
        {
            arrivals.Remove(Name(leaver));
            while (leaver.Queue->Pop(curPack))
                ++leaver.DroppedAtLeave;
            leaver.Gone = true;
            left = true;
        }

        // The pass: the listed players only, each one's packets in order.
        taken.clear();
        arrivals.TakeAll(taken);
        for (PlayerConnection* c : taken)
        {
            Seat& s = Of(c);
            while (s.Queue->Pop(curPack))
            {
                if (s.Gone)
                    ++s.RunAfterLeave;
                if (SequenceOf(curPack) != s.Next)
                    ++s.OutOfOrder;
                s.Next = SequenceOf(curPack) + 1;
                ++s.Run;
            }
        }
        if (leaver.Run > 0)
            leaverRan = true;
        if (last && taken.empty() && proxy->GetRecvPacketCount() == 0)
            break;
    }
    receiver.join();

    ASSERT_TRUE(left) << "the leaver left with packets queued";
    for (int i = 0; i < kSeats; ++i)
    {
        Seat& s = seats[i];
        EXPECT_EQ(s.OutOfOrder, 0) << "seat " << i;
        EXPECT_EQ(s.RunAfterLeave, 0) << "seat " << i;
        EXPECT_EQ(s.Queue->GetCount(), 0) << "seat " << i;
        if (i == kLeaver)
        {
            EXPECT_GT(s.DroppedAtLeave, 0);
            EXPECT_EQ(s.Run + s.DroppedAtLeave + s.FreedAfterLeave, kPerSeat);
            EXPECT_LT(s.Run, kPerSeat);
        }
        else
        {
            EXPECT_EQ(s.Run, kPerSeat) << "seat " << i;
            EXPECT_EQ(s.Next, static_cast<uint32_t>(kPerSeat)) << "seat " << i;
        }
        FreeMMORPGPacketQueue(s.Queue);
    }
    EXPECT_EQ(arrivals.Count(), 0);
    EXPECT_EQ(ReadTollgroveStats().PacketsOutstanding, outstandingBefore) << "every packet went back";
}
} // namespace

// The players whose packets arrived: the receive side lists them, once each,
// and the pass visits only them, in the order of the copy's player list, as a
// walk over every player would meet them.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RoutingWorld.h"
#include "GameLogic/GameWorld/Player/PacketArrivalList.h"

namespace
{
class PacketArrivalTest : public RoutingWorld
{
protected:
    PacketArrivalList& Arrivals() { return m_Manager->GetPlayerManager()->GetPacketArrivals(); }

    // The player indexes whose client packets reached the client dispatcher,
    // in the order they came.
    std::vector<int>& WatchClient()
    {
        m_Controls.GetServerPacketParse().OnUnhandledPack = [this](int32_t index, const BYTE*, int32_t) {
            m_Reached.push_back(index);
        };
        return m_Reached;
    }

    std::vector<int> m_Reached;
};

const std::string kClientPack = Bytes().u8(26).u8(3).u8(1);

TEST_F(PacketArrivalTest, APlayerIsListedOnceWhateverItsPacketsAndThePassTakesTheList)
{
    std::vector<int>& reached = WatchClient();
    Player* a = CopyPlayer(42);
    Player* b = CopyPlayer(43);
    EXPECT_EQ(Arrivals().Count(), 0);
    Queue(a, 1, kClientPack);
    Queue(a, 1, kClientPack);
    Queue(b, 1, kClientPack);
    EXPECT_EQ(Arrivals().Count(), 2);

    m_Controls.ProcessPlayerPackets(100);
    EXPECT_EQ(reached, (std::vector<int>{a->GetIndex(), a->GetIndex(), b->GetIndex()}));
    EXPECT_EQ(Arrivals().Count(), 0) << "nothing waits: nobody is left for the next pass";
    Queue(b, 1, kClientPack);
    EXPECT_EQ(Arrivals().Count(), 1) << "a player handled is listed again by its next packet";
}

TEST_F(PacketArrivalTest, ABatchListsItsPlayersOnlyWhenHandedToTheList)
{
    Player* a = CopyPlayer(42);
    Player* b = CopyPlayer(43);
    std::vector<PlayerConnection*> batch;
    for (Player* p : {a, a, b, a})
        p->GetConnection().PushRecvPacket(Packet(p, p->GetSessionID(), 1, kClientPack), batch);
    EXPECT_EQ(batch, (std::vector<PlayerConnection*>{&a->GetConnection(), &b->GetConnection(), &a->GetConnection()}))
        << "one entry for a run of one player's packets";
    EXPECT_EQ(Arrivals().Count(), 0);
    Arrivals().AddBatch(batch);
    std::vector<PlayerConnection*> taken;
    Arrivals().TakeAll(taken);
    EXPECT_EQ(taken, (std::vector<PlayerConnection*>{&a->GetConnection(), &b->GetConnection()}));
    // Given back to the list, for the fixture's pass to find nothing left over.
    Arrivals().AddBatch(taken);
    m_Controls.ProcessPlayerPackets(100);
    EXPECT_EQ(a->GetConnection().GetRecvPacketCount(), 0);
    EXPECT_EQ(b->GetConnection().GetRecvPacketCount(), 0);
}

TEST_F(PacketArrivalTest, PlayersAreHandledInTheCopysListOrderNotInTheOrderOfArrival)
{
    struct Case
    {
        const char* Name;
        bool LookUpFirst;          // a lookup puts the list in ID order
        std::vector<int> Expected; // player IDs in the order handled
    };
    // Listed as 30, 10, 20: the last one added stays at the end until a lookup.
    const Case cases[] = {
        {"unsorted tail", false, {10, 30, 20}},
        {"after a lookup", true, {10, 20, 30}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::vector<int>& reached = WatchClient();
        reached.clear();
        std::map<int, Player*> byID;
        for (int id : {30, 10, 20})
            byID[id] = CopyPlayer(id);
        MapCopyPlayerManager* copy = m_World->GetMapCopyPlayerManager();
        if (c.LookUpFirst)
            copy->FindPlayerByID(10);
        for (int id : {20, 30, 10})
            Queue(byID[id], 1, kClientPack);
        m_Controls.ProcessPlayerPackets(100);
        std::vector<int> expected;
        for (int id : c.Expected)
            expected.push_back(byID[id]->GetIndex());
        EXPECT_EQ(reached, expected);
        // A walk over the list meets the same order.
        std::vector<int> walk;
        for (int i = 0; i < copy->GetPlayerCount(); ++i)
            walk.push_back(copy->GetPlayerByIndex(i)->GetIndex());
        EXPECT_EQ(walk, expected);
        for (auto& entry : byID)
            m_Manager->GetPlayerManager()->DeletePlayerByIndex(entry.second->GetIndex());
    }
}

TEST_F(PacketArrivalTest, ALoggedOffPlayerStaysListedAndIsHandledOnceBack)
{
    std::vector<int>& reached = WatchClient();
    Player* p = CopyPlayer(42);
    p->GetConnection().SetIsLoginOff(1);
    Queue(p, 1, kClientPack);
    m_Controls.ProcessPlayerPackets(100);
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(Arrivals().Count(), 1);
    p->GetConnection().SetIsLoginOff(0);
    m_Controls.ProcessPlayerPackets(100);
    EXPECT_EQ(reached, std::vector<int>{p->GetIndex()});
    EXPECT_EQ(Arrivals().Count(), 0);
}

TEST_F(PacketArrivalTest, APlayerOfNoCopyStaysListedUntilItIsCleared)
{
    Player* p = CopyPlayer(42);
    m_World->GetMapCopyPlayerManager()->DeletePlayer(p);
    Queue(p, 1, kClientPack);
    m_Controls.ProcessPlayerPackets(100);
    EXPECT_EQ(p->GetConnection().GetRecvPacketCount(), 1);
    EXPECT_EQ(Arrivals().Count(), 1);
    m_Manager->GetPlayerManager()->DeletePlayerByIndex(p->GetIndex());
    EXPECT_EQ(Arrivals().Count(), 0) << "a cleared player has nothing queued and is not listed";
}

// Receive threads queue packets and list their players in batches while the
// pass takes the list and empties the queues it names: every packet is met
// once, each player's in the order sent, and a take never names a player twice.
TEST_F(PacketArrivalTest, ConcurrentReceiveLosesNoArrival)
{
    constexpr int kThreads = 4;
    constexpr int kPlayersPerThread = 3;
    constexpr int kPackets = 300;
    std::vector<std::vector<Player*>> players(kThreads);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPlayersPerThread; ++i)
            players[t].push_back(CopyPlayer(100 + t * kPlayersPerThread + i));
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::vector<PlayerConnection*> batch;
            for (int n = 0; n < kPackets; ++n)
            {
                Player* p = players[t][n % kPlayersPerThread];
                const std::string data = Bytes().u8(26).u8(3).u16(static_cast<WORD>(n));
                p->GetConnection().PushRecvPacket(Packet(p, p->GetSessionID(), 1, data), batch);
                if (n % 7 == 6)
                {
                    Arrivals().AddBatch(batch);
                    batch.clear();
                }
            }
            Arrivals().AddBatch(batch);
            running.fetch_sub(1);
        });
    std::map<PlayerConnection*, int> last;
    int met = 0;
    bool twice = false;
    MMORPG::MMORPGPacket packet;
    for (;;)
    {
        const bool done = running.load() == 0;
        std::vector<PlayerConnection*> taken;
        Arrivals().TakeAll(taken);
        twice |= std::set<PlayerConnection*>(taken.begin(), taken.end()).size() != taken.size();
        for (PlayerConnection* c : taken)
            while (c->PopRecvPacket(packet))
            {
                const int n = static_cast<BYTE>(packet.GetData()[2]) | static_cast<BYTE>(packet.GetData()[3]) << 8;
                auto it = last.find(c);
                if (it != last.end())
                {
                    EXPECT_GT(n, it->second);
                }
                last[c] = n;
                ++met;
            }
        if (done && taken.empty())
            break;
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(twice);
    EXPECT_EQ(met, kThreads * kPackets);
    EXPECT_EQ(Arrivals().Count(), 0);
}
} // namespace

// The list of players whose packets arrived: each listed once until taken, in
// the order listed; a batch under one call; forgotten on removal; and nothing
// lost while receive threads list players and the pass takes the list.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "GameLogic/GameWorld/Player/PacketArrivalList.h"

namespace
{
// Stand-ins for connections: the list only names them.
struct FakeConnection
{
    std::atomic<int> Waiting{0};
};

PlayerConnection* Name(FakeConnection& c)
{
    return reinterpret_cast<PlayerConnection*>(&c);
}

FakeConnection& Of(PlayerConnection* c)
{
    return *reinterpret_cast<FakeConnection*>(c);
}

TEST(PacketArrivalList, ListsEachOnceInTheOrderListedUntilTaken)
{
    FakeConnection a, b, c;
    PacketArrivalList list;
    list.Add(Name(b));
    list.AddBatch({Name(a), Name(b), Name(c), Name(a)});
    list.Add(Name(c));
    list.Add(nullptr);
    EXPECT_EQ(list.Count(), 3);
    std::vector<PlayerConnection*> taken{Name(c)};
    list.TakeAll(taken);
    EXPECT_EQ(taken, (std::vector<PlayerConnection*>{Name(c), Name(b), Name(a), Name(c)})) << "appended";
    EXPECT_EQ(list.Count(), 0);
    list.Add(Name(b));
    EXPECT_EQ(list.Count(), 1) << "taken, then listed again";
}

TEST(PacketArrivalList, ARemovedConnectionIsNoLongerListed)
{
    FakeConnection a, b, c;
    PacketArrivalList list;
    list.AddBatch({Name(a), Name(b), Name(c)});
    list.Remove(Name(b));
    list.Remove(Name(b));
    std::vector<PlayerConnection*> taken;
    list.TakeAll(taken);
    EXPECT_EQ(taken, (std::vector<PlayerConnection*>{Name(a), Name(c)}));
    list.Add(Name(b));
    taken.clear();
    list.TakeAll(taken);
    EXPECT_EQ(taken, std::vector<PlayerConnection*>{Name(b)}) << "a removed connection can be listed again";
}

// Receive threads count a packet on a connection, then list it, alone or in
// batches; the pass takes the list and empties what it names. At the end no
// connection holds a packet that nobody took, and no take named one twice.
TEST(PacketArrivalList, ConcurrentReceiveLosesNoArrival)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 16;
    constexpr int kArrivals = 4000;
    std::vector<FakeConnection> connections(kThreads * kPerThread);
    PacketArrivalList list;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::vector<PlayerConnection*> batch;
            for (int n = 0; n < kArrivals; ++n)
            {
                FakeConnection& c = connections[t * kPerThread + (n * 7) % kPerThread];
                c.Waiting.fetch_add(1);
                if (t % 2 == 0)
                    list.Add(Name(c));
                else
                {
                    batch.push_back(Name(c));
                    if (batch.size() == 5)
                    {
                        list.AddBatch(batch);
                        batch.clear();
                    }
                }
            }
            list.AddBatch(batch);
            running.fetch_sub(1);
        });
    int met = 0;
    bool twice = false;
    for (;;)
    {
        const bool done = running.load() == 0;
        std::vector<PlayerConnection*> taken;
        list.TakeAll(taken);
        twice |= std::set<PlayerConnection*>(taken.begin(), taken.end()).size() != taken.size();
        for (PlayerConnection* c : taken)
            met += Of(c).Waiting.exchange(0);
        if (done && taken.empty())
            break;
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(twice);
    EXPECT_EQ(met, kThreads * kArrivals);
    for (FakeConnection& c : connections)
        EXPECT_EQ(c.Waiting.load(), 0);
}
} // namespace

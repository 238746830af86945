#pragma once
// The players of one map whose packet queues have received packets that the
// pass has not yet taken. The receive side lists a player when a packet joins
// its queue; the pass takes the whole list at once and visits only those
// players, instead of asking every player's queue, under its lock, whether a
// packet came. A player is listed at most once. Safe from any thread: every
// call takes the list's lock once, a batch of players included.
#include <mutex>
#include <unordered_set>
#include <vector>

class PlayerConnection;

class PacketArrivalList
{
public:
    PacketArrivalList() = default;
    PacketArrivalList(const PacketArrivalList&) = delete;
    PacketArrivalList& operator=(const PacketArrivalList&) = delete;

    // Lists the connection unless it is listed already.
    void Add(PlayerConnection* connection);
    // Lists each connection of the batch that is not listed yet, in the
    // batch's order, under one lock.
    void AddBatch(const std::vector<PlayerConnection*>& batch);
    // Appends every listed connection to `out`, in the order they were listed,
    // and empties the list.
    void TakeAll(std::vector<PlayerConnection*>& out);
    // Forgets the connection: its player is cleared or destroyed.
    void Remove(PlayerConnection* connection);
    int Count();

private:
    void AddLocked(PlayerConnection* connection);

    // The connections are only named here, never touched.
    std::mutex m_Lock;
    std::vector<PlayerConnection*> m_Listed;
    std::unordered_set<PlayerConnection*> m_IsListed;
};

/*
 * Keeps a vector for arrival order beside a set for quick membership tests; both change under one
 * lock, so they name the same connections whenever it is free.
 */
#include "PacketArrivalList.h"

#include <algorithm>

// The caller must already hold m_Lock, which is not recursive.
void PacketArrivalList::AddLocked(PlayerConnection* connection)
{
    // Adding A, B, A leaves A, B: the second A fails the set insert. Null is dropped.
    if (connection && m_IsListed.insert(connection).second)
        m_Listed.push_back(connection);
}

void PacketArrivalList::Add(PlayerConnection* connection)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    AddLocked(connection);
}

void PacketArrivalList::AddBatch(const std::vector<PlayerConnection*>& batch)
{
    if (batch.empty())
        return;
    std::lock_guard<std::mutex> lock(m_Lock);
    for (PlayerConnection* connection : batch)
        AddLocked(connection);
}

void PacketArrivalList::TakeAll(std::vector<PlayerConnection*>& out)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    out.insert(out.end(), m_Listed.begin(), m_Listed.end());
    m_Listed.clear();
    m_IsListed.clear();
}

void PacketArrivalList::Remove(PlayerConnection* connection)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_IsListed.erase(connection) == 0)
        return;
    // The set held the connection, so the search finds it; erasing at end() would be undefined.
    m_Listed.erase(std::find(m_Listed.begin(), m_Listed.end(), connection));
}

int PacketArrivalList::Count()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<int>(m_Listed.size());
}

/*
 * Queues packets that the library holds, moving each through the packet pool's states: taken back
 * from the program on the way in, copied out and released on the way out. Queues are made and
 * freed through a process-wide registry, which is asked about a pointer before it is deleted. The
 * locks of the queue, the registry and the pool are never held together.
 */
#include "PlayerPacketQueue.h"

#include <cstdint>
#include <unordered_set>

#include "PacketPool.h"
#include "foundation/LogFront.h"

namespace tollgrove
{
namespace
{
struct QueueRegistry
{
    std::mutex Lock;
    std::unordered_set<ZvPacketQueue*> Live;
    int BadFree = 0;
};

QueueRegistry& Registry()
{
    static QueueRegistry* registry = new QueueRegistry();
    return *registry;
}
} // namespace

bool PlayerPacketQueue::Pop(MMORPG::MMORPGPacket& packet)
{
    MMORPG::MMORPGPacket* front = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Packets.empty())
            return false;
        front = m_Packets.front();
        m_Packets.pop_front();
    }
    // Done outside the lock: once unlinked, the packet can be reached only from here. The copy
    // must come before Release, which may reset or delete the packet.
    PacketPool::Copy(*front, packet);
    PacketPool::Instance().Release(front);
    return true;
}

void PlayerPacketQueue::Push(MMORPG::MMORPGPacket* packet)
{
    // A refused packet must not be queued: it may already sit in a queue or among the free
    // packets, and would then be in two places at once.
    if (!PacketPool::Instance().TakeBack(packet, "ZvPacketQueue::Push"))
        return;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Packets.push_back(packet);
}

int PlayerPacketQueue::GetCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<int>(m_Packets.size());
}

PlayerPacketQueue::~PlayerPacketQueue()
{
    for (MMORPG::MMORPGPacket* p : m_Packets)
        PacketPool::Instance().Release(p);
}

ZvPacketQueue* PlayerPacketQueue::New()
{
    auto* q = new PlayerPacketQueue();
    QueueRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.Lock);
    r.Live.insert(q);
    return q;
}

void PlayerPacketQueue::Free(ZvPacketQueue* queue)
{
    if (!queue)
        return;
    QueueRegistry& r = Registry();
    bool live = false;
    {
        std::lock_guard<std::mutex> lock(r.Lock);
        auto it = r.Live.find(queue);
        if (it != r.Live.end())
        {
            // Erased under the lock, so that of two threads freeing the same queue only one goes
            // on to delete it.
            r.Live.erase(it);
            live = true;
        }
        else
            ++r.BadFree;
    }
    if (live)
    {
        delete static_cast<PlayerPacketQueue*>(queue);
        return;
    }
    GetLog()->SystemError("FreeMMORPGPacketQueue: 0x%llx is not a live queue (freed twice?)",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(queue)));
}

int PlayerPacketQueue::LiveCount()
{
    QueueRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.Lock);
    return static_cast<int>(r.Live.size());
}

int PlayerPacketQueue::BadFreeCount()
{
    QueueRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.Lock);
    return r.BadFree;
}
} // namespace tollgrove

#pragma once
// A player's packet queue. Push takes over a packet the program holds from the
// library; Pop copies the oldest into the caller's packet and releases it.
// The queues themselves are registered, so that a queue freed twice is caught.
#include <deque>
#include <mutex>

#include "foundation/ZvPacketQueue.h"

namespace tollgrove
{
class PlayerPacketQueue final : public ZvPacketQueue
{
public:
    bool Pop(MMORPG::MMORPGPacket& packet) override;
    void Push(MMORPG::MMORPGPacket* packet) override;
    int GetCount() override;

    static ZvPacketQueue* New();
    // Releases the packets still queued. A queue that is not live is counted,
    // logged and left alone.
    static void Free(ZvPacketQueue* queue);
    static int LiveCount();
    static int BadFreeCount();

    ~PlayerPacketQueue() override;

private:
    std::mutex m_Lock;
    std::deque<MMORPG::MMORPGPacket*> m_Packets;
};
} // namespace tollgrove

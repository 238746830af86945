#pragma once
// A player's packet queue, made and freed by the game-process library. First in,
// first out. Push takes over a packet the library handed out; Pop copies the
// oldest packet into the caller's own packet object and gives the queued one
// back to the library.

namespace MMORPG
{
class MMORPGPacket;
}

class ZvPacketQueue
{
public:
    // False when the queue is empty; the caller's packet is then untouched.
    virtual bool Pop(MMORPG::MMORPGPacket& packet) = 0;
    virtual void Push(MMORPG::MMORPGPacket* packet) = 0;
    virtual int GetCount() = 0;

protected:
    virtual ~ZvPacketQueue() = default;
};

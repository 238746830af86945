#pragma once
// Every packet object the library makes. A packet is in one of three states:
// held by the library (in one of its queues), out (handed to the program by
// PopRecvPacket or NewPacket) or free (waiting for reuse). The program gives an
// out packet back exactly once; a second return, or a pointer that was never
// ours, is counted and logged and the object is left alone, so a wrong return
// cannot corrupt a queue or memory. Pointers are looked up before they are
// touched.
//
// Freed objects are reused oldest first, and only once enough others are
// waiting, so that a late second return of a packet almost surely finds it
// still free (and is caught) rather than handed out again.
#include <cstddef>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "foundation/MMORPGPacket.h"

namespace tollgrove
{
class PacketPool
{
public:
    static PacketPool& Instance();

    // A packet handed straight out to the program: header zero, no data.
    MMORPG::MMORPGPacket* MakeOut();
    // The program gives an out packet back to the library, which holds it again.
    // False (counted, logged with `operation`) when it was not out.
    bool TakeBack(MMORPG::MMORPGPacket* packet, const char* operation);
    // The library is done with a held packet.
    void Release(MMORPG::MMORPGPacket* packet);
    // TakeBack, `use` and Release in one step under one lock: `use` must take
    // no lock of its own. False when the packet was not out (`use` is then
    // not called).
    template <class Use>
    bool Consume(MMORPG::MMORPGPacket* packet, const char* operation, Use&& use)
    {
        bool drop = false;
        const char* why = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            auto it = m_All.find(packet);
            if (it != m_All.end() && it->second == State::Out)
            {
                use(*packet);
                --m_Out;
                drop = FreeLocked(it);
            }
            else
                why = CountBadReturnLocked(packet, it);
        }
        if (why)
        {
            LogBadReturn(operation, packet, why);
            return false;
        }
        if (drop)
            delete packet;
        return true;
    }

    int OutstandingCount();
    int BadReturnCount();
    // What the free packets kept for reuse hold: objects and data buffers.
    size_t FreeBytes();

    // Copies header, send option and data from one packet into another.
    static void Copy(const MMORPG::MMORPGPacket& from, MMORPG::MMORPGPacket& to);

private:
    enum class State
    {
        Held,
        Out,
        Free,
    };

    using Entry = std::unordered_map<MMORPG::MMORPGPacket*, State>::iterator;

    // What a free packet holds in memory.
    static size_t Cost(const MMORPG::MMORPGPacket& packet);
    // With the lock held: frees the packet of the entry for reuse, or forgets
    // it (true: the caller deletes it, after the lock).
    bool FreeLocked(Entry it);
    // With the lock held: counts a return of a packet that was not out, and
    // answers why, for the line the caller logs once the lock is gone.
    const char* CountBadReturnLocked(MMORPG::MMORPGPacket* packet, Entry it);
    static void LogBadReturn(const char* operation, MMORPG::MMORPGPacket* packet, const char* why);

    std::mutex m_Lock;
    std::unordered_map<MMORPG::MMORPGPacket*, State> m_All;
    std::deque<MMORPG::MMORPGPacket*> m_Free;
    int m_Out = 0;
    int m_BadReturn = 0;
    size_t m_FreeBytes = 0;
};
} // namespace tollgrove

#pragma once
// A packet dispatch over one packet table (the client packets, the GameServer's
// packets): every pair (group, type) of the table has a handler slot; a packet
// of a known pair takes its road (PackRoute): its bound slot, read into a fresh
// record, else the script that `Scripts()`'s registry names for the pair
// (queued raw, read when it runs), else OnUnhandledPack, else nowhere. A packet
// shorter than its head or of a pair outside the table is refused, and the
// caller reports it. The owner binds the slots it handles itself after
// construction. Runs on the game-logic thread only: the call in progress is
// kept in the fields.
#include <cstdint>
#include <utility>

#include "PackRoute.h"
#include "foundation/BaseType.h"

class ScriptLoader;

template <typename Table, ScriptLoader* (*Scripts)()>
class PackDispatcher
{
public:
    // A per-pair handler: the player index and the read record of the pair,
    // alive only during the call.
    using PackHandler = PackRoute::PackHandler;
    // OnUnhandledPack and OnPackError: the packet exactly as it came, head first.
    using RawHandler = PackRoute::RawHandler;

    // 1 for a pair of the table, whatever became of the packet; 0 for a packet
    // shorter than 2 bytes or of a pair outside the table. `tick` goes with a
    // queued packet to its script.
    BYTE OnRecvPacket(int32_t playerIndex, DWORD tick, const BYTE* data, int32_t length)
    {
        m_IsHandled = 0;
        m_PlayerIndex = playerIndex;
        m_Tick = tick;
        if (!data || length < 2)
            return 0;
        const int slot = Table::SlotOf(data[0], data[1]);
        if (slot < 0)
            return m_IsHandled;
        m_IsHandled = 1;
        PackRoute::Take(Table::Row(slot), m_Slots[slot], Scripts(), m_PlayerIndex, m_Tick, data, length,
                        OnPackError, OnUnhandledPack);
        return m_IsHandled;
    }

    // The handler slot at `slot`, in the table's order (Table::Row).
    PackHandler& Slot(int slot) { return m_Slots[slot]; }
    // Binds the slot of a pair to `handler`, called as handler(playerIndex,
    // const Record&); what it returns is not used. False, binding nothing, for
    // a pair outside the table or a record that is not the pair's.
    template <typename Record, typename Handler>
    bool Bind(BYTE group, BYTE type, Handler handler)
    {
        const int slot = Table::SlotOf(group, type);
        // A record is known by its field table, which is its own.
        if (slot < 0 || &Table::Row(slot).Layout() != &Record::Layout())
            return false;
        m_Slots[slot] = [h = std::move(handler)](int32_t index, const void* record) {
            h(index, *static_cast<const Record*>(record));
        };
        return true;
    }

    RawHandler OnUnhandledPack;
    RawHandler OnPackError;

    // The packet being dispatched, set at the start of every call.
    int32_t m_PlayerIndex = 0;
    DWORD m_Tick = 0;
    BYTE m_IsHandled = 0;

private:
    PackHandler m_Slots[Table::PackCount];
};

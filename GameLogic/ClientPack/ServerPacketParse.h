#pragma once
// The dispatch of a player's client packets. Every pair (group, type) of the
// client packet table has a handler slot; a packet of a known pair goes to its
// bound slot (decoded into its record), else to the script that the client
// script registry names for the pair (queued raw, decoded when it runs), else
// to OnUnhandledPack, else nowhere. A packet shorter than its head or of a pair
// outside the table is refused, and the caller ends the player's session.
#include <cstdint>
#include <functional>

#include "ClientPackTable.h"
#include "foundation/BaseType.h"

class ServerPacketParse
{
public:
    // A per-pair handler: the player index and the decoded record of the pair,
    // alive only during the call.
    using PackHandler = std::function<void(int32_t playerIndex, const void* record)>;
    // OnUnhandledPack and OnPackError: the packet exactly as it came, head first.
    using RawHandler = std::function<void(int32_t playerIndex, const BYTE* data, int32_t length)>;

    ServerPacketParse() = default;

    // 1 for a pair of the table, whatever became of the packet; 0 for a packet
    // shorter than 2 bytes or of a pair outside the table.
    BYTE OnRecvPacket(int32_t playerIndex, DWORD tick, const BYTE* data, int32_t length);

    // The handler slot at `slot`, in the table's order (ClientPackTable::Row).
    PackHandler& Slot(int slot) { return m_Slots[slot]; }
    // Binds the slot of a pair to a handler of the pair's record; false, binding
    // nothing, for a pair outside the table.
    template <typename Record>
    bool Bind(BYTE group, BYTE type, std::function<void(int32_t, const Record&)> handler)
    {
        const int slot = ClientPackTable::SlotOf(group, type);
        if (slot < 0)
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
    void Dispatch(int slot, const BYTE* data, int32_t length);

    PackHandler m_Slots[ClientPackTable::PackCount];
};

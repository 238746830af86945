#pragma once
// The road of a packet whose (group, type) a dispatch table holds, shared by
// the client packet dispatch and the GameServer packet dispatch: the pair's
// bound handler slot gets a freshly read record; else, when the script
// registry names a script for the pair, the raw packet is queued for it; else
// the unhandled-packet slot gets it. An exception with a message on the way is
// logged with the pair's event name and the packet, and costs only that packet.
#include <cstdint>
#include <functional>

#include "foundation/BaseType.h"
#include "tagPackRow.h"

class ScriptLoader;

class PackRoute
{
public:
    // A per-pair handler: the player index and the decoded record of the pair,
    // alive only during the call.
    using PackHandler = std::function<void(int32_t playerIndex, const void* record)>;
    // The unhandled-packet and packet-error slots: the packet as it came, head first.
    using RawHandler = std::function<void(int32_t playerIndex, const BYTE* data, int32_t length)>;

    // Takes the packet down its road. `scripts` may be null (no registry).
    // A record that refuses the packet goes to `onPackError` when it is bound.
    static void Take(const tagPackRow& row, const PackHandler& handler, ScriptLoader* scripts, int32_t playerIndex,
                     DWORD tick, const BYTE* data, int32_t length, const RawHandler& onPackError,
                     const RawHandler& onUnhandledPack);
};

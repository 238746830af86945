#pragma once
// Counters of the game-process library that tests and diagnostics read through
// the extra entry Tollgrove_GetStats. The server itself does not bind it.
#include <cstdint>

struct TollgroveStats
{
    int32_t PacketsOutstanding;   // handed out and not yet given back
    int32_t PacketsBadReturn;     // given back twice, or never handed out
    int32_t PacketsLeaked;        // still out when the process object was freed
    int32_t DispatchersLive;
    int32_t DispatchersBadFree;
    int32_t QueuesLive;
    int32_t QueuesBadFree;
    int32_t SendsRefused;         // too long, or no connection to send on
    int32_t LinksClosedOnBadInput;
};

using TollgroveGetStatsFunc = void (*)(TollgroveStats* stats);

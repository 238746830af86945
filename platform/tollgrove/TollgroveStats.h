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
    // The link's queues: their budgets, the memory they hold now and at most
    // since the budgets were last set, in bytes.
    int64_t SendBudget;
    int64_t ReceiveBudget;
    int64_t SendHeld;
    int64_t ReceiveHeld;
    int64_t SendHeldPeak;
    int64_t ReceiveHeldPeak;
    int32_t SendsOverBudget;      // refused by the send budget
    int32_t LinksClosedOverBudget;
    int32_t ReceivePauses;        // times reading stopped at the receive budget
    int32_t LinkThreadFailures;   // exceptions caught at the top of a link thread
    // What the packets kept free for reuse hold, objects and buffers.
    int64_t PoolFreeBytes;
};

using TollgroveGetStatsFunc = void (*)(TollgroveStats* stats);

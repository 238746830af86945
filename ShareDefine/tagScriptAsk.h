#pragma once
// One unit of script work: which script function to run, with two numbers and
// a text. Asks are pooled: a reused ask keeps what its last use left in it, so
// every producer sets the fields that its queue's consumer reads.
#include <cstdint>
#include <string>

#include "foundation/AAutoQueue.h"

struct tagScriptAsk
{
    // Set while the ask is taken from the pool.
    bool InUse = false;
    std::string Script;
    std::string Function;
    // The player index of packet and player-message asks.
    int32_t Object = -1;
    // The work value (a time or a count), or a packet ask's context value.
    int32_t Value = 0;
    // The raw bytes of a packet ask, or the source text of a debug ask.
    std::string Text;

    // Takes a free ask from the process-wide pool (growing it by 10 when none
    // is free); null after a logged failure.
    static tagScriptAsk* GetAsk();
    // Gives an ask back to the pool; null does nothing.
    static void Free(tagScriptAsk* ask);
    // The process-wide pool of asks.
    static AAutoQueue<tagScriptAsk>& GetPool();
};

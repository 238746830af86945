#pragma once
// One unit of script work: which script function to run, with two numbers and
// a text. Asks are pooled: a reused ask keeps what its last use left in it, so
// every producer sets the fields that its queue's consumer reads. A queue
// keeps asks of its own as well (CThreadQueue::PushWith), which never reach the
// pool.
#include <cstdint>
#include <string>

#include "foundation/AAutoQueue.h"

struct tagIniScript;

struct tagScriptAsk
{
    // Set while the ask is taken from the pool.
    bool InUse = false;
    // Set for an ask that a queue keeps as its own.
    bool Held = false;
    std::string Script;
    std::string Function;
    // The player index of packet and player-message asks.
    int32_t Object = -1;
    // The work value (a time or a count), or a packet ask's context value.
    int32_t Value = 0;
    // The raw bytes of a packet ask, or the source text of a debug ask.
    std::string Text;
    // The registry record of Script and Function, when the producer had it in
    // hand, and the registry load it came from: a record is only good while
    // no later load has replaced the registry (ScriptLoader::GetLoadCount).
    tagIniScript* Record = nullptr;
    uint32_t RecordLoad = 0;

    // Takes a free ask from the process-wide pool (growing it by 10 when none
    // is free); null after a logged failure.
    static tagScriptAsk* GetAsk();
    // Gives an ask back to the pool; null does nothing.
    static void Free(tagScriptAsk* ask);
    // The process-wide pool of asks.
    static AAutoQueue<tagScriptAsk>& GetPool();
};

#include "tagScriptAsk.h"

#include <mutex>

#include "foundation/LogFront.h"

AAutoQueue<tagScriptAsk>& tagScriptAsk::GetPool()
{
    // Made before the script loaders that use it, so it outlives them.
    static AAutoQueue<tagScriptAsk> pool;
    return pool;
}

tagScriptAsk* tagScriptAsk::GetAsk()
{
    // Producers on several threads: the check for a free ask and the take
    // belong together, or a take may find the pool emptied in between.
    static std::mutex takeLock;
    AAutoQueue<tagScriptAsk>& pool = GetPool();
    tagScriptAsk* ask = nullptr;
    {
        std::lock_guard<std::mutex> lock(takeLock);
        if (pool.EmptyCount() <= 0)
            for (int i = 0; i < 10; ++i)
                pool.AddElement(new tagScriptAsk);
        ask = pool.GetEmpty();
    }
    if (!ask)
    {
        GetLog()->SystemError("tagScriptAsk::GetAsk alloc failed!");
        return nullptr;
    }
    if (ask->InUse)
    {
        GetLog()->SystemError("tagScriptAsk::GetAsk curAsk->IsUsed == true");
        return nullptr;
    }
    ask->InUse = true;
    return ask;
}

void tagScriptAsk::Free(tagScriptAsk* ask)
{
    if (!ask)
        return;
    if (!ask->InUse)
    {
        GetLog()->SystemError("tagScriptAsk::Free ask->IsUsed == false");
        return;
    }
    ask->InUse = false;
    GetPool().Free(ask);
}

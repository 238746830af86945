#include "tagScriptAsk.h"

#include "foundation/LogFront.h"

AAutoQueue<tagScriptAsk>& tagScriptAsk::GetPool()
{
    // Made before the script loaders that use it, so it outlives them.
    static AAutoQueue<tagScriptAsk> pool;
    // A pool with no free ask grows by 10.
    static const bool grows = (pool.SetGrowCount(10), true);
    (void)grows;
    return pool;
}

tagScriptAsk* tagScriptAsk::GetAsk()
{
    // Producers on several threads, and the consumer freeing asks: the look at
    // the free count, the growth and the take all happen under the pool's own
    // lock, the one its Free takes.
    tagScriptAsk* ask = GetPool().GetEmptyAutoGrow();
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

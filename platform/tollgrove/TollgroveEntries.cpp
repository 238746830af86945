// The entry points of our game-process library, exported with C names.
#include <type_traits>

#include "DispatcherRegistry.h"
#include "GameServerProcess.h"
#include "PackRecorder.h"
#include "PacketPool.h"
#include "PlayerPacketQueue.h"
#include "ThreadManager.h"
#include "TollgroveStats.h"
#include "foundation/GameProcessEntries.h"

// Gives an entry an unmangled C name and keeps its symbol visible even in a build that hides
// symbols by default, so that it can be looked up by name at run time.
#define TOLLGROVE_EXPORT extern "C" __attribute__((visibility("default")))

// The packet class is compiled into this library as well: its constructor and
// destructor take and give back dispatchers here directly.
IPackageDispatcher* NewPackageDispatcher()
{
    // Uses the same registry as the exported function of the same name below, so a dispatcher
    // taken through either one can be given back through the other and LiveCount covers both.
    return tollgrove::DispatcherRegistry::Instance().New();
}

void FreePackageDispatcher(IPackageDispatcher* dispatcher)
{
    tollgrove::DispatcherRegistry::Instance().Free(dispatcher);
}

namespace tollgrove::entry
{
TOLLGROVE_EXPORT IGameServerProcess* GetGameServerProcess()
{
    // Hands out the address of the shared object and counts no callers here; FreeGameServerProcess
    // acts on that object whoever asked for it.
    return &GameServerProcess::Instance();
}

TOLLGROVE_EXPORT void FreeGameServerProcess()
{
    // Calls the object's own Free and does not delete it: Tollgrove_GetStats still reaches the
    // object through Instance() and reads its count of leaked packets.
    GameServerProcess::Instance().Free();
}

TOLLGROVE_EXPORT IThreadManager* GetThreadManagerInterface()
{
    return &ThreadManager::Instance();
}

TOLLGROVE_EXPORT ZvPacketQueue* NewMMORPGPacketQueue()
{
    return PlayerPacketQueue::New();
}

TOLLGROVE_EXPORT void FreeMMORPGPacketQueue(ZvPacketQueue* queue)
{
    // The queue must go back through this entry and not through delete, since PlayerPacketQueue
    // keeps counts of live queues and bad frees.
    PlayerPacketQueue::Free(queue);
}

TOLLGROVE_EXPORT IPackageDispatcher* NewPackageDispatcher()
{
    return DispatcherRegistry::Instance().New();
}

TOLLGROVE_EXPORT void FreePackageDispatcher(IPackageDispatcher* dispatcher)
{
    DispatcherRegistry::Instance().Free(dispatcher);
}

TOLLGROVE_EXPORT void PackRecorder_AddRecorder(const char* name, int kind, bool enable)
{
    PackRecorder::Instance().AddRecorder(name, kind, enable);
}

TOLLGROVE_EXPORT void PackRecorder_SetEnableAll(bool enable)
{
    PackRecorder::Instance().SetEnableAll(enable);
}

TOLLGROVE_EXPORT void PackRecorder_CreateForm()
{
    PackRecorder::Instance().CreateForm();
}

TOLLGROVE_EXPORT void PackRecorder_ShowForm()
{
    PackRecorder::Instance().ShowForm();
}

TOLLGROVE_EXPORT void PackRecorder_FreeForm()
{
    PackRecorder::Instance().FreeForm();
}

// Not bound by the server: the counters for tests and diagnostics.
TOLLGROVE_EXPORT void Tollgrove_GetStats(TollgroveStats* stats)
{
    // A null target is ignored before any counter is read.
    if (!stats)
        return;
    GameServerProcess& process = GameServerProcess::Instance();
    // The counters are read one after another with no common lock taken here, so on a busy process
    // they can belong to slightly different moments.
    stats->PacketsOutstanding = PacketPool::Instance().OutstandingCount();
    stats->PacketsBadReturn = PacketPool::Instance().BadReturnCount();
    stats->PacketsLeaked = process.LeakedCount();
    stats->DispatchersLive = DispatcherRegistry::Instance().LiveCount();
    stats->DispatchersBadFree = DispatcherRegistry::Instance().BadFreeCount();
    stats->QueuesLive = PlayerPacketQueue::LiveCount();
    stats->QueuesBadFree = PlayerPacketQueue::BadFreeCount();
    stats->SendsRefused = process.SendsRefusedCount();
    stats->LinksClosedOnBadInput = process.ClosedOnBadInputCount();
    // One call fetches the link figures into a local copy, so the budgets, held bytes and peaks
    // below come from the same reading.
    LinkStats link = process.GetLinkStats();
    // The casts bring the sizes to the 64-bit signed fields of TollgroveStats, whose width does
    // not depend on the platform's size_t.
    stats->SendBudget = static_cast<int64_t>(link.SendBudget);
    stats->ReceiveBudget = static_cast<int64_t>(link.ReceiveBudget);
    stats->SendHeld = static_cast<int64_t>(link.SendHeld);
    stats->ReceiveHeld = static_cast<int64_t>(link.ReceiveHeld);
    stats->SendHeldPeak = static_cast<int64_t>(link.SendHeldPeak);
    stats->ReceiveHeldPeak = static_cast<int64_t>(link.ReceiveHeldPeak);
    stats->SendsOverBudget = link.SendsOverBudget;
    stats->LinksClosedOverBudget = link.ClosedOverBudget;
    stats->ReceivePauses = link.ReceivePauses;
    stats->LinkThreadFailures = link.ThreadFailures;
    stats->PoolFreeBytes = static_cast<int64_t>(PacketPool::Instance().FreeBytes());
}

// Bound by the loader where the library has it: the budgets come from the
// settings table.
TOLLGROVE_EXPORT void Tollgrove_SetLinkBudgets(int sendBytes, int receiveBytes)
{
    // A negative number becomes 0 before the cast, which would otherwise wrap it to a huge
    // unsigned size. For example, (65536, -1) is passed on as 65536 and 0.
    GameServerProcess::Instance().SetLinkBudgets(sendBytes > 0 ? static_cast<size_t>(sendBytes) : 0,
                                                 receiveBytes > 0 ? static_cast<size_t>(receiveBytes) : 0);
}

// The exported entries have the types the loader binds them with.
static_assert(std::is_same_v<decltype(&GetGameServerProcess), GetGameServerProcessFunc>);
// C names carry no parameter types, so a mismatch with the loader's function types would go
// unnoticed at binding and break the call itself. These checks turn it into a compile error;
// change an entry and its Func type together.
static_assert(std::is_same_v<decltype(&FreeGameServerProcess), FreeGameServerProcessFunc>);
static_assert(std::is_same_v<decltype(&GetThreadManagerInterface), GetThreadManagerInterfaceFunc>);
static_assert(std::is_same_v<decltype(&NewMMORPGPacketQueue), NewMMORPGPacketQueueFunc>);
static_assert(std::is_same_v<decltype(&FreeMMORPGPacketQueue), FreeMMORPGPacketQueueFunc>);
// Inside this namespace the name finds the exported function, which hides the global one of the
// same name, so the address is not ambiguous.
static_assert(std::is_same_v<decltype(&NewPackageDispatcher), NewPackageDispatcherFunc>);
static_assert(std::is_same_v<decltype(&FreePackageDispatcher), FreePackageDispatcherFunc>);
static_assert(std::is_same_v<decltype(&PackRecorder_AddRecorder), PackRecorderAddRecorderFunc>);
static_assert(std::is_same_v<decltype(&PackRecorder_SetEnableAll), PackRecorderSetEnableAllFunc>);
static_assert(std::is_same_v<decltype(&PackRecorder_CreateForm), PackRecorderCreateFormFunc>);
static_assert(std::is_same_v<decltype(&PackRecorder_ShowForm), PackRecorderShowFormFunc>);
static_assert(std::is_same_v<decltype(&PackRecorder_FreeForm), PackRecorderFreeFormFunc>);
static_assert(std::is_same_v<decltype(&Tollgrove_GetStats), TollgroveGetStatsFunc>);
static_assert(std::is_same_v<decltype(&Tollgrove_SetLinkBudgets), TollgroveSetLinkBudgetsFunc>);
} // namespace tollgrove::entry

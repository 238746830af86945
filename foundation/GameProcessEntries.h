#pragma once
// The entry points of the game-process library (Tollgrove.so), exported with C
// names. The loader binds them by these names and types; the library checks its
// own definitions against the same types.
#include "IGameServerProcess.h"
#include "IMapServerNetProxy.h"
#include "IPackageDispatcher.h"
#include "IThreadManager.h"
#include "ZvPacketQueue.h"

using GetGameServerProcessFunc = IGameServerProcess* (*)();
using FreeGameServerProcessFunc = void (*)();
using GetThreadManagerInterfaceFunc = IThreadManager* (*)();
using NewMMORPGPacketQueueFunc = ZvPacketQueue* (*)();
using FreeMMORPGPacketQueueFunc = void (*)(ZvPacketQueue* queue);
using NewPackageDispatcherFunc = IPackageDispatcher* (*)();
using FreePackageDispatcherFunc = void (*)(IPackageDispatcher* dispatcher);
// Packet recorders: a recorder is named after the link it watches. `kind` says
// what it records: 1 received packets, 2 sent packets, 3 both.
using PackRecorderAddRecorderFunc = void (*)(const char* name, int kind, bool enable);
using PackRecorderSetEnableAllFunc = void (*)(bool enable);
// The recorder form: a view listing every recorder, written to the log when shown.
using PackRecorderCreateFormFunc = void (*)();
using PackRecorderShowFormFunc = void (*)();
using PackRecorderFreeFormFunc = void (*)();

// The byte budgets of the two queues of the link to the GameServer, send and
// receive (a value below 1 leaves one as it is). Optional: the loader binds it
// where the library has it. The settings table names the figures (see
// GameServerLinkBudget).
using TollgroveSetLinkBudgetsFunc = void (*)(int sendBytes, int receiveBytes);
// What each budget is until it is set: room for a burst of several seconds of a
// full map's traffic, and for the largest frame.
constexpr int kDefaultLinkBudgetBytes = 64 * 1024 * 1024;

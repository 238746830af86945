#pragma once
// The front of the game-process library (Tollgrove.so beside the executable):
// the connection to the GameServer, packet queues, worker threads and packet
// recorders. The first call of any wrapper loads the library and binds every
// entry; a missing file or entry shows the "Error report" text and ends the
// process with exit code 1.
#include <string>

#include "GameProcessEntries.h"

// Loads the library and binds its entries; does nothing once they are bound.
void LoadGameProcessLib();
// The same from a given file: the seam that lets tests prove the failure paths.
void LoadGameProcessLibFile(const std::string& path);

IGameServerProcess* GetGameServerProcess();
void FreeGameServerProcess();
IThreadManager* GetThreadManagerInterface();
ZvPacketQueue* NewMMORPGPacketQueue();
void FreeMMORPGPacketQueue(ZvPacketQueue* queue);
IPackageDispatcher* NewPackageDispatcher();
void FreePackageDispatcher(IPackageDispatcher* dispatcher);
void PackRecorder_AddRecorder(const char* name, int kind, bool enable);
void PackRecorder_SetEnableAll(bool enable);
// The byte budgets of the link's send and receive queues (a value below 1
// leaves one as it is); false when the library cannot take them.
bool SetGameServerLinkBudgets(int sendBytes, int receiveBytes);

#pragma once
// The dispatch of the packets that the GameServer sends the map server, over
// the GameServer packet table, with the server script registry
// ("ServerScript.ini") for the kinds no slot takes. The shell binds the few
// kinds it handles itself (GameServerPackBinding); a packet refused here is
// reported by the caller as a packet error.
#include "ServerPackTable.h"
#include "ShareDefine/PackDispatcher.h"
#include "ShareDefine/ScriptLoader.h"

class ServerToServerPacketParse : public PackDispatcher<ServerPackTable, &GetServerScriptLoader>
{
};

#pragma once
// The dispatch of a player's client packets over the client packet table, with
// the client script registry ("Script.ini") for the pairs no slot takes. A
// packet refused here makes the caller end the player's session. No slot is
// bound by the shell: every client packet reaches game logic through a script.
#include "ClientPackTable.h"
#include "ShareDefine/PackDispatcher.h"
#include "ShareDefine/ScriptLoader.h"

class ServerPacketParse : public PackDispatcher<ClientPackTable, &GetClientScriptLoader>
{
};

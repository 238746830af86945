// The player view: chat, notices and answers, shop lists and the chat
// pacing the scripts keep. Texts that are None go out as empty texts.
#include "IPY_PlayerRows.h"

#include <string>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/PlayerState/PlayerChat.h"
#include "IPY_NPC.h"
#include "IPY_SellItemList.h"

#define CHAT PlayerChat(p)
#define VALUES p.GetScriptValues()

IPY_DEFINE(IPY_PLAYER_CHAT_ROWS)

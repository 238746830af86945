// The player view: the talk windows the scripts show a player.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/PlayerState/PlayerChat.h"
#include "IPY_TalkMsg.h"

#define CHAT PlayerChat(p)

IPY_DEFINE(IPY_PLAYER_TALK_ROWS)

// The player view: friends, enemies, kill counters and the combat values the
// server stores for the scripts.
#include "IPY_Friend.h"
#include "IPY_PlayerHurtList.h"
#include "IPY_PlayerRows.h"

#define FRIENDS p.GetFriendList()
#define VALUES p.GetScriptValues()
#define ACCESS p.GetScriptAccess()

IPY_DEFINE(IPY_PLAYER_FRIENDS_ROWS)

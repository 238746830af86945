// The player view: mail and the world speaker. The requests and the mail
// views are the player's mail box; the waiting state lives in its server
// replies, the event lock in its script values.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/Mail/PlayerMailList.h"
#include "IPY_PlayerMail.h"
#include "IPY_PlayerMailList.h"
#include "foundation/LogFront.h"

#define MAIL p.GetMailBox()
#define REPLIES p.GetServerReplies()
#define VALUES p.GetScriptValues()

void IPY_Player::GameServer_SendMail(IPY_PlayerMail* curMail)
{
    Player& player = Bound("IPY_Player::GameServer_SendMail");
    SetTracePoint("IPY_Player::GameServer_SendMail");
    IPY_ASSERT(curMail);
    player.GetMailBox().GameServer_SendMail(curMail->GetInstance());
}

IPY_DEFINE(IPY_PLAYER_MAILBOX_ROWS)

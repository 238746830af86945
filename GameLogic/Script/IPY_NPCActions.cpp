// The NPC view: what makes an NPC act (type set-up, rebirth, actions and
// place), the notices it sends to the players who see it, its summons, the
// players it carries, its viewers and the NPCs that hate it.
#include <algorithm>
#include <cstring>

#include "GameLogic/GameWorld/Player/Player.h"
#include "IPY_NPCAngry.h"
#include "IPY_NPCDrop.h"
#include "IPY_NPCRows.h"
#include "IPY_Player.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
// The player behind a player view passed to the NPC: the view, then its
// player, asserted under the call's own name.
Player* ArgumentPlayer(const char* trace, IPY_Player* player)
{
    SetTracePoint(trace);
    IPY_ASSERT(player);
    IPY_ASSERT(player->GetInstance());
    return player->GetInstance();
}
} // namespace

IPY_NPC_METHOD(void, Init, (int npcTypeID), n.Init(npcTypeID, nullptr))
IPY_NPC_METHOD(void, Reborn, (int posX, int posY, bool notifyAppear), n.Reborn(posX, posY, notifyAppear))
IPY_NPC_METHOD(void, Reborn, (int posX, int posY), n.Reborn(posX, posY, true))
IPY_NPC_METHOD(void, ChangeAction, (int action), n.ChangeAction(action))
IPY_NPC_METHOD(void, ResetPos, (int posX, int posY, int value), n.ResetPos(posX, posY, value))
IPY_NPC_METHOD(void, ResetPos, (int posX, int posY), n.ResetPos(posX, posY, 0))
IPY_NPC_METHOD(void, NotifyAppear, (), n.NotifyAppear())
// The script's length is bounded by its text: bytes past it are not the
// script's to send. No bytes left (a length of 0 or less, no text) sends
// nothing: a record without even its header is none.
IPY_NPC_METHOD(void, NotifyAll, (char* data, int length),
               const int size = data ? static_cast<int>(std::strlen(data)) : 0;
               const int sent = std::clamp(length, 0, size);
               if (sent > 0) n.NotifyAll(data, sent, false, 0))
IPY_NPC_METHOD(void, Notify_HP, (), n.Notify_HP())
IPY_NPC_METHOD(void, Notify_MaxHP, (), n.Notify_MaxHP())
IPY_NPC_METHOD(void, ChangeHPView,
               (int value1, int value2, int value3, int value4, DWORD value5, BYTE value6, DWORD value7,
                DWORD value8),
               n.ChangeHPView(value1, value2, value3, value4, value5, value6, value7, value8))
IPY_NPC_METHOD(void, BaseAttack,
               (int value1, int value2, int value3, int value4, int value5, int value6, int value7, int value8),
               n.BaseAttack(value1, value2, value3, value4, value5, value6, value7, value8))
IPY_NPC_METHOD(void, View_UseSkill, (int value), n.View_UseSkill(value))
IPY_NPC_METHOD(void, Sync_NPCShout, (unsigned int value), n.Sync_NPCShout(value))

IPY_NPC_METHOD(bool, AddSummonCount, (int count, int npcTypeID, int hateCount),
               return n.AddSummonCount(count, npcTypeID, hateCount) != 0)
IPY_NPC_METHOD(bool, SetSummonCount, (int count, int npcTypeID, int hateCount),
               return n.SetSummonCount(count, npcTypeID, hateCount) != 0)
IPY_NPC_METHOD(int, GetSummonCount, (), return n.GetSummonCount())
IPY_NPC_METHOD(void, ClearSummon, (), n.ClearSummon())

IPY_NPC_METHOD(void, AddCarryPlayer, (IPY_Player* player),
               n.AddCarryPlayer(ArgumentPlayer("IPY_NPC::AddCarryPlayer", player)))
IPY_NPC_METHOD(void, PutDownPlayer, (IPY_Player* player),
               n.PutDownPlayer(ArgumentPlayer("IPY_NPC::PutDownPlayer", player)))
IPY_NPC_METHOD(void, PutDownAllPlayer, (), n.PutDownAllPlayer())
IPY_NPC_METHOD(int, GetCarryCount, (), return n.GetCarryCount())
IPY_NPC_METHOD(IPY_Player*, GetCarryByIndex, (int index), return IPY_Player::ViewOf(n.GetCarryByIndex(index)))

IPY_NPC_METHOD(int, GetAttentionCount, (), return n.GetAttentionCount())
IPY_NPC_METHOD(int, GetAttentionPlayersCount, (), return n.GetAttentionPlayersCount())
IPY_NPC_METHOD(IPY_Player*, GetAttentionPlayerByIndex, (int index),
               return IPY_Player::ViewOf(n.GetAttentionPlayerByIndex(index)))

IPY_NPC_METHOD(IPY_NPCDrop*, GetNPCDrop, (), return IPY_NPCDrop::ViewOf(n.GetNPCDrop()))
IPY_NPC_METHOD(IPY_NPCAngry*, GetNPCAngry, (), return static_cast<IPY_NPCAngry*>(n.GetNPCAngry()->GetIPYObject()))
IPY_NPC_METHOD(int, GetAngryNPCCount, (), return n.GetAngryNPCCount())
IPY_NPC_METHOD(IPY_NPC*, GetAngryNPCByIndex, (int index), return ViewOf(n.GetAngryNPCByIndex(index)))

/*
 * Switches a player between actions such as sitting, events, trades and attacks, and sends the
 * matching records to the client or to everyone in sight. The switches meet in ChangeAction, which
 * closes what the old action left open, stamps the tick and runs a message script. The state lies
 * in the player's own action, life and script-value records, so the accessors here are views on
 * shared data. The event nodes are kept in this class, from WaitEvent until ExitEvent empties
 * them.
 */
#include "PlayerActionControl.h"

#include <string>

#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "MapCopyPlayerManager.h"
#include "Player.h"
#include "PlayerManager.h"
#include "PlayerSends.h"
#include "PlayerStateAccess.h"
#include "tagBeginSpecialEvent.h"
#include "tagNPCBaseAttack.h"
#include "tagPlayerJump.h"
#include "tagPlayerReborn.h"
#include "tagPlayerSit.h"
#include "tagStartTrade.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/GameDefine.h"
#include "foundation/PlayerDefine.h"

// ExitEvent calls through all three nodes, so they must be filled before an event can end.
void PlayerActionControl::Clear()
{
    m_WaitEvent.emplace();
    m_CurrentXMLNode.emplace();
    m_CurrentQuestNode.emplace();
}

// LastAction and the closing of the old action belong to a real change. A call with the current
// action still renews the tick and runs the script again.
void PlayerActionControl::ChangeAction(int32_t action)
{
    PlayerActionState& state = m_Player.GetActionState();
    if (action != state.Action)
    {
        state.LastAction = state.Action;
        // Action still holds the old value while these closing calls run; the new one is stored
        // after them.
        if (state.Action == paPreparing)
        {
            m_Player.GetStateAccess().Sync_PrepareEnd();
            m_Player.GetScriptValues().PrepareState = 0;
        }
        else if (state.Action == paGameEvent)
            m_Player.GetStateAccess().View_StartGameEvent(0);
    }
    const DWORD tick = curGameWorldManager()->GetTick();
    // Stored before the script runs, so that the script finds the new action and its tick.
    state.Action = action;
    state.PlayerActionTick = static_cast<int32_t>(tick);
    GetClientScriptLoader()->RunPlayerMessageScript(m_Player.GetIndex(), "PlayerChangeAction",
                                                    static_cast<int32_t>(tick));
    // The way out of actions that lock movement: BeginEvent and StartTrade set CanMove to 0, and
    // this makes it 1 again. It comes after the script, so a 0 the script leaves there is lifted
    // as well.
    if (action == paNull)
    {
        state.MoveType = mtNull;
        if (state.CanMove == 0)
            state.CanMove = 1;
    }
}

int32_t PlayerActionControl::GetPlayerAction() const
{
    return m_Player.GetActionState().Action;
}

int32_t PlayerActionControl::GetLastAction() const
{
    return m_Player.GetActionState().LastAction;
}

int32_t PlayerActionControl::GetPlayerActionTick() const
{
    return m_Player.GetActionState().PlayerActionTick;
}

// The stamp lasts until the next ChangeAction, which overwrites it even when the action stays the
// same.
void PlayerActionControl::SetPlayerActionTick(int32_t tick)
{
    m_Player.GetActionState().PlayerActionTick = tick;
}

// Reference and ID are set together because a player partner is later found by the ID alone. Null
// clears both.
void PlayerActionControl::SetActionObj(GameObj* obj)
{
    PlayerActionState& state = m_Player.GetActionState();
    state.ActionObj = obj ? obj->GetRef() : GameObjRef();
    state.ActionObjID = obj ? static_cast<DWORD>(obj->GetID()) : 0;
}

GameObj* PlayerActionControl::GetActionObj()
{
    PlayerActionState& state = m_Player.GetActionState();
    GameObj* obj = state.ActionObj.Get();
    // The object is gone or its place is empty: the reference is dropped, but ActionObjID stays.
    if (!obj || obj->IsEmpty())
    {
        state.ActionObj = GameObjRef();
        return nullptr;
    }
    if (obj->GetGameObjType() != gotPlayer)
        return obj;
    // A partner player is looked up again: the object it stood in may hold
    // another player by now, or none in this copy.
    return GetActionPlayer();
}

// Searches the player's present map copy by ActionObjID and does not look at ActionObj, so it
// still works after ExitEvent has emptied the reference. Null when the player is in no copy.
Player* PlayerActionControl::GetActionPlayer()
{
    GameWorld* copy = m_Player.GetGameWorld();
    if (!copy)
        return nullptr;
    return copy->GetMapCopyPlayerManager()->FindPlayerByID(m_Player.GetActionState().ActionObjID);
}

// The record is sent before ChangeAction, so it goes ahead of anything the message script sends.
void PlayerActionControl::Sit()
{
    tagPlayerSit record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    record.Stand = 0;
    const std::string bytes = record.GetBuffer();
    PlayerSends::ToSightAndSelf(m_Player, bytes);
    ChangeAction(paSit);
}

// Goes to paNull from whatever action is current, so a movement lock is lifted here too.
void PlayerActionControl::Stand()
{
    tagPlayerSit record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    record.Stand = 1;
    const std::string bytes = record.GetBuffer();
    PlayerSends::ToSightAndSelf(m_Player, bytes);
    ChangeAction(paNull);
}

void PlayerActionControl::BeginEvent(bool changeAction)
{
    // Movement stops in both cases; without changeAction this is all that happens.
    m_Player.OnStopMove();
    if (!changeAction)
        return;
    ChangeAction(paEvent);
    // Set after ChangeAction, so the lock holds whatever the message script did to CanMove. The
    // change to paNull in ExitEvent lifts it.
    m_Player.GetActionState().CanMove = 0;
}

void PlayerActionControl::ExitEvent()
{
    m_Player.GetScriptValues().EventState = 0;
    // A player who is preparing keeps the action and its object; the event state, the nodes and
    // the mission ID are cleared all the same.
    if (m_Player.GetActionState().Action != paPreparing)
    {
        ChangeAction(paNull);
        // The object is forgotten, its ID kept: GetActionPlayer still finds
        // the player the event was held with.
        m_Player.GetActionState().ActionObj = GameObjRef();
    }
    // Through the nodes' own Clear, as a script would empty them.
    m_WaitEvent->Clear();
    m_CurrentXMLNode->Clear();
    m_CurrentQuestNode->Clear();
    m_Player.GetScriptValues().CurrentMissionID = 0;
}

// Only tells the client; the action and the event state stay as they are.
void PlayerActionControl::BeginSpecialEvent(BYTE eventType)
{
    tagBeginSpecialEvent record;
    record.EventType = eventType;
    const std::string bytes = record.GetBuffer();
    PlayerSends::ToClient(m_Player, bytes);
}

// The mission ID and the node describe one pending event: a second call replaces both, and
// ExitEvent clears both.
void PlayerActionControl::WaitEvent(int32_t missionID, const IPY_XMLNode& node)
{
    m_Player.GetScriptValues().CurrentMissionID = missionID;
    m_WaitEvent.emplace(node);
}

int32_t PlayerActionControl::GetCurrentMissionID() const
{
    return m_Player.GetScriptValues().CurrentMissionID;
}

int32_t PlayerActionControl::GetPlayerTradeState() const
{
    return m_Player.GetActionState().PlayerTradeState;
}

void PlayerActionControl::SetPlayerTradeState(int32_t state)
{
    m_Player.GetActionState().PlayerTradeState = state;
}

void PlayerActionControl::StartTrade(int32_t value)
{
    // Set before ChangeAction, so the message script already sees the trade as begun.
    m_Player.GetActionState().PlayerTradeState = tsTradeBegin;
    ChangeAction(paTrade);
    tagStartTrade record;
    record.Value = static_cast<DWORD>(value);
    const std::string bytes = record.GetBuffer();
    PlayerSends::ToClient(m_Player, bytes);
    // Locks movement last, after the script has run; the next change to paNull frees it.
    m_Player.GetActionState().CanMove = 0;
}

void PlayerActionControl::StopMove()
{
    m_Player.GetActionState().MoveType = mtNormal;
    // The qualified name calls the base class's version directly, past any override in Player.
    m_Player.GameObj::StopMove();
}

// Leaves the action alone: only the move type and the position change.
void PlayerActionControl::Jump(int x, int y, int value)
{
    m_Player.GetActionState().MoveType = mtJump;
    tagPlayerJump record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    // The start position must be read before Move below, or the record would give the destination
    // twice. The casts keep the low 16 bits of each coordinate.
    record.PosX = static_cast<WORD>(m_Player.GetPosX());
    record.PosY = static_cast<WORD>(m_Player.GetPosY());
    record.DestPosX = static_cast<WORD>(x);
    record.DestPosY = static_cast<WORD>(y);
    record.Value = static_cast<WORD>(value);
    const std::string bytes = record.GetBuffer();
    PlayerSends::ToSightAndSelf(m_Player, bytes);
    m_Player.Move(x, y);
}

// The record carries the position the player has at this moment, so a move to the place of rebirth
// has to come before the call.
void PlayerActionControl::Reborn(BYTE rebornType)
{
    ChangeAction(paNull);
    tagPlayerReborn record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    record.RebornType = rebornType;
    record.PosX = static_cast<WORD>(m_Player.GetPosX());
    record.PosY = static_cast<WORD>(m_Player.GetPosY());
    const std::string bytes = record.GetBuffer();
    PlayerSends::ToSightAndSelf(m_Player, bytes);
}

// Both battle ticks are set before ChangeAction, so its script reads the new times. Repeated
// attacks keep LastAction, since paAttack does not change, but renew the ticks.
void PlayerActionControl::EnterAttack()
{
    PlayerActionState& state = m_Player.GetActionState();
    const int32_t tick = static_cast<int32_t>(curGameWorldManager()->GetTick());
    state.AttackTick = tick;
    state.LastBattleTick = tick;
    ChangeAction(paAttack);
}

void PlayerActionControl::BaseAttack(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8)
{
    EnterAttack();
    tagNPCBaseAttack record;
    record.ObjID = static_cast<DWORD>(m_Player.GetID());
    record.ObjType = static_cast<BYTE>(m_Player.GetGameObjType());
    record.A1 = static_cast<DWORD>(a1);
    // A2 to A4 are single bytes on the wire: 300 would arrive as 44.
    record.A2 = static_cast<BYTE>(a2);
    record.A3 = static_cast<BYTE>(a3);
    record.A4 = static_cast<BYTE>(a4);
    record.A5 = static_cast<DWORD>(a5);
    record.A6 = static_cast<DWORD>(a6);
    record.A7 = static_cast<DWORD>(a7);
    record.A8 = static_cast<DWORD>(a8);
    std::string bytes;
    record.Write(bytes);
    PlayerSends::ToSightAndSelf(m_Player, bytes);
}

int32_t PlayerActionControl::GetMoveType() const
{
    return m_Player.GetActionState().MoveType;
}

// A change to paNull resets this to mtNull; StopMove and Jump set their own types.
void PlayerActionControl::SetMoveType(int32_t type)
{
    m_Player.GetActionState().MoveType = type;
}

int32_t PlayerActionControl::GetBaseSpeed() const
{
    return m_Player.GetActionState().BaseSpeed;
}

void PlayerActionControl::SetBaseSpeed(int32_t speed)
{
    m_Player.GetActionState().BaseSpeed = speed;
}

BYTE PlayerActionControl::GetCanMove() const
{
    return m_Player.GetActionState().CanMove;
}

// A 0 set here lasts at most until the next ChangeAction(paNull), which turns it into 1.
void PlayerActionControl::SetCanMove(BYTE canMove)
{
    m_Player.GetActionState().CanMove = canMove;
}

int32_t PlayerActionControl::GetMoveCount() const
{
    return m_Player.GetActionState().MoveCount;
}

void PlayerActionControl::SetMoveCount(int32_t count)
{
    m_Player.GetActionState().MoveCount = count;
}

int32_t PlayerActionControl::GetMoveDistDiff() const
{
    return m_Player.GetActionState().MoveDistDiff;
}

void PlayerActionControl::SetMoveDistDiff(int32_t diff)
{
    m_Player.GetActionState().MoveDistDiff = diff;
}

bool PlayerActionControl::GetIsNeedProcess() const
{
    return m_Player.GetLifeState().IsNeedProcess != 0;
}

// Any nonzero value is stored as 1, so 5 reads back as true and is kept as 1.
void PlayerActionControl::SetIsNeedProcess(int32_t value)
{
    m_Player.GetLifeState().IsNeedProcess = value != 0 ? 1 : 0;
}

// Answers whether the player's turn has come and, if so, starts a new idle period; a false answer
// changes nothing.
bool PlayerActionControl::IsProcessDue(DWORD tick)
{
    if (m_Player.IsEmpty())
        return false;
    PlayerLifeState& life = m_Player.GetLifeState();
    const DWORD idle = static_cast<DWORD>(curGameWorldManager()->GetPlayerManager()->GetIdlePlayerTick());
    // A player marked as needing processing is due at each call, others only after more than the
    // idle time: with 1000, a gap of 1000 waits and 1001 is due. The unsigned difference survives
    // a tick wrap: from 0xFFFFFFFB to 5 is 10.
    if (life.IsNeedProcess == 0 && tick - static_cast<DWORD>(life.ControllerTick) <= idle)
        return false;
    // Stamped only when due; stamping on each call would keep the gap small and an idle player
    // might never come due.
    life.ControllerTick = static_cast<int32_t>(tick);
    return true;
}

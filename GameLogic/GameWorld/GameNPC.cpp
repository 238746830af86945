/*
 * Holds an NPC's running state and passes its changes on to the zone grid and the viewers.
 * SetNPCTypeID binds the type record that the sight, name, ID, type and boss getters read; until
 * then they answer 0 or an empty name. Movement callbacks are expressed as actions, ChangePos
 * keeps grid and position in step, and SetHP can broadcast the new values through NotifyAll. Clear
 * drops the binding, so a reused NPC needs SetNPCTypeID again.
 */
#include "GameNPC.h"

#include "CGameMap.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "foundation/ByteCursor.h"
#include "foundation/GameDataRecords.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/GameDefine.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"

namespace
{
// The HP property code of the refresh record.
constexpr WORD kRefreshHP = 29;
} // namespace

GameNPC::GameNPC(GameWorld* world)
{
    SetGameWorld(world);
    SetSightType(1);
}

GameNPC::~GameNPC() = default;

int GameNPC::GetGameObjType()
{
    return gotNPC;
}

bool GameNPC::IsMoving()
{
    return m_CurAction == laNPCMove;
}

void GameNPC::OnStartMove()
{
    ChangeAction(laNPCMove);
}

void GameNPC::OnStopMove()
{
    ChangeAction(laNPCNull);
}

void GameNPC::ChangeAction(int action)
{
    // The shift happens even when the action repeats: two starts in a row leave both fields at
    // laNPCMove and restart the tick.
    m_LastAction = m_CurAction;
    m_CurAction = action;
    m_ActionTick = SysClock::GetTick();
}

int GameNPC::GetSight()
{
    return m_Data ? m_Data->GetSight() : 0;
}

bool GameNPC::SetSpeed(int speed)
{
    // GetSpeed answers this copy, cut to 16 bits (70000 becomes 4464), while the base class gets
    // the full number.
    m_Speed = WORD(speed);
    return GameObj::SetSpeed(speed);
}

std::string GameNPC::GetName()
{
    return m_Data ? m_Data->GetName() : std::string();
}

int GameNPC::GetNPCID()
{
    return m_Data ? m_Data->GetNPCID() : 0;
}

int GameNPC::GetType()
{
    return m_Data ? m_Data->GetType() : 0;
}

int GameNPC::GetIsBoss()
{
    return m_Data ? m_Data->GetIsBoss() : 0;
}

int GameNPC::GetGameNPCObjType()
{
    return gnotNormal;
}

void GameNPC::ChangePos(int x, int y)
{
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->SystemError("GameNPC::ChangePos curGameWorld == NULL");
        return;
    }
    // The grid moves first, from the stored position to the new one. If it refuses, the fields
    // stay untouched, so both still name the same cell.
    if (!world->GetMap()->MoveObj(this, m_PosX, m_PosY, x, y))
        return;
    m_PosX = WORD(x);
    m_PosY = WORD(y);
}

void GameNPC::Clear()
{
    m_Data = nullptr;
    Actor::Clear();
    RemoveFromMap();
    m_CurAction = 0;
    m_LastAction = 0;
    m_HP = 0;
    m_HPEx = 0;
    m_ActionTick = 0;
    m_Speed = 0;
    m_CurMoveType = 0;
    // The 0xFFFF pair is the value a fresh NPC starts with. It is set after RemoveFromMap, so this
    // reset cannot disturb the removal.
    m_PosX = 0xFFFF;
    m_PosY = 0xFFFF;
    RenewUniqueID();
}

int GameNPC::NotifyAll(const char* data, int length, bool /*flag*/, int /*count*/)
{
    // In ascending order of the players' IDs, the order of the list.
    ViewerList& viewers = GetViewerList();
    for (int i = 0; i < viewers.GetCount(); ++i)
    {
        Player* player = viewers.GetAt(i);
        if (!player || player->GetIsBlind() || !player->GetMapLoadOK())
            continue;
        // Level 1 on either side matches everything: an NPC at level 2 reaches viewers at levels 2
        // and 1, but not at 3.
        if (player->GetSightLevel() != GetSightLevel() && player->GetSightLevel() != 1 && GetSightLevel() != 1)
            continue;
        player->PushSend(data, length, 0, 1);
    }
    return viewers.GetCount();
}

bool GameNPC::SetNPCTypeID(int npcTypeID)
{
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    INPCTable* table = data ? data->GetNPCTable() : nullptr;
    const tagZorvNPC* record = table ? table->Find(npcTypeID) : nullptr;
    if (!record)
    {
        GetLog()->ConfigError("GameNPC::SetNPCTypeID, 找不到NPCTypeID : %d", npcTypeID);
        return false;
    }
    // Assigned only after the lookup succeeded, so an unknown ID leaves an earlier binding in
    // place.
    m_Data = record;
    if (record->GetType() == ntTrap)
        SetSightType(4);
    return true;
}

void GameNPC::SetHP(int hp, int hpEx, bool notify)
{
    m_HP = hp;
    m_HPEx = hpEx;
    if (!notify)
        return;
    // tagObjPropertyRefresh: head 4/0x18, object ID, object type, code, two values.
    BYTE record[17];
    // The fields add up to 1 + 1 + 4 + 1 + 2 + 4 + 4 = 17 bytes, which fills the array exactly;
    // another field needs a larger one.
    int pos = 0;
    WriteBYTE(record, pos, sizeof record, 0x04);
    WriteBYTE(record, pos, sizeof record, 0x18);
    WriteDWORD(record, pos, sizeof record, DWORD(GetID()));
    WriteBYTE(record, pos, sizeof record, BYTE(GetGameObjType()));
    WriteWORD(record, pos, sizeof record, kRefreshHP);
    WriteDWORD(record, pos, sizeof record, DWORD(GetHP()));
    WriteDWORD(record, pos, sizeof record, DWORD(GetHPEx()));
    NotifyAll(reinterpret_cast<const char*>(record), pos, false, 0);
}

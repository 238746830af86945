/*
 * Implements the escort truck as a summon that outlasts both its death and its owner's absence.
 * SetDead only stops the fight and leaves the truck in place; Disappear is the step that resets it
 * and frees the object. The owner's ID is kept beside the checked reference, and the reports and
 * records use that stored ID. Each report to the GameServer fills a record and goes through one
 * send helper.
 */
#include "Truck.h"

#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCManager.h"
#include "PlayerHurtList.h"
#include "tagGAddTruck.h"
#include "tagGTruckMapID.h"
#include "tagGTruckMsg.h"
#include "tagGTruckState.h"
#include "foundation/GameDefine.h"
#include "foundation/PlayerDefine.h"

namespace
{
template <class Record>
void SendToGameServer(const Record& record)
{
    std::string bytes;
    record.Write(bytes);
    curGameWorldManager()->SendServerPacket(bytes.data(), int32_t(bytes.size()));
}
} // namespace

Truck::Truck(GameWorld* world) : SummonNPC(world)
{
    GetViewerList().Clear();
    ResetTruck();
    GameObj::Clear();
    SetSightType(0);
}

Truck::~Truck() = default;

void Truck::ResetTruck()
{
    m_IsDisappear = 0;
    m_MoneyType = 0;
    m_Name.clear();
    m_Mode = 0;
    // The override ignores null for the stored ID, so the base version clears the reference and
    // the next line clears the ID.
    SummonNPC::SetOwner(nullptr);
    m_OwnerID = 0;
    m_LastUnderAttackNotifyTick = 0;
    m_Money = 0;
    ForgetNPCData();
    ResetSummon();
}

// Null drops the reference but keeps the last ID: after owner 1234 is unset, GetOwnerID still
// answers 1234. SetOwnerID or ResetTruck changes it.
void Truck::SetOwner(GameObj* owner)
{
    SummonNPC::SetOwner(owner);
    if (owner)
        m_OwnerID = owner->GetID();
}

int Truck::GetGameNPCObjType()
{
    return gnotTruck;
}

// Does not call the summon's version, which would give the object back at once; ID, owner, name
// and money stay for the scripts.
void Truck::SetDead(int a, int b, int c)
{
    SetCanAttack(false);
    PutDownAllPlayer();
    ResetBattleState();
    SetHP(0, 0, false);
    GetPlayerHurtList()->Clear();
    ChangeAction(laNPCDie);
    ResetNPCBattleState();
    NotifyDie(a, b, c);
}

void Truck::Disappear()
{
    ResetTruck();
    GameWorld* world = GetGameWorld();
    // Once the ID is 0, a second call no longer asks the manager to delete the truck.
    if (GetID() != 0 && world)
        world->GetNPCManager()->DeleteTruck(this);
    NotifyDisappear();
    GameNPC::Disappear();
    GameObj::Clear();
    // The object ID goes too: a truck that keeps it would never be taken again
    // by the NPC manager, and every escort would leave one object behind.
    SetID(0);
}

void Truck::GameServer_Sync_TruckAppear()
{
    tagGAddTruck record;
    record.OwnerID = DWORD(m_OwnerID);
    record.Country = BYTE(GetCountry());
    record.TruckID = DWORD(GetID());
    record.MapID = DWORD(curGameWorldManager()->GetRealMapID());
    record.Name = m_Name;
    SendToGameServer(record);
}

void Truck::GameServer_Sync_TruckState(int state)
{
    tagGTruckState record;
    record.TruckID = DWORD(GetID());
    record.MapID = DWORD(curGameWorldManager()->GetRealMapID());
    record.State = BYTE(state);
    SendToGameServer(record);
}

void Truck::GameServer_Sync_TruckMapID()
{
    tagGTruckMapID record;
    record.TruckID = DWORD(GetID());
    record.MapID = DWORD(curGameWorldManager()->GetRealMapID());
    SendToGameServer(record);
}

void Truck::GameServer_TruckMsg(int msg)
{
    tagGTruckMsg record;
    record.TruckID = DWORD(GetID());
    record.Msg = BYTE(msg);
    SendToGameServer(record);
}

tagTruckAppearView Truck::GetTruckAppearRecord()
{
    tagTruckAppearView record;
    record.ObjID = DWORD(GetID());
    record.NPCID = DWORD(GetNPCID());
    record.Appear = WORD(GetRefreshPointAppear());
    record.HP = DWORD(GetHP());
    record.HPEx = DWORD(GetHPEx());
    // IsAlive answers true for a dead truck too, so after SetDead this field is still 1 while the
    // HP sent is 0.
    record.IsAlive = IsAlive() ? 1 : 0;
    record.PosX = WORD(GetPosX());
    record.PosY = WORD(GetPosY());
    record.Country = BYTE(GetCountry());
    record.Name = GetName();
    record.Speed = WORD(GetSpeed());
    record.OwnerID = DWORD(m_OwnerID);
    return record;
}

tagMGTruckChangeMap Truck::BuildChangeMapRecord()
{
    tagMGTruckChangeMap record;
    record.ID = DWORD(GetID());
    record.Money = DWORD(m_Money);
    record.MoneyType = DWORD(m_MoneyType);
    record.NPCID = DWORD(GetNPCID());
    record.OwnerID = DWORD(m_OwnerID);
    record.HP = DWORD(GetHP());
    record.HPEx = DWORD(GetHPEx());
    record.Mode = BYTE(m_Mode);
    return record;
}

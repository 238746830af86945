/*
 * Carries an NPC through its life on the map: taking a type, being born, moving, dying and being
 * emptied for reuse. Init points it at game data records, Reborn fills its health and places it,
 * and SetDead takes it off the map but keeps the type for another birth, while Clear drops the
 * type as well. Fixed values are read through from the type's record, and changing ones live in
 * m_State. Changes of type, place or health are followed by RenewSightFacts, and what viewers must
 * know goes out as records through NotifyRecord.
 */
#include "GameNPC.h"

#include "CGameMap.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCManager.h"
#include "Player.h"
#include "SkillHurtCount.h"
#include "SummonNPC.h"
#include "tagNPCAppear.h"
#include "tagNPCBaseAttack.h"
#include "tagNPCDie.h"
#include "tagNPCDisappear.h"
#include "tagNPCShout.h"
#include "tagNPCUseSkill.h"
#include "tagObjPropertyRefresh.h"
#include "tagObjResetPos.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameDataRecords.h"
#include "foundation/GameDefine.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "foundation/RunTimeRand.h"
#include "foundation/SysClock.h"

GameNPC::GameNPC(GameWorld* world) : m_NPCAngry(world, this), m_SkillManager(this)
{
    SetGameWorld(world);
    SetSightType(1);
}

// The skills, the carried players and the hate list go with their members;
// nobody is told.
GameNPC::~GameNPC() = default;

// ---------------------------------------------------------------------------
// World object and actor operations

void GameNPC::OnStartMove()
{
    ChangeAction(laNPCMove);
}

void GameNPC::OnStopMove()
{
    ChangeAction(laNPCNull);
}

int GameNPC::GetSight()
{
    return m_Data ? m_Data->GetSight() : 0;
}

bool GameNPC::SetSpeed(int speed)
{
    // This 16-bit copy is the speed that the appear record shows; the base class gets the full
    // value.
    m_State.Speed = WORD(speed);
    return GameObj::SetSpeed(speed);
}

std::string GameNPC::GetName()
{
    return m_Data ? m_Data->GetName() : std::string();
}

void GameNPC::Clear()
{
    m_HasViewer = 0;
    m_NPCDrop = nullptr;
    m_Data = nullptr;
    m_RefreshPoint = nullptr;
    Actor::Clear();
    m_IsNeedProcess = 0;
    m_LastProcessTick = 0;
    m_CarryPlayerList.Clear();
    m_RefreshPointAppear = 0;
    m_RefreshTimeType = 0;
    RemoveFromMap();
    m_State = State{};
    // Renewed only now, when type, health and place have all been reset, so the facts are not
    // taken from a half-emptied NPC.
    RenewSightFacts();
    // The next NPC in this object is another object to whatever still holds
    // this one by its unique ID, and to a script that kept one of its views.
    RenewUniqueID();
}

// The views of the NPC, its hate list and its skills are dropped together. One left bound would
// let a script reach the next NPC in this object through a view it took of the former one.
void GameNPC::OnUniqueIDRenewed()
{
    Actor::OnUniqueIDRenewed();
    m_View.Reset();
    m_NPCAngry.ResetViews();
    m_SkillManager.ResetViews();
}

void GameNPC::ChangePos(int x, int y)
{
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->SystemError("GameNPC::ChangePos curGameWorld == NULL");
        return;
    }
    // The map decides first. A refused move returns with m_State unchanged, so the stored place
    // stays the one the map knows, and ResetPos can tell a refusal by comparing positions.
    if (!world->GetMap()->MoveObj(this, m_State.PosX, m_State.PosY, x, y))
        return;
    m_State.PosX = WORD(x);
    m_State.PosY = WORD(y);
    RenewSightFacts();
    // Carried players follow to the same cell after the NPC itself has moved. One who is gone is
    // logged and skipped, and the others still move.
    for (int i = 0; i < m_CarryPlayerList.GetCount(); ++i)
    {
        Player* player = GetCarryByIndex(i);
        if (!player || player->IsEmpty())
        {
            GetLog()->SystemError("GameNPC::ChangePos player index = %d is empty!", i);
            continue;
        }
        player->ChangePos(x, y);
    }
}

void GameNPC::ResetPos(int x, int y, int value)
{
    ChangePos(x, y);
    // A place the map refused is not where the NPC stands: nobody is told.
    if (GetPosX() != x || GetPosY() != y)
        return;
    // The destination becomes the new place as well, so the NPC does not walk on towards a target
    // it had before the jump.
    StopMove();
    SetDestPosOnly(x, y);
    tagObjResetPos record;
    record.ObjID = DWORD(GetID());
    record.ObjType = BYTE(GetGameObjType());
    record.PosX = WORD(x);
    record.PosY = WORD(y);
    record.Value = DWORD(value);
    NotifyRecord(record);
}

int GameNPC::GetGameObjType()
{
    return gotNPC;
}

// Moving is read from the current action alone, so any change to another action ends it: after
// BaseAttack this returns false.
bool GameNPC::IsMoving()
{
    return m_State.CurAction == laNPCMove;
}

int GameNPC::NotifyAll(const char* data, int length, bool /*flag*/, int /*count*/)
{
    return NotifyViewers(data, length);
}

void GameNPC::SetGameWorld(GameWorld* world)
{
    // The hate list keeps a world of its own, so both must be changed together or it would go on
    // working with the former copy.
    m_NPCAngry.SetGameWorld(world);
    GameObj::SetGameWorld(world);
}

// ---------------------------------------------------------------------------
// Type, place, birth and death

bool GameNPC::SetNPCTypeID(int npcTypeID)
{
    // The lookup comes before any change: an unknown type is logged and leaves the former type,
    // skills and values in place.
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    INPCTable* table = data ? data->GetNPCTable() : nullptr;
    const tagZorvNPC* record = table ? table->Find(npcTypeID) : nullptr;
    if (!record)
    {
        GetLog()->ConfigError("GameNPC::SetNPCTypeID, 找不到NPCTypeID : %d", npcTypeID);
        return false;
    }
    // The record is pointed to, not copied, so it has to stay alive for as long as this NPC uses
    // the type.
    m_Data = record;
    RenewSightFacts();
    // A trap is seen by its owner only.
    if (record->GetType() == ntTrap)
        SetSightType(4);
    // The former type's skills go before the new ones are learnt. A skill ID of 0 is an empty slot
    // and is passed over, so gaps among the eight slots do no harm.
    m_SkillManager.ResetSkill();
    for (int i = 0; i < 8; ++i)
        if (const int skillID = record->GetSkillID(i))
            m_SkillManager.LVUPSkillByID(skillID, true);
    // This needs m_Data already set, since the base values are read from it.
    ResetNPCBattleState();
    return true;
}

// Overwrites the fighting values with those of the type, so changes made to them since are lost.
// Current health is not set here; Reborn fills it from the maximum. Viewers are not told.
void GameNPC::ResetNPCBattleState()
{
    if (!m_Data)
        return;
    SetMinAtk(GetBaseMinAtk());
    SetMaxAtk(GetBaseMaxAtk());
    SetDef(GetBaseDef());
    SetMAtkMin(GetBaseMAtkMin());
    SetMAtkMax(GetBaseMAtkMax());
    SetMDef(GetBaseMDef());
    ResetBaseHitAndElements();
    SetMaxHP(GetBaseMaxHP(), GetBaseMaxHPEx());
    m_State.HPRestore = WORD(GetBaseHPRestore());
    m_State.OrgSpeed = WORD(GetBaseOrgSpeed());
}

void GameNPC::ResetBaseHitAndElements()
{
    SetHit(GetBaseHit());
    SetPoisionAtk(GetBasePoisionAtk());
    SetFireAtk(GetBaseFireAtk());
    SetIceAtk(GetBaseIceAtk());
    SetThunderAtk(GetBaseThunderAtk());
    SetWindAtk(GetBaseWindAtk());
    SetPoisionDef(GetBasePoisionDef());
    SetFireDef(GetBaseFireDef());
    SetIceDef(GetBaseIceDef());
    SetThunderDef(GetBaseThunderDef());
    SetWindDef(GetBaseWindDef());
    SetAtkInterval(GetBaseAtkInterval());
    SetMiss(GetBaseMissRate());
    SetSuperHitRate(GetBaseSuperHiteRate());
}

bool GameNPC::Init(int npcTypeID, const tagZorvRefreshPoint* refreshPoint)
{
    // An unknown type stops here, before the refresh point is taken. Without a refresh point Init
    // still succeeds, but RebornImmediately will refuse the NPC, which then needs a Reborn with a
    // given place.
    if (!SetNPCTypeID(npcTypeID))
        return false;
    if (refreshPoint)
    {
        m_RefreshPointAppear = refreshPoint->GetAppear();
        m_RefreshPoint = refreshPoint;
        m_RefreshTimeType = refreshPoint->GetRefreshTimeType();
        if (refreshPoint->GetRefreshPosCount() == 0)
        {
            GetLog()->ConfigError("GameNPC::Init, 错误, NPCRefreshCount = 0");
            return false;
        }
    }
    ResetNPCBattleState();
    return true;
}

// The three arguments are not interpreted here; they travel unchanged to NotifyDie, which puts
// them into the death record.
void GameNPC::SetDead(int a, int b, int c)
{
    if (IsDebugMarkerPresent())
        GetLog()->Debug("GameNPC::SetDead UID:%d ID:%d (%d, %d) Name:%s", int(GetUniqueID()), GetID(), m_State.PosX,
                        m_State.PosY, GetName().c_str());
    RemoveFromMap();
    RunDeathSteps(a, b, c);
    // The place is overwritten last, after the map and the death steps are done with it. At the
    // next birth ChangePos hands these coordinates, 65535 and 65535, to the map as the old place.
    m_State.PosX = 0xFFFF;
    m_State.PosY = 0xFFFF;
    RenewSightFacts();
}

// The order matters at the end: the death record goes out while the viewer list is still filled,
// and Disappear then empties it. The type and the refresh point are kept, so Reborn can bring the
// same NPC back.
void GameNPC::RunDeathSteps(int a, int b, int c)
{
    m_CarryPlayerList.Clear();
    Actor::ResetBattleState();
    m_State.HP = 0;
    m_State.HPEx = 0;
    RenewSightFacts();
    // With 0 here GetCurLV falls back to the type's level, so a level given during this life does
    // not pass to the next.
    m_State.CurLV = 0;
    m_NPCAngry.Clear();
    GetPlayerHurtList()->Clear();
    ChangeAction(laNPCDie);
    NotifyDie(a, b, c);
    Disappear();
    ResetNPCBattleState();
}

void GameNPC::NotifyDie(int a, int b, int c)
{
    tagNPCDie record;
    record.ObjID = DWORD(GetID());
    record.A = DWORD(a);
    record.B = BYTE(b);
    record.C = DWORD(c);
    NotifyRecord(record);
}

void GameNPC::Disappear()
{
    // Sight is recorded on both sides. The viewers drop the NPC from theirs first, because the
    // list that names them is emptied right after.
    GetViewerList().ForEach([this](GameObj* viewer) { viewer->DeleteFromSight(this); });
    GetViewerList().Clear();
    SetVisible(false);
}

void GameNPC::Reborn(int posX, int posY, bool notifyAppear)
{
    if (!m_Data)
    {
        GetLog()->SystemError("GameNPC::Reborn m_Data == NULL");
        return;
    }
    // Action buffs and the two process kinds outlive a death.
    GetBuffState()->Clear();
    GetDeBuffState()->Clear();
    GetAura()->Clear();
    // Health is filled before any record of this birth is built, so viewers see the NPC appear
    // with full health instead of the 0 left by its death.
    m_State.HP = GetMaxHP();
    m_State.HPEx = GetMaxHPEx();
    RenewSightFacts();
    m_State.ActionTick = 0;
    if (IsDebugMarkerPresent())
        GetLog()->Debug("GameNPC::Reborn UID:%d ID:%d (%d,%d)->(%d,%d) Name:%s ", int(GetUniqueID()), GetID(),
                        m_State.PosX, m_State.PosY, posX, posY, GetName().c_str());
    ResetPos(posX, posY, 0);
    m_State.Speed = WORD(GetBaseOrgSpeed());
    m_State.CurMoveType = BYTE(GetMoveType());
    m_NPCAngry.Clear();
    // Undoes the invisibility that Disappear set, before the view is refreshed below.
    SetVisible(true);
    ChangeAction(laNPCNull);
    if (GetID() == 0)
        GetLog()->SystemError("GameNPC::Reborn GetID() == 0");
    // Values 0 and 1 take the reborn refresh, 2 and above the general one. Either runs before
    // NotifyAppear, as death emptied the viewer list to which the appear record goes.
    if (GetIsBoss() < 2)
        RefreshView_NPCReborn();
    else
        RefreshView();
    if (notifyAppear)
        NotifyAppear();
}

bool GameNPC::RebornImmediately(bool doIt, bool notifyAppear)
{
    if (!doIt)
        return false;
    if (!m_RefreshPoint)
    {
        GetLog()->SystemError(" GameNPC::RebornImmediately npcid = %d, m_RefreshPoint == NULL", GetID());
        return false;
    }
    // A refresh point without positions has nowhere to put the NPC (Init
    // refuses such a point but keeps it).
    const int count = m_RefreshPoint->GetRefreshPosCount();
    if (count <= 0)
    {
        GetLog()->SystemError("GameNPC::RebornImmediately npcid = %d, RefreshPosCount = 0", GetID());
        return false;
    }
    m_State.CurRefreshPointIndex = int(unsigned(RunTimeRand::Next()) % unsigned(count));
    // The unsigned casts keep the index within 0 .. count - 1 even for a negative random number:
    // -1 becomes 4294967295, which modulo 4 gives 3.
    const IPY_ZvRefreshPos* pos = m_RefreshPoint->GetRefreshPos(int(unsigned(RunTimeRand::Next()) % unsigned(count)));
    Reborn(pos->GetPosX(), pos->GetPosY(), notifyAppear);
    return true;
}

// Decides whether the NPC gets a turn at this tick. The need-process flag grants it at once, an
// idle NPC gets none, and the rest get one each time the manager's interval has passed. Every
// granted turn stores its tick, so the interval counts from the last turn taken.
bool GameNPC::IsNeedProcess(DWORD tick)
{
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->SystemError("GameNPC::IsNeedProcess curGameWorld == NULL");
        return false;
    }
    if (m_IsNeedProcess)
    {
        m_LastProcessTick = tick;
        return true;
    }
    // Idle means alive, with an attention count of 0 and at full health. Such an NPC also loses
    // its hate list, so old anger does not outlast the fight. A dead NPC is not idle and goes on
    // to the interval test.
    if (m_State.CurAction != laNPCDie && GetAttentionCount() == 0 && m_State.HP == GetMaxHP() &&
        m_State.HPEx == GetMaxHPEx())
    {
        if (m_NPCAngry.GetIsInUse())
            m_NPCAngry.Clear();
        return false;
    }
    // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 10 it is
    // 16. The interval must be exceeded, so with 100 a turn comes at 101, not at 100.
    if (tick - m_LastProcessTick <= DWORD(world->GetNPCManager()->GetProcessInterval()))
        return false;
    m_LastProcessTick = tick;
    return true;
}

// ---------------------------------------------------------------------------
// The NPC type's values

// A value read from a record of the game data; 0 while the NPC has none.
#define RECORD_VALUE(Record, Name)            \
    int GameNPC::Name()                       \
    {                                         \
        return Record ? Record->Name() : 0;   \
    }
// One name serves both sides: NPC_DATA_VALUE(GetLV) defines GameNPC::GetLV, which returns
// m_Data->GetLV(). A name the record lacks does not compile.
#define NPC_DATA_VALUE(Name) RECORD_VALUE(m_Data, Name)

NPC_DATA_VALUE(GetLV)
NPC_DATA_VALUE(GetCountry)
NPC_DATA_VALUE(GetBaseMinAtk)
NPC_DATA_VALUE(GetBaseMaxAtk)
NPC_DATA_VALUE(GetBaseDef)
NPC_DATA_VALUE(GetBaseMAtkMin)
NPC_DATA_VALUE(GetBaseMAtkMax)
NPC_DATA_VALUE(GetBaseMDef)
NPC_DATA_VALUE(GetBaseHit)
NPC_DATA_VALUE(GetBasePoisionAtk)
NPC_DATA_VALUE(GetBaseFireAtk)
NPC_DATA_VALUE(GetBaseIceAtk)
NPC_DATA_VALUE(GetBaseThunderAtk)
NPC_DATA_VALUE(GetBaseWindAtk)
NPC_DATA_VALUE(GetBasePoisionDef)
NPC_DATA_VALUE(GetBaseFireDef)
NPC_DATA_VALUE(GetBaseIceDef)
NPC_DATA_VALUE(GetBaseThunderDef)
NPC_DATA_VALUE(GetBaseWindDef)
NPC_DATA_VALUE(GetBaseAtkInterval)
NPC_DATA_VALUE(GetBaseMissRate)
NPC_DATA_VALUE(GetBaseSuperHiteRate)
NPC_DATA_VALUE(GetBaseMaxHP)
NPC_DATA_VALUE(GetBaseMaxHPEx)
NPC_DATA_VALUE(GetBaseHPRestore)
NPC_DATA_VALUE(GetBaseOrgSpeed)
NPC_DATA_VALUE(GetMoveType)
NPC_DATA_VALUE(GetAtkDist)
NPC_DATA_VALUE(GetAtkType)
NPC_DATA_VALUE(GetMoveArea)
NPC_DATA_VALUE(GetAttentionRefreshID)
NPC_DATA_VALUE(GetEventArea)
NPC_DATA_VALUE(GetIsBoss)
NPC_DATA_VALUE(GetExp)
NPC_DATA_VALUE(GetAIType)
NPC_DATA_VALUE(GetSP)
NPC_DATA_VALUE(GetType)
NPC_DATA_VALUE(GetFunctionType)
NPC_DATA_VALUE(GetNPCID)
NPC_DATA_VALUE(GetHurtType)

#undef NPC_DATA_VALUE

int GameNPC::GetSkill1()
{
    // These getters count from 1 and the record's slots from 0, so GetSkill1 reads slot 0 and
    // GetSkill5 slot 4.
    return m_Data ? m_Data->GetSkillID(0) : 0;
}

int GameNPC::GetSkill2()
{
    return m_Data ? m_Data->GetSkillID(1) : 0;
}

int GameNPC::GetSkill3()
{
    return m_Data ? m_Data->GetSkillID(2) : 0;
}

int GameNPC::GetSkill4()
{
    return m_Data ? m_Data->GetSkillID(3) : 0;
}

int GameNPC::GetSkill5()
{
    return m_Data ? m_Data->GetSkillID(4) : 0;
}

int GameNPC::GetGameNPCObjType()
{
    return gnotNormal;
}

// Packs the NPC's kind and function into bits. They combine: a normal NPC of the function type
// gets both FactNormalNPC and FactFunctionNPC, while a kind other than normal or pet sets no kind
// bit.
BYTE GameNPC::GetNPCSightFacts()
{
    const int kind = GetGameNPCObjType();
    BYTE facts = kind == gnotNormal ? FactNormalNPC : kind == gnotPet ? FactPetNPC : 0;
    if (GetType() == ntFunctionNPC)
        facts |= FactFunctionNPC;
    return facts;
}

int GameNPC::GetCanAttack()
{
    // The NPC's own ban outranks its type. Once CannotAttack is lifted, the type's answer counts
    // again.
    if (!m_Data || m_State.CannotAttack)
        return 0;
    return m_Data->GetCanAttack();
}

// ---------------------------------------------------------------------------
// State

void GameNPC::ChangeAction(int action)
{
    // The current action must be saved before it is replaced. Setting the same action again is not
    // ignored: it restarts the tick and makes the last action equal to the current one.
    m_State.LastAction = m_State.CurAction;
    m_State.CurAction = action;
    m_State.ActionTick = SysClock::GetTick();
}

void GameNPC::SetModelMark(int mark)
{
    m_State.ModelMark = mark;
    NotifyProperty(CDBPlayerRefresh_ModelMark, DWORD(mark), 0);
}

int GameNPC::GetCurLV()
{
    // A level of 0 means that the NPC has none of its own: with a type level of 30, 0 gives 30 and
    // 45 gives 45.
    return m_State.CurLV != 0 ? m_State.CurLV : GetLV();
}

void GameNPC::SetCurLV(int level, bool notify)
{
    m_State.CurLV = level;
    if (notify)
        NotifyProperty(CDBPlayerRefresh_LV, DWORD(level), 0);
}

// Stores both parts as given: they are not compared with the maximum, and reaching 0 does not run
// SetDead, which the caller must do itself.
void GameNPC::SetHP(int hp, int hpEx, bool notify)
{
    m_State.HP = hp;
    m_State.HPEx = hpEx;
    RenewSightFacts();
    if (notify)
        Notify_HP();
}

void GameNPC::Notify_HP()
{
    NotifyProperty(CDBPlayerRefresh_HP, DWORD(GetHP()), DWORD(GetHPEx()));
}

void GameNPC::Notify_MaxHP()
{
    NotifyProperty(CDBPlayerRefresh_MaxHP, DWORD(GetMaxHP()), DWORD(GetMaxHPEx()));
}

// ---------------------------------------------------------------------------
// Records to the viewers

void GameNPC::NotifyProperty(WORD code, DWORD value, DWORD valueEx)
{
    tagObjPropertyRefresh record;
    record.ObjID = DWORD(GetID());
    record.ObjType = BYTE(GetGameObjType());
    record.RefreshType = code;
    record.Value = value;
    record.ValueEx = valueEx;
    NotifyRecord(record);
}


void GameNPC::NotifyAppear()
{
    NotifyRecord(GetAppearRecord());
}

tagNPCAppear GameNPC::GetAppearRecord()
{
    tagNPCAppear record;
    record.ObjID = DWORD(GetID());
    record.NPCID = DWORD(GetNPCID());
    record.HP = DWORD(m_State.HP);
    record.HPEx = DWORD(m_State.HPEx);
    record.MaxHP = DWORD(GetMaxHP());
    record.MaxHPEx = DWORD(GetMaxHPEx());
    // The level in force is sent, so a level given by SetCurLV shows in place of the type's.
    record.LV = WORD(GetCurLV());
    record.PosX = m_State.PosX;
    record.PosY = m_State.PosY;
    record.Speed = m_State.Speed;
    return record;
}

// Only tells the viewers. Unlike Disappear, it leaves the viewer list and the visibility as they
// are.
void GameNPC::NotifyDisappear()
{
    tagNPCDisappear record;
    record.ObjIDs.push_back(DWORD(GetID()));
    NotifyRecord(record);
}

// Shows an attack to the viewers and switches the action; no health is changed here. The numbered
// arguments are passed on uninterpreted, with a2, a3 and a4 cut to one byte each.
void GameNPC::BaseAttack(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8)
{
    ChangeAction(laNPCAttack);
    tagNPCBaseAttack record;
    record.ObjID = DWORD(GetID());
    record.ObjType = BYTE(GetGameObjType());
    record.A1 = DWORD(a1);
    record.A2 = BYTE(a2);
    record.A3 = BYTE(a3);
    record.A4 = BYTE(a4);
    record.A5 = DWORD(a5);
    record.A6 = DWORD(a6);
    record.A7 = DWORD(a7);
    record.A8 = DWORD(a8);
    NotifyRecord(record);
}

// Unlike BaseAttack, showing a skill leaves the NPC's current action alone.
void GameNPC::View_UseSkill(int skillID)
{
    tagNPCUseSkill record;
    record.ObjID = DWORD(GetID());
    record.SkillID = WORD(skillID);
    NotifyRecord(record);
}

void GameNPC::View_UseSkillAttack(int skillID, int a2, int a3, int a4, const std::vector<tagSkillHurtObj>& hurts)
{
    // A hurt list longer than the record can hold stops the whole record; it is not cut to a part
    // of the hits.
    if (!SkillHurtCountFits("GameNPC::View_UseSkillAttack", "npc", GetID(), hurts.size(), tagUseSkillAttack::MaxCount))
        return;
    tagUseSkillAttack record;
    record.ObjID = DWORD(GetID());
    record.ObjType = BYTE(GetGameObjType());
    record.A2 = BYTE(a2);
    record.SkillID = WORD(skillID);
    record.A3 = DWORD(a3);
    record.A4 = BYTE(a4);
    record.Hurts = hurts;
    NotifyRecord(record);
}

void GameNPC::Sync_NPCShout(DWORD value)
{
    tagNPCShout record;
    record.ObjID = DWORD(GetID());
    record.Value = value;
    NotifyRecord(record);
}

// ---------------------------------------------------------------------------
// Carried players

bool GameNPC::AddCarryPlayer(Player* player)
{
    if (!player)
        return false;
    const DWORD key = DWORD(player->GetID());
    if (m_CarryPlayerList.Find(key))
        return false;
    // A reference is kept instead of the bare pointer, so a player who has gone can be noticed
    // later, as ChangePos does. False means a null player or one carried already.
    return m_CarryPlayerList.AddEx(key, new CarriedPlayer{player->GetRef()});
}

void GameNPC::PutDownPlayer(Player* player)
{
    if (!player)
        return;
    if (!m_CarryPlayerList.DeleteKey(DWORD(player->GetID())))
        GetLog()->Error("GameNPC::PutDownPlayer player id = %d not found!", player->GetID());
}

void GameNPC::PutDownAllPlayer()
{
    m_CarryPlayerList.Clear();
}

Player* GameNPC::GetCarryByIndex(int index) const
{
    const CarriedPlayer* carried = m_CarryPlayerList.GetAt(index);
    // Null means either an index outside the list or a player whose reference no longer leads
    // anywhere, so callers must test the result even below the count. The cast holds because
    // AddCarryPlayer makes the references from players.
    return carried ? static_cast<Player*>(carried->Ref.Get()) : nullptr;
}

// ---------------------------------------------------------------------------
// Viewers

Player* GameNPC::GetAttentionPlayerByIndex(int index)
{
    return GetReachedViewer(index);
}

// ---------------------------------------------------------------------------
// Refresh point

#define REFRESH_POINT_VALUE(Name) RECORD_VALUE(m_RefreshPoint, Name)

// An NPC set up without a refresh point answers 0 to all of these, so a count of 0 does not prove
// that it has an empty point.
REFRESH_POINT_VALUE(GetRefreshPosCount)
REFRESH_POINT_VALUE(GetPatrolPosCount)
REFRESH_POINT_VALUE(GetRefreshID)
REFRESH_POINT_VALUE(GetMapID)
REFRESH_POINT_VALUE(GetRefreshType)
REFRESH_POINT_VALUE(GetRefreshTotal)
REFRESH_POINT_VALUE(GetRefreshCount)
REFRESH_POINT_VALUE(GetRefreshTime)
REFRESH_POINT_VALUE(GetStartTime)
REFRESH_POINT_VALUE(GetEndTime)
REFRESH_POINT_VALUE(GetMinStopTime)
REFRESH_POINT_VALUE(GetMaxStopTime)

#undef REFRESH_POINT_VALUE
#undef RECORD_VALUE

const IPY_ZvRefreshPos* GameNPC::GetRefreshPos(int index)
{
    return m_RefreshPoint ? m_RefreshPoint->GetRefreshPos(index) : nullptr;
}

const IPY_ZvPatrolPos* GameNPC::GetPatrolPos(int index)
{
    return m_RefreshPoint ? m_RefreshPoint->GetPatrolPos(index) : nullptr;
}

// ---------------------------------------------------------------------------
// Summons

int GameNPC::AddSummonCount(int count, int npcTypeID, int angryCount)
{
    return SummonCount(count, npcTypeID, angryCount, false, "GameNPC::AddSummonCount");
}

// Differs from AddSummonCount only in dropping the earlier summons from the list first. That
// happens even for a count of 0, which then makes none and returns 0.
int GameNPC::SetSummonCount(int count, int npcTypeID, int angryCount)
{
    return SummonCount(count, npcTypeID, angryCount, true, "GameNPC::SetSummonCount");
}

int GameNPC::SummonCount(int count, int npcTypeID, int angryCount, bool clearFirst, const char* caller)
{
    // A hate count no list may hold is refused before the summons are
    // forgotten or any is made.
    if (!NPCAngry::CountAllowed(caller, angryCount))
        return 0;
    if (clearFirst)
        ClearSummon();
    if (!GetGameWorld())
    {
        GetLog()->SystemError("%s curGameWorld == NULL", caller);
        return 0;
    }
    if (count <= 0)
        return 0;
    // The first failure ends the loop, and summons made before it stay. With a count of 5 and an
    // Init that fails on the third, three remain in the list and the result is 0; 1 means that all
    // were made.
    for (int i = 0; i < count; ++i)
    {
        // The manager refuses a summon whose ID it holds already; there is
        // nothing to set up then.
        SummonNPC* taken = TakeSummon();
        if (!taken)
            return 0;
        GameNPC* summon = taken;
        AddSummon(summon);
        // The summon shares this NPC's refresh point, which may be null; Init accepts that.
        const bool ok = summon->Init(npcTypeID, m_RefreshPoint);
        // Init has just copied the refresh point's time type, which a summon must not keep, so
        // this reset has to follow it.
        summon->m_RefreshTimeType = 0;
        summon->GetNPCAngry()->Init(angryCount);
        taken->SetOwner(this);
        summon->SetSightLevel(GetSightLevel());
        // A summon that failed keeps its owner and its place in the list.
        if (!ok)
            return 0;
    }
    return 1;
}

SummonNPC* GameNPC::TakeSummon()
{
    // Null means that this NPC stands in no world or that the copy's manager refused the summon;
    // the caller treats both alike.
    GameWorld* world = GetGameWorld();
    return world ? world->GetNPCManager()->AddPlayerSummonNPC() : nullptr;
}

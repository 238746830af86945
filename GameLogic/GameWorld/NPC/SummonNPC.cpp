/*
 * Runs an NPC with an owner on a private copy of its type record. SetNPCTypeID fills the copy, the
 * getters read it and the script setters change it, some of them together with the actor's live
 * value. Death and leaving with the owner take the same way out: first LeaveOwnerAndGroup, while
 * the object ID is still valid, and at the end FreeForReuse, which wipes the object and gives it
 * back to the NPC manager. For a change of map, the remaining lifetime and the buffs are packed
 * into a record.
 */
#include "SummonNPC.h"

#include <cstring>
#include <type_traits>

#include "CBuff.h"
#include "CBuffStateManager.h"
#include "CustomNPCRefresh.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCManager.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "foundation/PlayerDefine.h"

SummonNPC::SummonNPC(GameWorld* world) : GameNPC(world)
{
    GetViewerList().Clear();
    // While this constructor runs, the object is not yet a truck or other subclass, so a virtual
    // call would end here too; the qualified name makes that plain.
    SummonNPC::Clear();
    SetSightType(0);
}

SummonNPC::~SummonNPC() = default;

// ---------------------------------------------------------------------------
// Life

void SummonNPC::ResetSummon()
{
    m_Owner = GameObjRef();
    m_BornTime = 0;
    m_LastTime = 0;
    SetPosNowhere();
}

// An ID of 0 means the object has already been given back, so a repeated call does nothing and the
// manager is not asked twice. Without a world there is no manager to ask, and the ID is only
// zeroed.
void SummonNPC::GiveBackToManager()
{
    if (GetID() == 0)
        return;
    GameWorld* world = GetGameWorld();
    if (world)
        world->GetNPCManager()->DeleteSummon(this);
    else
        SetID(0);
}

// A new unique ID means that the object now stands for another summon. Dropping the view makes the
// next request build a new one instead of handing out that of the former summon.
void SummonNPC::OnUniqueIDRenewed()
{
    GameNPC::OnUniqueIDRenewed();
    m_SummonView.Reset();
}

void SummonNPC::Clear()
{
    ResetSummon();
    GameNPC::Clear();
    ResetNPCBattleState();
    GiveBackToManager();
}

// The owner's list is searched by object ID, so leaving it must come before FreeForReuse, which
// gives the ID up. After this call the object may already be waiting for its next use, so a caller
// must not go on treating it as this summon.
void SummonNPC::SetDead(int a, int b, int c)
{
    LeaveOwnerAndGroup();
    RunDeathSteps(a, b, c);
    FreeForReuse();
}

// Does by hand the clearing of hate list, hurt list and battle state, since the death steps are
// not run here. The viewers are told before FreeForReuse, while the summon still has its ID.
void SummonNPC::LeaveWithOwner()
{
    LeaveOwnerAndGroup();
    GetNPCAngry()->Clear();
    GetPlayerHurtList()->Clear();
    ResetBattleState();
    NotifyDisappear();
    GameNPC::Disappear();
    ResetNPCBattleState();
    FreeForReuse();
}

void SummonNPC::LeaveOwnerAndGroup()
{
    // The owner's summon list: only an owner that is still the object that
    // summoned holds it.
    if (GameObj* owner = GetOwner())
    {
        // The type check makes the downcast valid: the reference holds a plain GameObj, and only
        // players and NPCs are treated as actors with a summon list.
        const int type = owner->GetGameObjType();
        if (type == gotPlayer || type == gotNPC)
            static_cast<Actor*>(owner)->DeleteSummon(GetID());
    }
    if (m_RefreshGroup)
    {
        // The group is told first and the pointer dropped after, so a reused object does not point
        // to the group of its former life.
        m_RefreshGroup->DeleteNPC(this);
        m_RefreshGroup = nullptr;
    }
    m_AttackObj = GameObjRef();
}

// The return to the manager comes last: from then on the object can be handed out again, so type,
// owner, lifetime and place must be gone by then.
void SummonNPC::FreeForReuse()
{
    GameObj::Clear();
    ForgetNPCData();
    ResetSummon();
    GiveBackToManager();
}

bool SummonNPC::SetNPCTypeID(int npcTypeID)
{
    SetSightType(0);
    // The copy takes the new record before the type's battle values are taken
    // from it, so that a reused summon never starts with its former type's.
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    INPCTable* table = data ? data->GetNPCTable() : nullptr;
    // With no game data, no table or no such type, the copy is left alone and the base method
    // still runs; its result is the answer.
    const tagZorvNPC* record = table ? table->Find(npcTypeID) : nullptr;
    if (record)
    {
        static_assert(sizeof(tagZorvNPC) == 166, "the copy is the record's 166 bytes");
        std::memcpy(&m_Record, record, sizeof m_Record);
        // The sight facts depend on the copied type, so they are renewed whenever it changes, here
        // as in SetType.
        RenewSightFacts();
    }
    return GameNPC::SetNPCTypeID(npcTypeID);
}

void SummonNPC::NotifyAppear()
{
    GameObj* owner = GetOwner();
    // A player owner that has left the map resolves to null, so its summon is then shown as an
    // ordinary NPC.
    if (!owner || owner->GetGameObjType() != gotPlayer)
    {
        GameNPC::NotifyAppear();
        return;
    }
    NotifyRecord(GetPlayerSummonAppearRecord());
}

// GetOwnerID is virtual while GetOwnerName follows the live reference, so a subclass that stores
// the ID can give an ID with an empty name. The casts cut each value to the width of its field.
tagPlayerSummonNPCAppear SummonNPC::GetPlayerSummonAppearRecord()
{
    tagPlayerSummonNPCAppear record;
    record.OwnerID = DWORD(GetOwnerID());
    record.Country = BYTE(GetCountry());
    record.ObjID = DWORD(GetID());
    record.NPCID = DWORD(GetNPCID());
    record.PosX = WORD(GetPosX());
    record.PosY = WORD(GetPosY());
    record.HP = DWORD(GetHP());
    record.HPEx = DWORD(GetHPEx());
    record.MaxHP = DWORD(GetMaxHP());
    record.MaxHPEx = DWORD(GetMaxHPEx());
    record.Speed = WORD(GetSpeed());
    record.LV = WORD(GetLV());
    record.OwnerName = GetOwnerName();
    return record;
}

// ---------------------------------------------------------------------------
// Owner

void SummonNPC::SetOwner(GameObj* owner)
{
    // Stores a checked reference, not the pointer, so GetOwner can notice that the owner has gone;
    // null clears it.
    m_Owner = owner ? owner->GetRef() : GameObjRef();
}

int SummonNPC::GetOwnerID()
{
    GameObj* owner = GetOwner();
    return owner ? owner->GetID() : 0;
}

std::string SummonNPC::GetOwnerName()
{
    GameObj* owner = GetOwner();
    return owner ? owner->GetName() : std::string();
}

// ---------------------------------------------------------------------------
// The copy's values

int SummonNPC::GetSight()
{
    return m_Record.Sight;
}

// A value of the copy; the base values under their Base names.
#define COPY_VALUE(Name, Field)      \
    int SummonNPC::Name()            \
    {                                \
        return int(m_Record.Field);  \
    }

// Each line makes one getter that converts the copy's field to int. Skill numbers start at 1 and
// the array at 0, so GetSkill1 reads Skill[0] and GetSkill5 reads Skill[4].
COPY_VALUE(GetLV, LV)
COPY_VALUE(GetCountry, Country)
COPY_VALUE(GetBaseMinAtk, BaseMinAtk)
COPY_VALUE(GetBaseMaxAtk, BaseMaxAtk)
COPY_VALUE(GetBaseDef, BaseDef)
COPY_VALUE(GetBaseMAtkMin, BaseMAtkMin)
COPY_VALUE(GetBaseMAtkMax, BaseMAtkMax)
COPY_VALUE(GetBaseMDef, BaseMDef)
COPY_VALUE(GetBaseHit, BaseHit)
COPY_VALUE(GetBasePoisionAtk, BasePoisionAtk)
COPY_VALUE(GetBaseFireAtk, BaseFireAtk)
COPY_VALUE(GetBaseIceAtk, BaseIceAtk)
COPY_VALUE(GetBaseThunderAtk, BaseThunderAtk)
COPY_VALUE(GetBaseWindAtk, BaseWindAtk)
COPY_VALUE(GetBasePoisionDef, BasePoisionDef)
COPY_VALUE(GetBaseFireDef, BaseFireDef)
COPY_VALUE(GetBaseIceDef, BaseIceDef)
COPY_VALUE(GetBaseThunderDef, BaseThunderDef)
COPY_VALUE(GetBaseWindDef, BaseWindDef)
COPY_VALUE(GetBaseAtkInterval, BaseAtkInterval)
COPY_VALUE(GetBaseMissRate, BaseMissRate)
COPY_VALUE(GetBaseSuperHiteRate, BaseSuperHiteRate)
COPY_VALUE(GetBaseMaxHP, BaseMaxHP)
COPY_VALUE(GetBaseMaxHPEx, BaseMaxHPEx)
COPY_VALUE(GetBaseHPRestore, BaseHPRestore)
COPY_VALUE(GetBaseOrgSpeed, BaseOrgSpeed)
COPY_VALUE(GetMoveType, MoveType)
COPY_VALUE(GetAtkDist, AtkDist)
COPY_VALUE(GetSkill1, Skill[0])
COPY_VALUE(GetSkill2, Skill[1])
COPY_VALUE(GetSkill3, Skill[2])
COPY_VALUE(GetSkill4, Skill[3])
COPY_VALUE(GetSkill5, Skill[4])
COPY_VALUE(GetAtkType, AtkType)
COPY_VALUE(GetMoveArea, MoveArea)
COPY_VALUE(GetAttentionRefreshID, AttentionRefreshID)
COPY_VALUE(GetEventArea, EventArea)
COPY_VALUE(GetIsBoss, IsBoss)
COPY_VALUE(GetExp, Exp)
COPY_VALUE(GetAIType, AIType)
COPY_VALUE(GetSP, SP)
COPY_VALUE(GetType, Type)
COPY_VALUE(GetFunctionType, FunctionType)

#undef COPY_VALUE

int SummonNPC::GetGameNPCObjType()
{
    return gnotSummon;
}

// A setter of the copy alone; the field keeps its width.
#define COPY_SETTER(Name, Field)                            \
    void SummonNPC::Name(int value)                         \
    {                                                       \
        m_Record.Field = std::remove_reference_t<decltype(m_Record.Field)>(value);   \
    }
// A setter of the copy that sets the live value through the actor first.
#define COPY_SETTER_LIVE(Name, Field, Live)                 \
    void SummonNPC::Name(int value)                         \
    {                                                       \
        Live(value);                                        \
        m_Record.Field = std::remove_reference_t<decltype(m_Record.Field)>(value);   \
    }

// The decltype of an array element such as Skill[0] is a reference type, so the macros strip the
// reference to get a cast by value. The cast cuts the value to the field: in an unsigned one-byte
// field, 300 is kept as 44. The live setters are given the uncut value, so the two can then
// differ.
COPY_SETTER(SetLV, LV)
COPY_SETTER(SetCountry, Country)
COPY_SETTER_LIVE(SetBaseMinAtk, BaseMinAtk, SetMinAtk)
COPY_SETTER_LIVE(SetBaseMaxAtk, BaseMaxAtk, SetMaxAtk)
COPY_SETTER_LIVE(SetBaseDef, BaseDef, SetDef)
COPY_SETTER_LIVE(SetBaseMAtkMin, BaseMAtkMin, SetMAtkMin)
COPY_SETTER_LIVE(SetBaseMAtkMax, BaseMAtkMax, SetMAtkMax)
COPY_SETTER_LIVE(SetBaseMDef, BaseMDef, SetMDef)
COPY_SETTER_LIVE(SetBaseHit, BaseHit, SetHit)
COPY_SETTER_LIVE(SetBasePoisionAtk, BasePoisionAtk, SetPoisionAtk)
COPY_SETTER_LIVE(SetBaseFireAtk, BaseFireAtk, SetFireAtk)
COPY_SETTER_LIVE(SetBaseIceAtk, BaseIceAtk, SetIceAtk)
COPY_SETTER_LIVE(SetBaseThunderAtk, BaseThunderAtk, SetThunderAtk)
COPY_SETTER_LIVE(SetBaseWindAtk, BaseWindAtk, SetWindAtk)
COPY_SETTER_LIVE(SetBasePoisionDef, BasePoisionDef, SetPoisionDef)
COPY_SETTER_LIVE(SetBaseFireDef, BaseFireDef, SetFireDef)
COPY_SETTER_LIVE(SetBaseIceDef, BaseIceDef, SetIceDef)
COPY_SETTER_LIVE(SetBaseThunderDef, BaseThunderDef, SetThunderDef)
COPY_SETTER_LIVE(SetBaseWindDef, BaseWindDef, SetWindDef)
COPY_SETTER_LIVE(SetBaseAtkInterval, BaseAtkInterval, SetAtkInterval)
COPY_SETTER_LIVE(SetBaseMissRate, BaseMissRate, SetMiss)
COPY_SETTER_LIVE(SetBaseSuperHiteRate, BaseSuperHiteRate, SetSuperHitRate)
COPY_SETTER(SetBaseHPRestore, BaseHPRestore)
COPY_SETTER(SetBaseOrgSpeed, BaseOrgSpeed)
COPY_SETTER(SetMoveType, MoveType)
COPY_SETTER(SetAtkDist, AtkDist)
COPY_SETTER(SetSkill1, Skill[0])
COPY_SETTER(SetSkill2, Skill[1])
COPY_SETTER(SetSkill3, Skill[2])
COPY_SETTER(SetSkill4, Skill[3])
COPY_SETTER(SetSkill5, Skill[4])
COPY_SETTER(SetAtkType, AtkType)
COPY_SETTER(SetSight, Sight)
COPY_SETTER(SetMoveArea, MoveArea)
COPY_SETTER(SetAttentionRefreshID, AttentionRefreshID)
COPY_SETTER(SetEventArea, EventArea)
COPY_SETTER(SetIsBoss, IsBoss)
COPY_SETTER(SetExp, Exp)
COPY_SETTER(SetAIType, AIType)
COPY_SETTER(SetSP, SP)

// The NPC type is one of the sight facts.
void SummonNPC::SetType(int value)
{
    m_Record.Type = std::remove_reference_t<decltype(m_Record.Type)>(value);
    RenewSightFacts();
}

COPY_SETTER(SetFunctionType, FunctionType)

#undef COPY_SETTER_LIVE
#undef COPY_SETTER

void SummonNPC::SetBaseMaxHP(int hp, int hpEx)
{
    // Not built from the live macro, as it takes two values and calls no actor setter.
    m_Record.BaseMaxHP = hp;
    m_Record.BaseMaxHPEx = hpEx;
}

// ---------------------------------------------------------------------------
// Change of map

std::vector<tagMGSummonBuff> SummonNPC::CollectChangeMapBuffs(Actor& actor)
{
    std::vector<tagMGSummonBuff> out;
    const int kinds = actor.GetBuffManagerCount();
    // Buff kinds are numbered from 1, so the loop includes the count itself; a kind without a list
    // is skipped.
    for (int kind = 1; kind <= kinds; ++kind)
    {
        CBuffStateManager* list = actor.GetBuffManagerByType(kind);
        if (!list)
            continue;
        for (int i = 0; i < list->GetBuffCount(); ++i)
        {
            const CBuff* buff = list->GetBuff(i);
            tagMGSummonBuff entry;
            entry.BuffType = BYTE(kind);
            // A buff without a skill is still carried over, with skill ID 0.
            entry.SkillID = WORD(buff->GetSkill() ? buff->GetSkill()->GetSkillID() : 0);
            entry.RemainTime = DWORD(buff->GetRemainTime());
            entry.Value = DWORD(buff->GetValue());
            entry.OwnerID = DWORD(buff->GetOwnerID());
            entry.OwnerType = BYTE(buff->GetOwnerType());
            out.push_back(entry);
        }
    }
    return out;
}

tagMGSummonChangeMap SummonNPC::BuildChangeMapRecord()
{
    tagMGSummonChangeMap record;
    record.ID = DWORD(GetID());
    record.NPCID = DWORD(GetNPCID());
    record.AIType = WORD(GetAIType());
    record.LV = DWORD(GetLV());
    record.HP = DWORD(GetHP());
    record.HPEx = DWORD(GetHPEx());
    // The time left is birth plus lifetime minus now: born at tick 1000000 with 60000 ms to live,
    // a summon at tick 1020000 has 40000 left.
    record.LeftTime = DWORD(m_BornTime) + DWORD(m_LastTime) - curGameWorldManager()->GetTick();
    record.Buffs = CollectChangeMapBuffs(*this);
    return record;
}

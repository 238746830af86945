#pragma once
// The scripts' handle on one summoned NPC (SummonNPC): an NPC with an owner,
// a born time and a lifetime, an attack target and its own copy of its NPC
// type's record, which the setters here change one field at a time. It
// derives from the NPC view, so every IPY_NPC and IPY_GameObj method works on
// a summon too; the truck and pet views derive from it.
//
// A summon makes this view on the first request (SummonNPC::
// GetSummonIPYObject; a truck's or a pet's is of its own kind) and deletes it
// with itself, or when its pooled object is cleared to stand for another
// summon, so that a script that kept it is refused. A view a script makes
// stays unbound until SetSummonInstance binds it.
//
// Every method but the binding names itself ("IPY_SummonNPC::<name>") and
// asserts m_SummonInstance ("m_SummonInstance"), whatever the inherited
// pointers hold.
#include "IPY_NPC.h"
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif

class IPY_GameObj;
class SummonNPC;

// The NPC type's values, read from the summon's own copy of the record
// (`s` is the bound summon): the NPC view's operations, replaced.
#define IPY_SUMMONNPC_OVERRIDES_ROWS(ROW, AS, OWN)                                                \
    ROW(int, GetSight, (), return s.GetSight())                                                   \
    /* The copy's sight (8 bits), which GetSight reads. */                                        \
    ROW(void, SetSight, (int sight), s.SetSight(sight))                                           \
    ROW(int, GetLV, (), return s.GetLV())                                                         \
    ROW(int, GetCountry, (), return s.GetCountry())                                               \
    ROW(int, GetBaseMinAtk, (), return s.GetBaseMinAtk())                                         \
    ROW(int, GetBaseMaxAtk, (), return s.GetBaseMaxAtk())                                         \
    ROW(int, GetBaseDef, (), return s.GetBaseDef())                                               \
    ROW(int, GetBaseMAtkMin, (), return s.GetBaseMAtkMin())                                       \
    ROW(int, GetBaseMAtkMax, (), return s.GetBaseMAtkMax())                                       \
    ROW(int, GetBaseMDef, (), return s.GetBaseMDef())                                             \
    ROW(int, GetBaseHit, (), return s.GetBaseHit())                                               \
    ROW(int, GetBasePoisionAtk, (), return s.GetBasePoisionAtk())                                 \
    ROW(int, GetBaseFireAtk, (), return s.GetBaseFireAtk())                                       \
    ROW(int, GetBaseIceAtk, (), return s.GetBaseIceAtk())                                         \
    ROW(int, GetBaseThunderAtk, (), return s.GetBaseThunderAtk())                                 \
    ROW(int, GetBaseWindAtk, (), return s.GetBaseWindAtk())                                       \
    ROW(int, GetBasePoisionDef, (), return s.GetBasePoisionDef())                                 \
    ROW(int, GetBaseFireDef, (), return s.GetBaseFireDef())                                       \
    ROW(int, GetBaseIceDef, (), return s.GetBaseIceDef())                                         \
    ROW(int, GetBaseThunderDef, (), return s.GetBaseThunderDef())                                 \
    ROW(int, GetBaseWindDef, (), return s.GetBaseWindDef())                                       \
    ROW(int, GetBaseAtkInterval, (), return s.GetBaseAtkInterval())                               \
    ROW(int, GetBaseMissRate, (), return s.GetBaseMissRate())                                     \
    ROW(int, GetBaseSuperHiteRate, (), return s.GetBaseSuperHiteRate())                           \
    ROW(int, GetBaseMaxHP, (), return s.GetBaseMaxHP())                                           \
    ROW(int, GetBaseHPRestore, (), return s.GetBaseHPRestore())                                   \
    ROW(int, GetBaseOrgSpeed, (), return s.GetBaseOrgSpeed())                                     \
    ROW(int, GetMoveType, (), return s.GetMoveType())                                             \
    ROW(int, GetAtkDist, (), return s.GetAtkDist())                                               \
    ROW(int, GetAtkType, (), return s.GetAtkType())                                               \
    ROW(int, GetMoveArea, (), return s.GetMoveArea())                                             \
    ROW(int, GetAttentionRefreshID, (), return s.GetAttentionRefreshID())                         \
    ROW(int, GetEventArea, (), return s.GetEventArea())                                           \
    ROW(int, GetIsBoss, (), return s.GetIsBoss())                                                 \
    ROW(int, GetExp, (), return s.GetExp())                                                       \
    ROW(int, GetAIType, (), return s.GetAIType())                                                 \
    ROW(int, GetSP, (), return s.GetSP())                                                         \
    ROW(int, GetType, (), return s.GetType())                                                     \
    ROW(int, GetFunctionType, (), return s.GetFunctionType())                                     \
    /* Out of its owner's summon list and its refresh group, the viewers */                       \
    /* told; its object is free for the next summon (trucks and pets die */                       \
    /* their own way). */                                                                         \
    ROW(void, SetDead, (int value1, int value2, int value3), s.SetDead(value1, value2, value3))

// The summon view's own operations, which the truck and pet views may replace.
#define IPY_SUMMONNPC_VIRTUALS_ROWS(ROW, AS, OWN)                                                 \
    /* None clears the owner; a view without its object fails on "curObj"; */                     \
    /* a truck also keeps the new owner's ID. */                                                  \
    OWN(void, SetOwner, (IPY_GameObj * owner))                                                    \
    ROW(int, GetBaseMaxHPEx, (), return s.GetBaseMaxHPEx())                                       \
    /* A player's summon is shown with its owner; any other as an NPC. */                         \
    ROW(void, NotifyAppear, (), s.NotifyAppear())

// Setters of the summon's own record (each cut to its field's width; those
// of battle values set the live value too), its owner, target and times.
#define IPY_SUMMONNPC_ROWS(ROW, AS, OWN)                                                                      \
    ROW(void, SetLV, (int value), s.SetLV(value))                                                             \
    ROW(void, SetCountry, (int value), s.SetCountry(value))                                                   \
    ROW(void, SetType, (int value), s.SetType(value))                                                         \
    ROW(void, SetFunctionType, (int value), s.SetFunctionType(value))                                         \
    ROW(void, SetBaseMinAtk, (int value), s.SetBaseMinAtk(value))                                             \
    ROW(void, SetBaseMaxAtk, (int value), s.SetBaseMaxAtk(value))                                             \
    ROW(void, SetBaseDef, (int value), s.SetBaseDef(value))                                                   \
    ROW(void, SetBaseMAtkMin, (int value), s.SetBaseMAtkMin(value))                                           \
    ROW(void, SetBaseMAtkMax, (int value), s.SetBaseMAtkMax(value))                                           \
    ROW(void, SetBaseMDef, (int value), s.SetBaseMDef(value))                                                 \
    ROW(void, SetBaseHit, (int value), s.SetBaseHit(value))                                                   \
    ROW(void, SetBasePoisionAtk, (int value), s.SetBasePoisionAtk(value))                                     \
    ROW(void, SetBaseFireAtk, (int value), s.SetBaseFireAtk(value))                                           \
    ROW(void, SetBaseIceAtk, (int value), s.SetBaseIceAtk(value))                                             \
    ROW(void, SetBaseThunderAtk, (int value), s.SetBaseThunderAtk(value))                                     \
    ROW(void, SetBaseWindAtk, (int value), s.SetBaseWindAtk(value))                                           \
    ROW(void, SetBasePoisionDef, (int value), s.SetBasePoisionDef(value))                                     \
    ROW(void, SetBaseFireDef, (int value), s.SetBaseFireDef(value))                                           \
    ROW(void, SetBaseIceDef, (int value), s.SetBaseIceDef(value))                                             \
    ROW(void, SetBaseThunderDef, (int value), s.SetBaseThunderDef(value))                                     \
    ROW(void, SetBaseWindDef, (int value), s.SetBaseWindDef(value))                                           \
    ROW(void, SetBaseAtkInterval, (int value), s.SetBaseAtkInterval(value))                                   \
    ROW(void, SetBaseMissRate, (int value), s.SetBaseMissRate(value))                                         \
    ROW(void, SetBaseSuperHiteRate, (int value), s.SetBaseSuperHiteRate(value))                               \
    /* Both words of the record; the live maximum HP stays. */                                                \
    ROW(void, SetBaseMaxHP, (int hp, int hpEx), s.SetBaseMaxHP(hp, hpEx))                                     \
    ROW(void, SetBaseHPRestore, (int value), s.SetBaseHPRestore(value))                                       \
    ROW(void, SetBaseOrgSpeed, (int value), s.SetBaseOrgSpeed(value))                                         \
    ROW(void, SetMoveType, (int value), s.SetMoveType(value))                                                 \
    ROW(void, SetAtkDist, (int value), s.SetAtkDist(value))                                                   \
    ROW(void, SetSkill1, (int value), s.SetSkill1(value))                                                     \
    ROW(void, SetSkill2, (int value), s.SetSkill2(value))                                                     \
    ROW(void, SetSkill3, (int value), s.SetSkill3(value))                                                     \
    ROW(void, SetSkill4, (int value), s.SetSkill4(value))                                                     \
    ROW(void, SetSkill5, (int value), s.SetSkill5(value))                                                     \
    ROW(void, SetAtkType, (int value), s.SetAtkType(value))                                                   \
    ROW(void, SetMoveArea, (int value), s.SetMoveArea(value))                                                 \
    ROW(void, SetAttentionRefreshID, (int value), s.SetAttentionRefreshID(value))                             \
    ROW(void, SetEventArea, (int value), s.SetEventArea(value))                                               \
    ROW(void, SetIsBoss, (int value), s.SetIsBoss(value))                                                     \
    ROW(void, SetExp, (int value), s.SetExp(value))                                                           \
    ROW(void, SetAIType, (int value), s.SetAIType(value))                                                     \
    ROW(void, SetSP, (int value), s.SetSP(value))                                                             \
    /* Kept ascending, each type once. */                                                                     \
    ROW(void, ForbiddenSkillTypeList_Clear, (), s.ForbiddenSkillTypeList_Clear())                             \
    ROW(void, ForbiddenSkillTypeList_Append, (int type), s.ForbiddenSkillTypeList_Append(type))               \
    ROW(void, ForbiddenSkillTypeList_Delete, (int type), s.ForbiddenSkillTypeList_Delete(type))               \
    /* -1 for a type not in the list. */                                                                      \
    ROW(int, ForbiddenSkillTypeList_IndexOf, (int type), return s.ForbiddenSkillTypeList_IndexOf(type))       \
    ROW(int, ForbiddenSkillTypeList_Count, (), return s.ForbiddenSkillTypeList_Count())                       \
    /* -1 outside the list. */                                                                                \
    ROW(int, ForbiddenSkillTypeList_At, (int index), return s.ForbiddenSkillTypeList_At(index))               \
    ROW(void, SetAbnormalState, (int value), s.SetAbnormalState(value))                                       \
    ROW(int, GetAbnormalState, (), return s.GetAbnormalState())                                               \
    ROW(void, SetBornTime, (int tick), s.SetBornTime(tick))                                                   \
    ROW(int, GetBornTime, (), return s.GetBornTime())                                                         \
    ROW(void, SetLastTime, (int time), s.SetLastTime(time))                                                   \
    ROW(int, GetLastTime, (), return s.GetLastTime())                                                         \
    /* The owner's map-object view (a player's plain IPY_GameObj); None */                                    \
    /* without one, and once it has gone. */                                                                  \
    ROW(IPY_GameObj*, GetOwner, (), return IPY_GameObj::ViewOf(s.GetOwner()))                                 \
    ROW(IPY_GameObj*, GetAttackObj, (), return IPY_GameObj::ViewOf(s.GetAttackObj()))                         \
    /* None, or a view without its object, clears the target. */                                              \
    ROW(void, SetAttackObj, (IPY_GameObj * target), s.SetAttackObj(target ? target->GetBaseInstance() : nullptr)) \
    /* The type's record replaces every value set here; an unknown type is */                                 \
    /* logged and changes nothing. */                                                                         \
    ROW(void, SetNPCTypeID, (int npcTypeID), s.SetNPCTypeID(npcTypeID))                                       \
    /* notifyAppear defaults to true. */                                                                      \
    ROW(void, Reborn, (int posX, int posY, bool notifyAppear), s.Reborn(posX, posY, notifyAppear))            \
    ROW(void, Reborn, (int posX, int posY), s.Reborn(posX, posY, true))                                       \
    /* The same NPC's plain view, another object than this one. */                                            \
    ROW(IPY_NPC*, GetNPCInterface, (), return IPY_NPC::ViewOf(s.GetNPCInterface()))

class IPY_SummonNPC : public IPY_NPC
{
public:
    IPY_SummonNPC() = default;
    ~IPY_SummonNPC() override;

    // Binds the view and its NPC and map-object parts to the summon; null
    // unbinds all three. No trace point, no assertion.
    virtual void SetSummonInstance(SummonNPC* instance);
    // The summon as an opaque handle for another view's binding (the truck
    // and pet views hand out their own object).
    SummonNPC* GetInstance() { return m_SummonInstance; }

    IPY_DECLARE_OVERRIDE(IPY_SUMMONNPC_OVERRIDES_ROWS)
    IPY_DECLARE_VIRTUAL(IPY_SUMMONNPC_VIRTUALS_ROWS)
    IPY_DECLARE(IPY_SUMMONNPC_ROWS)

    // Makes every summon's view one of its kind (summon, truck or pet), bound
    // to it. Called once when the script modules are registered.
    static void InstallMaker();
    // The summon's view (null for none), as the methods hand summons out.
    static IPY_SummonNPC* ViewOf(SummonNPC* summon);

protected:
    // Names the call, asserts m_SummonInstance and gives the summon.
    SummonNPC& BoundSummon(const char* trace);

private:
    SummonNPC* m_SummonInstance = nullptr;
};

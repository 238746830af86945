#pragma once
// The scripts' handle on one of a player's pets (RolePet): its saved record,
// copied out and in as a whole (tagIPY_RolePet), its four battle attribute
// points (tagIPY_PetBattleProp), its summon into the map, its values with a
// refresh to the owner's client, and the records it sends. It derives from
// the summon view, so every IPY_SummonNPC, IPY_NPC and IPY_GameObj method
// works on a pet too.
//
// The pet makes this view on the first request (it is the pet's summon view)
// and deletes it with itself, or when the pet's pooled object is freed for
// another NPC (the pet list's PetList_Delete and PetList_SetFree), so that a
// script that kept it is refused. A view a script makes stays unbound until
// SetInstance.
//
// Every method but the binding names itself ("IPY_RolePet::<name>") and
// asserts the view's own pet pointer, m_Instance, whatever the inherited
// pointers hold.
#include "IPY_SummonNPC.h"
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "GameLogic/GameWorld/Pets/tagIPY_RolePet.h"
#include "foundation/tagIPY_PetBattleProp.h"

class IPY_BuffStateManager;
class IPY_Pet;
class IPY_Player;
class RolePet;
struct IPY_ZorvSkill;

// The view's methods (IPY_ViewRows.h); `p` is the bound pet.
#define IPY_ROLEPET_ROWS(ROW, AS, OWN)                                                                        \
    /* The script's own copy of the saved record. */                                                          \
    ROW(tagIPY_RolePet, GetRolePet, (), return tagIPY_RolePet::FromRolePet(p.GetRolePet()))                   \
    /* The whole record, each field cut to its width, with the pet's live HP */                               \
    /* and level; the pet's object ID, place and points stay, nobody is told. */                              \
    ROW(void, SetRolePet, (tagIPY_RolePet record), p.SetRolePet(record.ToRolePet()))                          \
    ROW(tagIPY_PetBattleProp, GetBattleProp, (), return p.GetBattleProp())                                    \
    ROW(void, SetBattleProp, (tagIPY_PetBattleProp prop), p.SetBattleProp(prop))                              \
    ROW(bool, GetIsSummon, (), return p.GetIsSummon())                                                        \
    /* The pet-data record of the shared game data: no operation of the */                                    \
    /* server ever sets the reference, so the scripts always get None. */                                      \
    ROW(IPY_Pet*, GetPetData, (), return nullptr)                                                             \
    ROW(void, SetLastSummonTick, (int tick), p.SetLastSummonTick(tick))                                       \
    ROW(int, GetLastSummonTick, (), return p.GetLastSummonTick())                                             \
    ROW(bool, IsTraining, (), return p.IsTraining())                                                          \
    ROW(void, SetTraining, (bool flag), p.SetTraining(flag))                                                  \
    /* The pet's own passive buffs; the same view every time. */                                              \
    ROW(IPY_BuffStateManager*, GetPassiveBuf, (), return IPY_BuffStateManager::ViewOf(p.GetPassiveBuf()))     \
    /* The record of the skill the pet uses, among those it has learnt; None */                               \
    /* for none. A skill the pet has not learnt is none. */                                                   \
    ROW(IPY_ZorvSkill*, GetUseSkill, (), return UseSkillRecord(p))                                            \
    ROW(void, SetUseSkill, (IPY_ZorvSkill * skill),                                                           \
        p.SetUseSkill(skill ? p.GetSkillManager()->FindSkillBySkillID(skill->SkillID) : nullptr))             \
    /* Its pet index + 22, fixed at the first call for this pet. */                                           \
    ROW(int, GetRolePetPackIndex, (), return p.GetRolePetPackIndex())                                         \
    /* Out beside the owner at (posX, posY) as its pet list's fight pet; a */                                 \
    /* pet out already is logged. */                                                                          \
    ROW(void, Summon, (int posX, int posY), p.Summon(posX, posY))                                             \
    ROW(void, SetMaxHP, (int hp, int hpEx), p.SetMaxHP(hp, hpEx))                                             \
    ROW(int, GetMaxHP, (), return p.GetMaxHP())                                                               \
    ROW(int, GetMaxHPEx, (), return p.GetMaxHPEx())                                                           \
    /* Battle values: stored, nobody told. */                                                                 \
    ROW(int, GetSkillAtkRate, (), return p.GetSkillAtkRate())                                                 \
    ROW(int, GetLuckyHitRate, (), return p.GetLuckyHitRate())                                                 \
    ROW(int, GetLuckyHitVal, (), return p.GetLuckyHitVal())                                                   \
    ROW(int, GetGreatHitRate, (), return p.GetGreatHitRate())                                                 \
    ROW(int, GetGreatHitVal, (), return p.GetGreatHitVal())                                                   \
    ROW(int, GetKillBackHP, (), return p.GetKillBackHP())                                                     \
    ROW(int, GetKillBackMP, (), return p.GetKillBackMP())                                                     \
    ROW(int, GetDamageReduceRate, (), return p.GetDamageReduceRate())                                         \
    ROW(int, GetDamageBackRate, (), return p.GetDamageBackRate())                                             \
    ROW(int, GetGoldFoundRate, (), return p.GetGoldFoundRate())                                               \
    ROW(int, GetIgnoreDefRate, (), return p.GetIgnoreDefRate())                                               \
    ROW(int, GetBattleValEx1, (), return p.GetBattleValEx1())                                                 \
    ROW(int, GetBattleValEx2, (), return p.GetBattleValEx2())                                                 \
    ROW(int, GetBattleValEx3, (), return p.GetBattleValEx3())                                                 \
    ROW(int, GetBattleValEx4, (), return p.GetBattleValEx4())                                                 \
    ROW(int, GetBattleValEx5, (), return p.GetBattleValEx5())                                                 \
    ROW(void, SetSkillAtkRate, (int value), p.SetSkillAtkRate(value))                                         \
    ROW(void, SetLuckyHitRate, (int value), p.SetLuckyHitRate(value))                                         \
    ROW(void, SetLuckyHitVal, (int value), p.SetLuckyHitVal(value))                                           \
    ROW(void, SetGreatHitRate, (int value), p.SetGreatHitRate(value))                                         \
    ROW(void, SetGreatHitVal, (int value), p.SetGreatHitVal(value))                                           \
    ROW(void, SetKillBackHP, (int value), p.SetKillBackHP(value))                                             \
    ROW(void, SetKillBackMP, (int value), p.SetKillBackMP(value))                                             \
    ROW(void, SetDamageReduceRate, (int value), p.SetDamageReduceRate(value))                                 \
    ROW(void, SetDamageBackRate, (int value), p.SetDamageBackRate(value))                                     \
    ROW(void, SetGoldFoundRate, (int value), p.SetGoldFoundRate(value))                                       \
    ROW(void, SetIgnoreDefRate, (int value), p.SetIgnoreDefRate(value))                                       \
    ROW(void, SetBattleValEx1, (int value), p.SetBattleValEx1(value))                                         \
    ROW(void, SetBattleValEx2, (int value), p.SetBattleValEx2(value))                                         \
    ROW(void, SetBattleValEx3, (int value), p.SetBattleValEx3(value))                                         \
    ROW(void, SetBattleValEx4, (int value), p.SetBattleValEx4(value))                                         \
    ROW(void, SetBattleValEx5, (int value), p.SetBattleValEx5(value))                                         \
    /* Values with a refresh: notify defaults to true and tells the owner's */                                \
    /* client the stored value. */                                                                            \
    ROW(int, GetGrade, (), return p.GetGrade())                                                               \
    ROW(void, SetGrade, (int value, bool notify), p.SetGrade(value, notify))                                  \
    ROW(void, SetGrade, (int value), p.SetGrade(value, true))                                                 \
    ROW(int, GetLeftPoints, (), return p.GetLeftPoints())                                                     \
    ROW(void, SetLeftPoints, (int value, bool notify), p.SetLeftPoints(value, notify))                        \
    ROW(void, SetLeftPoints, (int value), p.SetLeftPoints(value, true))                                       \
    ROW(int, GetQualityLV, (), return p.GetQualityLV())                                                       \
    ROW(void, SetQualityLV, (int value, bool notify), p.SetQualityLV(value, notify))                          \
    ROW(void, SetQualityLV, (int value), p.SetQualityLV(value, true))                                         \
    ROW(int, GetAIMode, (), return p.GetAIMode())                                                             \
    ROW(void, SetAIMode, (int value, bool notify), p.SetAIMode(value, notify))                                \
    ROW(void, SetAIMode, (int value), p.SetAIMode(value, true))                                               \
    ROW(int, GetBattlePower, (), return p.GetBattlePower())                                                   \
    ROW(void, SetBattlePower, (int value, bool notify), p.SetBattlePower(value, notify))                      \
    ROW(void, SetBattlePower, (int value), p.SetBattlePower(value, true))                                     \
    ROW(int, GetIncreateSkillCnt, (), return p.GetIncreateSkillCnt())                                         \
    ROW(void, SetIncreateSkillCnt, (int value, bool notify), p.SetIncreateSkillCnt(value, notify))            \
    ROW(void, SetIncreateSkillCnt, (int value), p.SetIncreateSkillCnt(value, true))                           \
    ROW(int, GetIsBattle, (), return p.GetIsBattle())                                                         \
    ROW(void, SetIsBattle, (int value), p.SetIsBattle(value))                                                 \
    ROW(int, GetTrainType, (), return p.GetTrainType())                                                       \
    ROW(void, SetTrainType, (int value), p.SetTrainType(value))                                               \
    /* Records to the owner's client (and with broadcast to the players that */                               \
    /* see the owner); an owner that is no player is told nothing. */                                         \
    ROW(void, Sync_PetInfo, (), p.Sync_PetInfo())                                                             \
    ROW(void, Sync_SkillList, (), p.Sync_SkillList())                                                         \
    /* includeOwner defaults to true; the code keeps 8 bits. */                                               \
    ROW(void, Sync_RefreshProp, (int code, int value, bool broadcast, bool includeOwner),                     \
        p.Sync_RefreshProp(code, value, broadcast, includeOwner))                                             \
    ROW(void, Sync_RefreshProp, (int code, int value, bool broadcast),                                        \
        p.Sync_RefreshProp(code, value, broadcast, true))                                                     \
    ROW(void, Sync_PetAppear, (), p.Sync_PetAppear())                                                         \
    /* None is the empty name. */                                                                             \
    ROW(void, Sync_PetRenameResult, (char* name), p.Sync_PetRenameResult(ipy::Text(name)))                   \
    ROW(void, Sync_PetTrainingStart, (int value), p.Sync_PetTrainingStart(value))                             \
    ROW(void, Sync_PetTrainingEnd, (), p.Sync_PetTrainingEnd())                                               \
    /* The client shows a pet's detail from what it was sent already: */                                      \
    /* nothing is sent and nothing changes, whoever the viewer is. */                                         \
    ROW(void, View_PetDetail, (IPY_Player * viewer), (void)viewer)

// The summon view's operation a pet replaces: it goes back out of the map,
// kept in its pet list, its viewers told it is gone.
#define IPY_ROLEPET_OVERRIDES_ROWS(ROW, AS, OWN) \
    ROW(void, SetDead, (int value1, int value2, int value3), p.SetDead(value1, value2, value3))

class IPY_RolePet : public IPY_SummonNPC
{
public:
    IPY_RolePet() = default;
    ~IPY_RolePet() override;

    // Binds the view and its summon, NPC and map-object parts to the pet;
    // null unbinds all four. No trace point, no assertion.
    void SetInstance(RolePet* instance);
    RolePet* GetInstance() { return m_Instance; }

    IPY_DECLARE_OVERRIDE(IPY_ROLEPET_OVERRIDES_ROWS)
    IPY_DECLARE(IPY_ROLEPET_ROWS)

    // The pet's view (null for none), as the methods hand pets out.
    static IPY_RolePet* ViewOf(RolePet* pet);

protected:
    // Names the call, asserts m_Instance and gives the pet.
    RolePet& BoundPet(const char* trace);

private:
    RolePet* m_Instance = nullptr;
};

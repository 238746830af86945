#pragma once
// The fighting world object: the common base of the player and of every NPC
// (and through it of summons, trucks and pets). Besides its GameObj part it
// holds the battle attributes, the creatures it has summoned, the skill types
// it may not use, the NPCs that hate it, its hurt list, and a broadcast of HP
// changes.
//
// The server computes no attribute: the scripts work out every total and store
// it through the setters; the server keeps the value, hands it back through
// the getters and, for a player, shows it to the client (the player's
// overrides of the virtual setters). An NPC's starting values are copied from
// its NPC type data through the same virtual setters, so an override in a
// subclass takes part.
//
// HP values are word pairs (HPWord.h): MaxHP and MaxHPEx are stored each on
// its own.
//
// Every actor keeps its buffs in six lists, one per buff kind (boons, harms,
// auras, action buffs and the two process kinds); the player has four more.
#include <string>

#include "CBuffStateManager.h"
#include "GameObj.h"
#include "PlayerHurtList.h"
#include "ForbiddenTypeList.h"
#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"
#include "foundation/PlayerDefine.h"

class GameNPC;

class Actor : public GameObj
{
public:
    Actor();
    ~Actor() override;

    // Forgets the hurt list, the summons, the angry NPCs, every battle
    // attribute and the abnormal state. It leaves the GameObj part alone: the
    // subclass's Clear resets that (and takes the object off the map).
    void Clear() override;

    // The buff list of that kind (TBuffType): bfBuff, bfDeBuff, bfAura,
    // bfActionBuff, bfProcessBuff, bfProcessDeBuff; null for any other kind.
    virtual CBuffStateManager* GetBuffManagerByType(int type);

    // ---- Battle attributes the subclasses may refresh to clients ----
    virtual void SetDef(int value) { m_Def = value; }
    virtual void SetMinAtk(int value) { m_MinAtk = value; }
    virtual void SetMaxAtk(int value) { m_MaxAtk = value; }
    virtual void SetMAtkMin(int value) { m_MAtkMin = value; }
    virtual void SetMAtkMax(int value) { m_MAtkMax = value; }
    virtual void SetMDef(int value) { m_MDef = value; }
    virtual void SetHit(int value) { m_Hit = value; }
    virtual void SetPoisionAtk(int value) { m_PoisionAtk = value; }
    virtual void SetFireAtk(int value) { m_FireAtk = value; }
    virtual void SetIceAtk(int value) { m_IceAtk = value; }
    virtual void SetThunderAtk(int value) { m_ThunderAtk = value; }
    virtual void SetWindAtk(int value) { m_WindAtk = value; }
    virtual void SetPoisionDef(int value) { m_PoisionDef = value; }
    virtual void SetFireDef(int value) { m_FireDef = value; }
    virtual void SetIceDef(int value) { m_IceDef = value; }
    virtual void SetThunderDef(int value) { m_ThunderDef = value; }
    virtual void SetWindDef(int value) { m_WindDef = value; }
    virtual void SetMiss(int value) { m_Miss = value; }
    virtual void SetSuperHit(int value) { m_SuperHit = value; }
    virtual void SetAbsorbHP(int value) { m_AbsorbHP = value; }
    virtual void SetAbsorbHPPercent(int value) { m_AbsorbHPPercent = value; }
    virtual void SetAbsorbMP(int value) { m_AbsorbMP = value; }
    virtual void SetAbsorbMPPercent(int value) { m_AbsorbMPPercent = value; }
    virtual void SetRebound(int value) { m_Rebound = value; }
    virtual void SetReboundPercent(int value) { m_ReboundPercent = value; }
    virtual void SetAbsorbMask(int value) { m_AbsorbMask = value; }
    virtual void SetHurtHPAbsorb(int value) { m_HurtHPAbsorb = value; }
    virtual void SetIgnoreDef(int value) { m_IgnoreDef = value; }
    virtual void SetDefanceAbsorb(int value) { m_DefanceAbsorb = value; }
    virtual void SetAtkAbsorb(int value) { m_AtkAbsorb = value; }
    virtual void SetAtkInterval(int value) { m_AtkInterval = value; }
    virtual void SetMaxHP(int hp, int hpEx)
    {
        m_MaxHP = hp;
        m_MaxHPEx = hpEx;
    }
    virtual void SetMaxMP(int value) { m_MaxMP = value; }
    virtual void SetSuperHitRate(int value) { m_SuperHitRate = value; }
    virtual void SetDamReduce(int value) { m_DamReduce = value; }
    virtual void SetMDamReduce(int value) { m_MDamReduce = value; }
    // How many buff kinds, counted from 1, an appearing actor shows.
    virtual int GetBuffManagerCount() { return 3; }
    virtual void SetHPRestorePer(int value) { m_HPRestorePer = value; }
    virtual void SetReboundReducePercent(int value) { m_ReboundReducePercent = value; }

    // ---- Battle attributes nobody refreshes ----
    void SetSlashRate(int value) { m_SlashRate = value; }
    void SetSlashValue(int value) { m_SlashValue = value; }
    void SetSlashPer(int value) { m_SlashPer = value; }
    void SetMPRestorePer(int value) { m_MPRestorePer = value; }
    void SetAbnormalState(int value) { m_AbnormalState = value; }
    void SetSkillAtkRate(int value) { m_SkillAtkRate = value; }
    void SetLuckyHitRate(int value) { m_LuckyHitRate = value; }
    void SetLuckyHitVal(int value) { m_LuckyHitVal = value; }
    void SetGreatHitRate(int value) { m_GreatHitRate = value; }
    void SetGreatHitVal(int value) { m_GreatHitVal = value; }
    void SetKillBackHP(int value) { m_KillBackHP = value; }
    void SetKillBackMP(int value) { m_KillBackMP = value; }
    void SetDamageReduceRate(int value) { m_DamageReduceRate = value; }
    void SetDamageBackRate(int value) { m_DamageBackRate = value; }
    void SetGoldFoundRate(int value) { m_GoldFoundRate = value; }
    void SetIgnoreDefRate(int value) { m_IgnoreDefRate = value; }
    void SetBattleValEx1(int value) { m_BattleValEx1 = value; }
    void SetBattleValEx2(int value) { m_BattleValEx2 = value; }
    void SetBattleValEx3(int value) { m_BattleValEx3 = value; }
    void SetBattleValEx4(int value) { m_BattleValEx4 = value; }
    void SetBattleValEx5(int value) { m_BattleValEx5 = value; }

    // ---- Getters ----
    int GetMaxHP() const { return m_MaxHP; }
    int GetMaxHPEx() const { return m_MaxHPEx; }
    int GetMaxMP() const { return m_MaxMP; }
    int GetDef() const { return m_Def; }
    int GetMinAtk() const { return m_MinAtk; }
    int GetMaxAtk() const { return m_MaxAtk; }
    int GetMDef() const { return m_MDef; }
    int GetMAtkMin() const { return m_MAtkMin; }
    int GetMAtkMax() const { return m_MAtkMax; }
    int GetHit() const { return m_Hit; }
    int GetMiss() const { return m_Miss; }
    int GetSuperHit() const { return m_SuperHit; }
    int GetSuperHitRate() const { return m_SuperHitRate; }
    int GetAbsorbHP() const { return m_AbsorbHP; }
    int GetAbsorbHPPercent() const { return m_AbsorbHPPercent; }
    int GetAbsorbMP() const { return m_AbsorbMP; }
    int GetAbsorbMPPercent() const { return m_AbsorbMPPercent; }
    int GetRebound() const { return m_Rebound; }
    int GetReboundPercent() const { return m_ReboundPercent; }
    int GetAbsorbMask() const { return m_AbsorbMask; }
    int GetHurtHPAbsorb() const { return m_HurtHPAbsorb; }
    int GetIgnoreDef() const { return m_IgnoreDef; }
    int GetDefanceAbsorb() const { return m_DefanceAbsorb; }
    int GetAtkAbsorb() const { return m_AtkAbsorb; }
    int GetAtkInterval() const { return m_AtkInterval; }
    int GetDamReduce() const { return m_DamReduce; }
    int GetMDamReduce() const { return m_MDamReduce; }
    int GetSlashRate() const { return m_SlashRate; }
    int GetSlashValue() const { return m_SlashValue; }
    int GetSlashPer() const { return m_SlashPer; }
    int GetHPRestorePer() const { return m_HPRestorePer; }
    int GetMPRestorePer() const { return m_MPRestorePer; }
    int GetReboundReducePercent() const { return m_ReboundReducePercent; }
    int GetPoisionAtk() const { return m_PoisionAtk; }
    int GetFireAtk() const { return m_FireAtk; }
    int GetIceAtk() const { return m_IceAtk; }
    int GetThunderAtk() const { return m_ThunderAtk; }
    int GetWindAtk() const { return m_WindAtk; }
    int GetPoisionDef() const { return m_PoisionDef; }
    int GetFireDef() const { return m_FireDef; }
    int GetIceDef() const { return m_IceDef; }
    int GetThunderDef() const { return m_ThunderDef; }
    int GetWindDef() const { return m_WindDef; }
    int GetAbnormalState() const { return m_AbnormalState; }
    int GetSkillAtkRate() const { return m_SkillAtkRate; }
    int GetLuckyHitRate() const { return m_LuckyHitRate; }
    int GetLuckyHitVal() const { return m_LuckyHitVal; }
    int GetGreatHitRate() const { return m_GreatHitRate; }
    int GetGreatHitVal() const { return m_GreatHitVal; }
    int GetKillBackHP() const { return m_KillBackHP; }
    int GetKillBackMP() const { return m_KillBackMP; }
    int GetDamageReduceRate() const { return m_DamageReduceRate; }
    int GetDamageBackRate() const { return m_DamageBackRate; }
    int GetGoldFoundRate() const { return m_GoldFoundRate; }
    int GetIgnoreDefRate() const { return m_IgnoreDefRate; }
    int GetBattleValEx1() const { return m_BattleValEx1; }
    int GetBattleValEx2() const { return m_BattleValEx2; }
    int GetBattleValEx3() const { return m_BattleValEx3; }
    int GetBattleValEx4() const { return m_BattleValEx4; }
    int GetBattleValEx5() const { return m_BattleValEx5; }

    // ---- Summons: the creatures this actor has summoned, by object ID ----
    // (The NPC manager of the copy owns them.)
    // False when a summon of that ID is listed already.
    bool AddSummon(GameNPC* summon);
    // Logs the failure when no summon of that ID is listed.
    void DeleteSummon(int summonID);
    // Forgets every summon; the summons themselves are untouched.
    void ClearSummon();
    int GetSummonCount() const { return m_SummonList.GetCount(); }
    // Null outside 0 .. count-1.
    GameNPC* GetSummonNPCAt(int index) const { return m_SummonList.GetAt(index); }
    GameNPC* FindSummonByID(int id);

    // ---- Skill types this actor may not use, in key order ----
    void ForbiddenSkillTypeList_Append(int type) { m_ForbiddenSkillTypeList.Append(type); }
    void ForbiddenSkillTypeList_Delete(int type) { m_ForbiddenSkillTypeList.Delete(type); }
    // The type's position, or -1.
    int ForbiddenSkillTypeList_IndexOf(int type) { return m_ForbiddenSkillTypeList.IndexOf(type); }
    int ForbiddenSkillTypeList_Count() const { return m_ForbiddenSkillTypeList.Count(); }
    // The type at a position; -1 outside 0 .. count-1.
    int ForbiddenSkillTypeList_At(int index) const { return m_ForbiddenSkillTypeList.At(index); }
    void ForbiddenSkillTypeList_Clear() { m_ForbiddenSkillTypeList.Clear(); }

    // ---- NPCs whose hate list holds this actor, by object ID ----
    // False when the NPC is listed already.
    bool AddAngryNPC(GameNPC* npc);
    void DeleteAngryNPC(GameNPC* npc);
    int GetAngryNPCCount() const { return m_AngryNPCList.GetCount(); }
    // Null outside 0 .. count-1.
    GameNPC* GetAngryNPCByIndex(int index) const { return m_AngryNPCList.GetAt(index); }

    PlayerHurtList* GetPlayerHurtList() { return &m_PlayerHurtList; }

    // ---- Buff lists ----
    CBuffStateManager* GetBuffState() { return &m_BuffState; }
    CBuffStateManager* GetDeBuffState() { return &m_DeBuffState; }
    CBuffStateManager* GetAura() { return &m_Aura; }
    CBuffStateManager* GetActionBuffManager() { return &m_ActionBuffManager; }
    CBuffStateManager* GetProcessBuffState() { return &m_ProcessBuffState; }
    CBuffStateManager* GetProcessDeBuffState() { return &m_ProcessDeBuffState; }
    // The tagNPCDetail record of the buffs shown with this actor: kinds 1 to
    // GetBuffManagerCount in order, each list in its order. Without all, only
    // buffs whose skill the client shows (a nonzero client effect type).
    std::string GetNPCDetailData(bool all);

    // Zeroes every battle attribute but AbsorbMask and AbnormalState, storing
    // directly: nobody is told.
    void ClearBattleEffect();
    // Zeroes AbsorbMask, forgets the angry NPCs (they are not told) and clears
    // the battle effects.
    void ResetBattleState();

    // Shows an HP change to every player that sees this actor (and a player to
    // itself): the record carries the actor's ID and type and the scripts'
    // eight values as they come.
    void ChangeHPView(int a, int b, int c, int d, DWORD e, BYTE f, DWORD g, DWORD h);

protected:
    // The views of the buff lists and of the hurt list stood for the former
    // object: they go.
    void OnUniqueIDRenewed() override;

private:
    AIndexList<GameNPC> m_SummonList{false};
    // 1 after construction and ClearSummon, 0 after AddSummon; only the
    // failure line of DeleteSummon reads it.
    BYTE m_HaveClearSummon = 1;
    ForbiddenTypeList m_ForbiddenSkillTypeList;
    CBuffStateManager m_BuffState{this, bfBuff};
    CBuffStateManager m_ProcessBuffState{this, bfProcessBuff};
    CBuffStateManager m_DeBuffState{this, bfDeBuff};
    CBuffStateManager m_ProcessDeBuffState{this, bfProcessDeBuff};
    CBuffStateManager m_Aura{this, bfAura};
    CBuffStateManager m_ActionBuffManager{this, bfActionBuff};
    AIndexList<GameNPC> m_AngryNPCList{false};
    PlayerHurtList m_PlayerHurtList;

    int m_MaxHP = 0;
    int m_MaxHPEx = 0;
    int m_MaxMP = 0;
    int m_Def = 0;
    int m_MinAtk = 0;
    int m_MaxAtk = 0;
    int m_MDef = 0;
    int m_MAtkMin = 0;
    int m_MAtkMax = 0;
    int m_Hit = 0;
    int m_Miss = 0;
    int m_SuperHit = 0;
    int m_SuperHitRate = 0;
    int m_AbsorbHP = 0;
    int m_AbsorbHPPercent = 0;
    int m_AbsorbMP = 0;
    int m_AbsorbMPPercent = 0;
    int m_Rebound = 0;
    int m_ReboundPercent = 0;
    int m_AbsorbMask = 0;
    int m_HurtHPAbsorb = 0;
    int m_IgnoreDef = 0;
    int m_DefanceAbsorb = 0;
    int m_AtkAbsorb = 0;
    int m_AtkInterval = 0;
    int m_DamReduce = 0;
    int m_MDamReduce = 0;
    int m_SlashRate = 0;
    int m_SlashValue = 0;
    int m_SlashPer = 0;
    int m_HPRestorePer = 0;
    int m_MPRestorePer = 0;
    int m_ReboundReducePercent = 0;
    int m_PoisionAtk = 0;
    int m_FireAtk = 0;
    int m_IceAtk = 0;
    int m_ThunderAtk = 0;
    int m_WindAtk = 0;
    int m_PoisionDef = 0;
    int m_FireDef = 0;
    int m_IceDef = 0;
    int m_ThunderDef = 0;
    int m_WindDef = 0;
    int m_AbnormalState = 0;

protected:
    // The player's and the pet's own setters store these; the actor has none.
    int m_SkillAtkRate = 0;
    int m_LuckyHitRate = 0;
    int m_LuckyHitVal = 0;
    int m_GreatHitRate = 0;
    int m_GreatHitVal = 0;
    int m_KillBackHP = 0;
    int m_KillBackMP = 0;
    int m_DamageReduceRate = 0;
    int m_DamageBackRate = 0;
    int m_GoldFoundRate = 0;
    int m_IgnoreDefRate = 0;
    int m_BattleValEx1 = 0;
    int m_BattleValEx2 = 0;
    int m_BattleValEx3 = 0;
    int m_BattleValEx4 = 0;
    int m_BattleValEx5 = 0;
};

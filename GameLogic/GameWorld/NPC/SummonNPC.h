#pragma once
// An NPC that belongs to an owner: a creature a player or an NPC summoned, an
// NPC of a script-driven refresh group and, through its subclasses, an escort
// truck and a pet. It keeps its own copy of its NPC type record, so that the
// scripts can change one summon's base values without touching the shared
// game data; every type value it answers is read from that copy.
//
// Its owner and its attack target are held as checked references: an owner
// that left the map or whose object was reused answers null, never freed or
// foreign memory. A summon that dies leaves its owner's summon list and its
// refresh group and goes back to the copy's NPC manager at once for reuse.
//
// The copy's NPC manager makes and pools summons (AddPlayerSummonNPC); the
// caller gives a new one its type, owner and place.
#include <string>
#include <vector>

#include "GameNPC.h"
#include "GameObjRef.h"
#include "tagMGSummonChangeMap.h"
#include "tagPlayerSummonNPCAppear.h"
#include "foundation/GameDataRecords.h"

class CustomNPCRefresh;

class SummonNPC : public GameNPC
{
public:
    explicit SummonNPC(GameWorld* world);
    ~SummonNPC() override;

    // ---- GameNPC operations ----
    // The copy's sight.
    int GetSight() override;
    // Empties the summon for reuse: no owner, no lifetime, nowhere; its ID
    // goes back to the NPC manager.
    void Clear() override;
    // Dies and is free for reuse at once: out of its owner's summon list and
    // its refresh group, the viewers told of the death, off the map, without
    // type, owner or ID.
    void SetDead(int a, int b, int c) override;
    // Leaves the map with its owner, who changes map or logs out: out of the
    // owner's summon list and its refresh group, the viewers told that it
    // disappeared (no death), off the map, free for reuse as SetDead leaves it.
    void LeaveWithOwner();
    // Binds the summon to the type and copies the type's record; false
    // (logged) for an unknown type, the copy then keeping its old bytes.
    bool SetNPCTypeID(int npcTypeID) override;
    // A player's summon is shown with its owner's name; any other as an
    // ordinary NPC.
    void NotifyAppear() override;
    int GetLV() override;
    int GetCountry() override;
    int GetBaseMinAtk() override;
    int GetBaseMaxAtk() override;
    int GetBaseDef() override;
    int GetBaseMAtkMin() override;
    int GetBaseMAtkMax() override;
    int GetBaseMDef() override;
    int GetBaseHit() override;
    int GetBasePoisionAtk() override;
    int GetBaseFireAtk() override;
    int GetBaseIceAtk() override;
    int GetBaseThunderAtk() override;
    int GetBaseWindAtk() override;
    int GetBasePoisionDef() override;
    int GetBaseFireDef() override;
    int GetBaseIceDef() override;
    int GetBaseThunderDef() override;
    int GetBaseWindDef() override;
    int GetBaseAtkInterval() override;
    int GetBaseMissRate() override;
    int GetBaseSuperHiteRate() override;
    int GetBaseMaxHP() override;
    int GetBaseMaxHPEx() override;
    int GetBaseHPRestore() override;
    int GetBaseOrgSpeed() override;
    int GetMoveType() override;
    int GetAtkDist() override;
    int GetSkill1() override;
    int GetSkill2() override;
    int GetSkill3() override;
    int GetSkill4() override;
    int GetSkill5() override;
    int GetAtkType() override;
    int GetMoveArea() override;
    int GetAttentionRefreshID() override;
    int GetEventArea() override;
    int GetIsBoss() override;
    int GetExp() override;
    int GetAIType() override;
    int GetSP() override;
    int GetType() override;
    int GetFunctionType() override;
    int GetGameNPCObjType() override;

    // ---- Owner ----
    virtual void SetOwner(GameObj* owner);
    // The owner's object ID; 0 without an owner.
    virtual int GetOwnerID();
    // Null without an owner, and once the owner has left or its object was
    // reused.
    GameObj* GetOwner() const { return m_Owner.Get(); }
    // The owner's name; empty without an owner.
    std::string GetOwnerName();
    // The record that shows a player's summon with its owner.
    tagPlayerSummonNPCAppear GetPlayerSummonAppearRecord();

    // ---- Lifetime and target, kept for the scripts ----
    int GetBornTime() const { return m_BornTime; }
    void SetBornTime(int tick) { m_BornTime = tick; }
    int GetLastTime() const { return m_LastTime; }
    void SetLastTime(int ms) { m_LastTime = ms; }
    // Null once the target has gone.
    GameObj* GetAttackObj() const { return m_AttackObj.Get(); }
    void SetAttackObj(GameObj* obj) { m_AttackObj = obj ? obj->GetRef() : GameObjRef(); }

    // The refresh group that made the summon; null for other summons.
    void SetRefreshGroup(CustomNPCRefresh* group) { m_RefreshGroup = group; }
    CustomNPCRefresh* GetRefreshGroup() const { return m_RefreshGroup; }
    GameNPC* GetNPCInterface() { return this; }

    // ---- The scripts' setters of the copy ----
    // Those of battle values set the live value too.
    void SetLV(int value);
    void SetCountry(int value);
    void SetBaseMinAtk(int value);
    void SetBaseMaxAtk(int value);
    void SetBaseDef(int value);
    void SetBaseMAtkMin(int value);
    void SetBaseMAtkMax(int value);
    void SetBaseMDef(int value);
    void SetBaseHit(int value);
    void SetBasePoisionAtk(int value);
    void SetBaseFireAtk(int value);
    void SetBaseIceAtk(int value);
    void SetBaseThunderAtk(int value);
    void SetBaseWindAtk(int value);
    void SetBasePoisionDef(int value);
    void SetBaseFireDef(int value);
    void SetBaseIceDef(int value);
    void SetBaseThunderDef(int value);
    void SetBaseWindDef(int value);
    void SetBaseAtkInterval(int value);
    void SetBaseMissRate(int value);
    void SetBaseSuperHiteRate(int value);
    // Both words of the copy; the live maximum stays.
    void SetBaseMaxHP(int hp, int hpEx);
    void SetBaseHPRestore(int value);
    void SetBaseOrgSpeed(int value);
    void SetMoveType(int value);
    void SetAtkDist(int value);
    void SetSkill1(int value);
    void SetSkill2(int value);
    void SetSkill3(int value);
    void SetSkill4(int value);
    void SetSkill5(int value);
    void SetAtkType(int value);
    // The copy's sight (not the blindness of the world object).
    void SetSight(int value);
    void SetMoveArea(int value);
    void SetAttentionRefreshID(int value);
    void SetEventArea(int value);
    void SetIsBoss(int value);
    void SetExp(int value);
    void SetAIType(int value);
    void SetSP(int value);
    void SetType(int value);
    void SetFunctionType(int value);

    // The record that carries the summon to its owner's next map: what is
    // left of its lifetime and its buffs.
    tagMGSummonChangeMap BuildChangeMapRecord();
    // The buffs of every buff kind from 1 to the actor's count, kinds in
    // order and each list in its order, as a summon or pet carries them to
    // another map.
    static std::vector<tagMGSummonBuff> CollectChangeMapBuffs(Actor& actor);

    const tagZorvNPC& GetNPCRecord() const { return m_Record; }

    // The summon's own script view (a truck's or a pet's is of its own
    // kind), made on the first request; it goes with the object, and when
    // the object is cleared to stand for another summon. The plain NPC view
    // (GetIPYObject) is another object.
    ScriptView* GetSummonIPYObject() { return m_SummonView.Get(*this); }

protected:
    void OnUniqueIDRenewed() override;
    // No owner, no lifetime, nowhere.
    void ResetSummon();
    // Gives the object ID back to the copy's NPC manager (the ID becomes 0).
    void GiveBackToManager();

private:
    // Out of the owner's summon list and the refresh group; no attack target.
    void LeaveOwnerAndGroup();
    // Off the map, without type, owner or ID: free for reuse.
    void FreeForReuse();

    tagZorvNPC m_Record{};
    int m_BornTime = 0;
    int m_LastTime = 0;
    GameObjRef m_AttackObj;
    CustomNPCRefresh* m_RefreshGroup = nullptr;
    GameObjRef m_Owner;
    ScriptViewHolder<SummonNPC> m_SummonView;
};

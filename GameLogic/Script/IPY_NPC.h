#pragma once
// The scripts' handle on one NPC: a thin view over a GameNPC that holds no
// game state of its own. A GameNPC makes its view on the first request
// (GameNPC::GetIPYObject), binds it and deletes it with itself, or when its
// object is cleared for another NPC; a view that a script makes itself stays
// unbound until SetInstance binds it.
//
// It derives from the map-object view, so every IPY_GameObj method works on
// an NPC view too; ten of them are replaced here (they name "IPY_NPC::" and
// assert m_Instance), the rest run on m_BaseInstance.
//
// Every method below names itself ("IPY_NPC::<name>") as the trace point,
// asserts m_Instance and forwards to the bound NPC's operation of the same
// name. HP and maximum HP cross as their two 32-bit words, low word first,
// never joined. The sources are split by method family: IPY_NPC.cpp (the
// view, the replaced operations and the NPC type's values), then one
// IPY_NPC<Family>.cpp per family below, each a table of rows
// (IPY_NPCRows.h).
#include "IPY_GameObj.h"
#include "foundation/BaseType.h"

class GameNPC;
class IPY_NPCAngry;
class IPY_NPCDrop;
class IPY_Player;
struct IPY_ZvPatrolPos;
struct IPY_ZvRefreshPos;

class IPY_NPC : public IPY_GameObj
{
public:
    IPY_NPC() = default;
    // Forgets the NPC; never touches it.
    ~IPY_NPC() override;

    // ---- Binding (no trace point, no assertion) ----
    // Binds the view, as the NPC and as its map object (null unbinds).
    void SetInstance(GameNPC* npc);
    GameNPC* GetInstance() { return m_Instance; }

    // ---- The map-object operations an NPC answers itself ----
    int GetPosX() override;
    int GetPosY() override;
    int GetSpeed() override;
    int GetSight() override;
    int GetID() override;
    int GetHP() override;
    int GetHPEx() override;
    // Kept as 8 bits.
    void SetCurMoveType(int type) override;
    int GetCurMoveType() override;
    // True while either HP word is not 0.
    bool IsAlive() override;

    // ---- The NPC type's values; 0 without NPC data (IPY_NPC.cpp) ----
    // Summons, trucks and pets answer from their own copy of the type.
    virtual int GetLV();
    virtual int GetCountry();
    virtual int GetBaseMinAtk();
    virtual int GetBaseMaxAtk();
    virtual int GetBaseDef();
    virtual int GetBaseMAtkMin();
    virtual int GetBaseMAtkMax();
    virtual int GetBaseMDef();
    virtual int GetBaseHit();
    virtual int GetBasePoisionAtk();
    virtual int GetBaseFireAtk();
    virtual int GetBaseIceAtk();
    virtual int GetBaseThunderAtk();
    virtual int GetBaseWindAtk();
    virtual int GetBasePoisionDef();
    virtual int GetBaseFireDef();
    virtual int GetBaseIceDef();
    virtual int GetBaseThunderDef();
    virtual int GetBaseWindDef();
    virtual int GetBaseAtkInterval();
    virtual int GetBaseMissRate();
    virtual int GetBaseSuperHiteRate();
    // The low word only.
    virtual int GetBaseMaxHP();
    virtual int GetBaseHPRestore();
    virtual int GetBaseOrgSpeed();
    virtual int GetMoveType();
    virtual int GetAtkDist();
    virtual int GetAtkType();
    virtual int GetMoveArea();
    virtual int GetAttentionRefreshID();
    virtual int GetEventArea();
    virtual int GetIsBoss();
    virtual int GetExp();
    virtual int GetAIType();
    virtual int GetSP();
    virtual int GetType();
    virtual int GetFunctionType();
    // The NPC's own HP restore value (16 bits), not the type's.
    virtual int GetHPRestore();
    virtual int GetHurtType();
    // Off the map and dead; the viewers get the three values.
    virtual void SetDead(int value1, int value2, int value3);
    // 0 NPC, 1 summon, 2 truck, 3 pet.
    virtual int GetGameNPCObjType();
    // Empty without NPC data.
    char* GetName();
    int GetNPCID();

    // ---- Battle attributes and forbidden skill types (IPY_NPCBattle.cpp) ----
    // Setters only store: nothing is sent to clients.
    int GetMaxMP();
    int GetMinAtk();
    int GetMaxAtk();
    int GetDef();
    int GetMAtkMin();
    int GetMAtkMax();
    int GetMDef();
    int GetHit();
    int GetPoisionAtk();
    int GetFireAtk();
    int GetIceAtk();
    int GetThunderAtk();
    int GetWindAtk();
    int GetPoisionDef();
    int GetFireDef();
    int GetIceDef();
    int GetThunderDef();
    int GetWindDef();
    int GetMiss();
    int GetSuperHit();
    int GetSuperHitRate();
    int GetAbsorbHP();
    int GetAbsorbHPPercent();
    int GetAbsorbMP();
    int GetAbsorbMPPercent();
    int GetRebound();
    int GetReboundPercent();
    int GetAbsorbMask();
    int GetHurtHPAbsorb();
    int GetIgnoreDef();
    int GetDefanceAbsorb();
    int GetAtkAbsorb();
    int GetAtkInterval();
    int GetDamReduce();
    int GetMDamReduce();
    int GetSlashRate();
    int GetSlashValue();
    int GetSlashPer();
    int GetHPRestorePer();
    int GetMPRestorePer();
    int GetReboundReducePercent();
    int GetAbnormalState();
    void SetDef(int value);
    void SetMinAtk(int value);
    void SetMaxAtk(int value);
    void SetMAtkMin(int value);
    void SetMAtkMax(int value);
    void SetMDef(int value);
    void SetHit(int value);
    void SetPoisionAtk(int value);
    void SetFireAtk(int value);
    void SetIceAtk(int value);
    void SetThunderAtk(int value);
    void SetWindAtk(int value);
    void SetPoisionDef(int value);
    void SetFireDef(int value);
    void SetIceDef(int value);
    void SetThunderDef(int value);
    void SetWindDef(int value);
    void SetMiss(int value);
    void SetSuperHit(int value);
    void SetAbsorbHP(int value);
    void SetAbsorbHPPercent(int value);
    void SetAbsorbMP(int value);
    void SetAbsorbMPPercent(int value);
    void SetRebound(int value);
    void SetReboundPercent(int value);
    void SetAbsorbMask(int value);
    void SetHurtHPAbsorb(int value);
    void SetIgnoreDef(int value);
    void SetDefanceAbsorb(int value);
    void SetAtkAbsorb(int value);
    void SetAtkInterval(int value);
    void SetMaxMP(int value);
    void SetSuperHitRate(int value);
    void SetDamReduce(int value);
    void SetMDamReduce(int value);
    void SetHPRestorePer(int value);
    void SetReboundReducePercent(int value);
    void SetSlashRate(int value);
    void SetSlashValue(int value);
    void SetSlashPer(int value);
    void SetMPRestorePer(int value);
    void SetAbnormalState(int value);
    // Kept ascending, each type once.
    void ForbiddenSkillTypeList_Clear();
    void ForbiddenSkillTypeList_Append(int type);
    void ForbiddenSkillTypeList_Delete(int type);
    // -1 for a type not in the list.
    int ForbiddenSkillTypeList_IndexOf(int type);
    int ForbiddenSkillTypeList_Count();
    // -1 outside the list.
    int ForbiddenSkillTypeList_At(int index);
    // The type's base battle values become the NPC's attributes.
    void ResetNPCBattleState();
    void ClearBattleEffect();

    // ---- The NPC's own state and its refresh point (IPY_NPCState.cpp) ----
    int GetCurAction();
    int GetLastAction();
    int GetActionTick();
    int GetAttackTick();
    int GetRestoreTime();
    int GetUseSkillTick();
    int GetCurRefreshPointIndex();
    void SetActionTick(int tick);
    void SetAttackTick(int tick);
    void SetRestoreTime(int time);
    void SetUseSkillTick(int tick);
    void SetCurRefreshPointIndex(int index);
    // notify defaults to false; with it the viewers get the HP refresh.
    void SetHP(int hp, int hpEx, bool notify);
    void SetHP(int hp, int hpEx);
    int GetMaxHP();
    int GetMaxHPEx();
    void SetMaxHP(int maxHP, int maxHPEx);
    // The NPC's own level, or the type's while it has none.
    int GetCurLV();
    // notify defaults to true: the viewers get the level refresh.
    void SetCurLV(int lv, bool notify);
    void SetCurLV(int lv);
    // Kept as 16 bits.
    void SetHPRestore(int value);
    int GetOrgSpeed();
    void SetOrgSpeed(int value);
    // A running move goes on toward its destination at the new speed.
    void SetSpeed(int speed);
    // The same as ChangeAction.
    void SetCurAction(int action);
    int GetCurPatrolIndex();
    // Kept as 8 bits.
    void SetCurPatrolIndex(int index);
    // 0 while the NPC is made unattackable or has no NPC data.
    int GetCanAttack();
    void SetCanAttack(bool canAttack);
    bool GetIsNeedProcess();
    void SetIsNeedProcess(bool flag);
    bool GetCanDrop();
    unsigned int GetModelMark();
    // Always tells the viewers.
    void SetModelMark(DWORD mark);
    // The refresh point's values; 0 without one.
    int GetRefreshID();
    int GetMapID();
    int GetRefreshType();
    int GetRefreshTotal();
    int GetRefreshCount();
    int GetRefreshTime();
    int GetStartTime();
    int GetEndTime();
    int GetMinStopTime();
    int GetMaxStopTime();
    // Taken when the NPC was placed; kept after the refresh point is gone.
    int GetRefreshTimeType();
    int GetRefreshPosCount();
    int GetPatrolPosCount();
    // The shared-data library's position; None without a refresh point or
    // outside its list.
    IPY_ZvRefreshPos* GetRefreshPosAt(int index);
    IPY_ZvPatrolPos* GetPatrolPosAt(int index);

    // ---- Life cycle, actions and notices (IPY_NPCActions.cpp) ----
    // The type without a refresh point; the NPC keeps the point it has.
    void Init(int npcTypeID);
    // notifyAppear defaults to true.
    void Reborn(int posX, int posY, bool notifyAppear);
    void Reborn(int posX, int posY);
    void ChangeAction(int action);
    // value defaults to 0; the viewers get it with the new place.
    void ResetPos(int posX, int posY, int value);
    void ResetPos(int posX, int posY);
    void NotifyAppear();
    // Sends the first length bytes of data to the viewers; a length past
    // the text is cut to it.
    void NotifyAll(char* data, int length);
    void Notify_HP();
    void Notify_MaxHP();
    void ChangeHPView(int value1, int value2, int value3, int value4, DWORD value5, BYTE value6, DWORD value7,
                      DWORD value8);
    // The NPC attacks from now on.
    void BaseAttack(int value1, int value2, int value3, int value4, int value5, int value6, int value7,
                    int value8);
    void View_UseSkill(int value);
    void Sync_NPCShout(unsigned int value);

    // ---- Summons, carried players, viewers and hate (IPY_NPCActions.cpp) ----
    // False without a world copy, for a count of 0 or less, and when a
    // summon fails to start (those made before stay).
    bool AddSummonCount(int count, int npcTypeID, int hateCount);
    // Forgets the summons first.
    bool SetSummonCount(int count, int npcTypeID, int hateCount);
    int GetSummonCount();
    void ClearSummon();
    // Asserts the player's view and its player; a player carried already
    // stays once.
    void AddCarryPlayer(IPY_Player* player);
    // Asserts the player's view and its player; one not carried is logged.
    void PutDownPlayer(IPY_Player* player);
    void PutDownAllPlayer();
    int GetCarryCount();
    // None outside the list.
    IPY_Player* GetCarryByIndex(int index);
    int GetAttentionCount();
    int GetAttentionPlayersCount();
    // None outside the list and for a viewer that cannot see the NPC now.
    IPY_Player* GetAttentionPlayerByIndex(int index);
    // The NPC's drop list; None when it drops nothing.
    IPY_NPCDrop* GetNPCDrop();
    // The NPC's own hate list; the same view every time.
    IPY_NPCAngry* GetNPCAngry();
    int GetAngryNPCCount();
    // The NPC's plain view, a summon's too; None outside the list.
    IPY_NPC* GetAngryNPCByIndex(int index);

#ifndef SWIG
    // Makes every GameNPC's view an IPY_NPC bound to it. Called once when
    // the script modules are registered.
    static void InstallMaker();

    // The plain view of an NPC (null for none), as the methods that return
    // NPCs hand them out.
    static IPY_NPC* ViewOf(GameNPC* npc);

protected:
    // The frame of the NPC methods: names the call, asserts m_Instance and
    // gives the NPC.
    GameNPC& Bound(const char* trace);

private:
    GameNPC* m_Instance = nullptr;
#endif
};

#pragma once
// A non-player character of a world copy: an Actor bound to an NPC type record
// of the map's game data and, for NPCs the map places, to a refresh point.
// It holds the NPC's live state (HP, level, action and its ticks, position,
// speed), its hate list, the players it carries, its learnt skills and its
// drop list. The copy's NPC manager creates and pools NPCs; summons, trucks
// and pets derive from this class.
//
// The NPC decides nothing itself: its AI is scripted. The NPC controller asks
// IsNeedProcess before each AI pass, and the scripts move it, make it attack,
// kill it and bring it back through the operations below, which keep the
// state and tell the players that see the NPC.
//
// HP values are word pairs (HPWord.h): HP and HPEx are stored each on its own.
#include <string>
#include <vector>

#include "Actor.h"
#include "NPCAngry.h"
#include "SkillManager.h"
#include "tagNPCAppear.h"
#include "tagUseSkillAttack.h"
#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class NPCDrop;
class Player;
class SummonNPC;
struct IPY_ZvPatrolPos;
struct IPY_ZvRefreshPos;
struct tagZorvNPC;
struct tagZorvRefreshPoint;

class GameNPC : public Actor
{
public:
    explicit GameNPC(GameWorld* world);
    ~GameNPC() override;

    // The NPC's script view, made on the first request; the same until the
    // NPC object is cleared for another NPC. Lists of world objects hand out
    // the base view (GameObj::GetIPYObject) instead.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    // ---- World object and actor operations ----
    // A move starts and ends the NPC's move action.
    void OnStartMove() override;
    void OnStopMove() override;
    // The NPC type's sight; 0 (blind) without NPC data.
    int GetSight() override;
    int GetSpeed() override { return m_State.Speed; }
    bool SetSpeed(int speed) override;
    // The NPC type's name; empty without NPC data.
    std::string GetName() override;
    int GetHP() override { return m_State.HP; }
    int GetHPEx() override { return m_State.HPEx; }
    // Empties the NPC for reuse by the NPC manager. The hate list and the
    // skills are left as they are; the script view goes, so that a script
    // that kept it cannot reach the next NPC of this object.
    void Clear() override;
    int GetPosX() override { return m_State.PosX; }
    int GetPosY() override { return m_State.PosY; }
    // Moves the NPC in its copy's zone grid and stores the position, and the
    // players it carries go with it. A position that is not a cell of the map
    // leaves the NPC, and them, where they are.
    void ChangePos(int x, int y) override;
    // Puts the NPC at (x, y) at once: it stops, stands on its destination and
    // its viewers are told, with the scripts' value. A place that ChangePos
    // refused changes nothing more and is told to nobody.
    void ResetPos(int x, int y, int value) override;
    int GetGameObjType() override;
    // An NPC slot of the manager without an NPC: object ID 0.
    bool IsEmpty() override { return GetID() == 0; }
    bool IsMoving() override;
    bool IsAlive() override { return m_State.HP != 0 || m_State.HPEx != 0; }
    // Sends the bytes to the viewers that are not blind, have loaded the map
    // and share the NPC's sight level (or either level is 1); answers the
    // number of viewer registrations. The two flags are not used.
    int NotifyAll(const char* data, int length, bool flag, int count) override;
    void SetCurMoveType(int type) override { m_State.CurMoveType = BYTE(type); }
    int GetCurMoveType() override { return m_State.CurMoveType; }
    // The hate list looks its targets up in the same copy.
    void SetGameWorld(GameWorld* world) override;

    // ---- The NPC's own operations ----
    // Leaves the sight of every viewer and becomes invisible; nobody is sent
    // anything.
    virtual void Disappear();
    // Dies: off the map, every battle list emptied, HP and level 0, the
    // viewers get the death record with the scripts' three values, then it
    // disappears and stands nowhere.
    virtual void SetDead(int a, int b, int c);
    // Binds the NPC to its type record of the current map's game data, learns
    // the type's skills and takes its battle values. False (logged) when the
    // table lacks the ID: the NPC keeps what it had.
    virtual bool SetNPCTypeID(int npcTypeID);
    // Comes back to life at (posX, posY) with full HP, visible, its boons,
    // harms and auras gone; the players around it see it again, and with
    // notifyAppear they are shown it.
    virtual void Reborn(int posX, int posY, bool notifyAppear);
    // Shows the NPC to its viewers (tagNPCAppear).
    virtual void NotifyAppear();
    // The record that shows the NPC as it is now: object ID, NPC type, both
    // HP word pairs, level, place and speed.
    tagNPCAppear GetAppearRecord();

    // ---- The NPC type's values; 0 without NPC data ----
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
    virtual int GetBaseMaxHP();
    virtual int GetBaseMaxHPEx();
    virtual int GetBaseHPRestore();
    virtual int GetBaseOrgSpeed();
    virtual int GetMoveType();
    virtual int GetAtkDist();
    // The first five of the type's eight skills.
    virtual int GetSkill1();
    virtual int GetSkill2();
    virtual int GetSkill3();
    virtual int GetSkill4();
    virtual int GetSkill5();
    virtual int GetAtkType();
    virtual int GetMoveArea();
    virtual int GetAttentionRefreshID();
    virtual int GetEventArea();
    virtual int GetIsBoss();
    virtual int GetExp();
    virtual int GetAIType();
    virtual int GetSP();
    // The NPC type (the nt constants).
    virtual int GetType();
    virtual int GetFunctionType();
    // The kind of NPC object: ordinary; summons, trucks and pets answer theirs.
    virtual int GetGameNPCObjType();

    int GetNPCID();
    int GetHurtType();
    // The type's value, but 0 while the NPC is made unattackable.
    int GetCanAttack();
    void SetCanAttack(bool flag) { m_State.CannotAttack = flag ? 0 : 1; }
    const tagZorvNPC* GetNPCData() const { return m_Data; }

    // ---- Type and place ----
    // Binds the NPC to its type and, for an NPC the map places, its refresh
    // point. False (logged) for an unknown type, and for a refresh point
    // without refresh positions, which the NPC keeps all the same.
    bool Init(int npcTypeID, const tagZorvRefreshPoint* refreshPoint);
    // Takes the type's base battle values through the actor's setters; does
    // nothing without NPC data.
    void ResetNPCBattleState();
    // With doIt, comes back to life at a refresh position drawn at random;
    // false without a refresh point or refresh positions.
    bool RebornImmediately(bool doIt, bool notifyAppear);

    // Asked by the NPC controller before each AI pass: an NPC that idles
    // (alive, unseen, HP full) is left alone, any other at most once per
    // interval of its copy, unless the scripts force it.
    bool IsNeedProcess(DWORD tick);
    void SetIsNeedProcess(bool flag) { m_IsNeedProcess = flag ? 1 : 0; }
    bool GetIsNeedProcess() const { return m_IsNeedProcess != 0; }

    // ---- State ----
    // The current action becomes the last, the tick of the action now.
    void ChangeAction(int action);
    int GetCurAction() const { return m_State.CurAction; }
    int GetLastAction() const { return m_State.LastAction; }
    DWORD GetActionTick() const { return m_State.ActionTick; }
    void SetActionTick(DWORD tick) { m_State.ActionTick = tick; }
    DWORD GetAttackTick() const { return m_State.AttackTick; }
    void SetAttackTick(DWORD tick) { m_State.AttackTick = tick; }
    DWORD GetRestoreTime() const { return m_State.RestoreTime; }
    void SetRestoreTime(DWORD time) { m_State.RestoreTime = time; }
    DWORD GetUseSkillTick() const { return m_State.UseSkillTick; }
    void SetUseSkillTick(DWORD tick) { m_State.UseSkillTick = tick; }
    int GetCurPatrolIndex() const { return m_State.CurPatrolIndex; }
    void SetCurPatrolIndex(int index) { m_State.CurPatrolIndex = BYTE(index); }
    int GetCurRefreshPointIndex() const { return m_State.CurRefreshPointIndex; }
    void SetCurRefreshPointIndex(int index) { m_State.CurRefreshPointIndex = index; }
    int GetHPRestore() const { return m_State.HPRestore; }
    void SetHPRestore(int value) { m_State.HPRestore = WORD(value); }
    int GetOrgSpeed() const { return m_State.OrgSpeed; }
    void SetOrgSpeed(int value) { m_State.OrgSpeed = WORD(value); }
    int GetModelMark() const { return m_State.ModelMark; }
    // Stores the mark and always tells the viewers.
    void SetModelMark(int mark);
    // The level given to this NPC, or the type's level while none is.
    int GetCurLV();
    void SetCurLV(int level, bool notify);
    void SetHP(int hp, int hpEx, bool notify);
    // The property refreshes of HP (both words) and of the maximum HP.
    void Notify_HP();
    void Notify_MaxHP();

    // Set when a player's sight announces the NPC.
    void SetHasViewer(bool flag) { m_HasViewer = flag ? 1 : 0; }
    bool GetHasViewer() const { return m_HasViewer != 0; }

    // ---- Records to the viewers ----
    // The plain attack: the NPC is attacking from now on.
    void BaseAttack(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    void View_UseSkill(int skillID);
    // One entry per object the skill hit, in the order given. A list longer
    // than the record's count can say is refused with an error line: nothing
    // is sent.
    void View_UseSkillAttack(int skillID, int a2, int a3, int a4, const std::vector<tagSkillHurtObj>& hurts);
    void Sync_NPCShout(DWORD value);
    // Tells the viewers that this one NPC is gone (tagNPCDisappear).
    void NotifyDisappear();

    // ---- Carried players, by object ID ----
    // False when the player is carried already.
    bool AddCarryPlayer(Player* player);
    // Logs a player that is not carried.
    void PutDownPlayer(Player* player);
    void PutDownAllPlayer();
    int GetCarryCount() const { return m_CarryPlayerList.GetCount(); }
    // The carried player at a position; null outside the list and for a
    // player that has left (its object gone or reused) since.
    Player* GetCarryByIndex(int index) const;

    // ---- Viewers ----
    int GetAttentionPlayersCount() { return GetAttentionCount(); }
    // The viewer at a position (player ID order) when NotifyAll would reach
    // it; null otherwise.
    Player* GetAttentionPlayerByIndex(int index);

    // ---- Refresh point; 0 or null without one ----
    const tagZorvRefreshPoint* GetRefreshPoint() const { return m_RefreshPoint; }
    int GetRefreshTimeType() const { return m_RefreshTimeType; }
    // The refresh point's appear value, taken at Init.
    int GetRefreshPointAppear() const { return m_RefreshPointAppear; }
    int GetRefreshPosCount();
    int GetPatrolPosCount();
    int GetRefreshID();
    int GetMapID();
    int GetRefreshType();
    // Null outside the refresh point's list.
    const IPY_ZvRefreshPos* GetRefreshPos(int index);
    int GetRefreshTotal();
    int GetRefreshCount();
    int GetRefreshTime();
    int GetStartTime();
    int GetEndTime();
    // Null outside the refresh point's list.
    const IPY_ZvPatrolPos* GetPatrolPos(int index);
    int GetMinStopTime();
    int GetMaxStopTime();

    // ---- Parts ----
    NPCAngry* GetNPCAngry() { return &m_NPCAngry; }
    // The drop list; null when the NPC drops nothing.
    NPCDrop* GetNPCDrop() const { return m_NPCDrop; }
    bool GetCanDrop() const { return m_NPCDrop != nullptr; }
    SkillManager* GetSkillManager() { return &m_SkillManager; }

    // ---- Summons ----
    // Summons count creatures of the type, owned by this NPC, placed at its
    // refresh point, each with a hate list of angryCount entries. 0 without
    // a world copy, for a count of 0 or less, when the copy gives no summon,
    // and when a summon's Init fails (the summons made before stay). A hate
    // count above what a hate list holds is refused first: 0, and nothing
    // forgotten or made.
    int AddSummonCount(int count, int npcTypeID, int angryCount);
    // Forgets the summons first, then as AddSummonCount.
    int SetSummonCount(int count, int npcTypeID, int angryCount);

protected:
    // The hit, elemental attack and defence, attack interval, miss and
    // super-hit values taken from the type's base values through the actor's
    // setters: the part of a battle-state reset that NPCs and pets share.
    void ResetBaseHitAndElements();
    // The death without the disappear record, shared with the summons.
    void RunDeathSteps(int a, int b, int c);
    // Tells the viewers that the NPC died (tagNPCDie) with the scripts' values.
    void NotifyDie(int a, int b, int c);
    // A new summon from the copy's NPC manager; null when it gives none.
    virtual SummonNPC* TakeSummon();
    // The state's place becomes nowhere (0xFFFF, 0xFFFF); the grid is not
    // touched.
    void SetPosNowhere()
    {
        m_State.PosX = 0xFFFF;
        m_State.PosY = 0xFFFF;
        RenewSightFacts();
    }
    // The state's speed alone: no move is restarted.
    void SetStateSpeed(int speed) { m_State.Speed = WORD(speed); }
    // Forgets the NPC type record (the NPC reads 0 for every type value).
    void ForgetNPCData()
    {
        m_Data = nullptr;
        RenewSightFacts();
    }
    BYTE GetNPCSightFacts() override;
    // The views of the NPC, its hate list and its skills stood for the
    // former NPC: they go.
    void OnUniqueIDRenewed() override;
    // Sends the property refresh of `code` with two values to the viewers.
    void NotifyProperty(WORD code, DWORD value, DWORD valueEx);
    // Sends a record (anything that writes its bytes) to the viewers.
    template <class Record>
    void NotifyRecord(const Record& record)
    {
        std::string bytes;
        record.Write(bytes);
        NotifyAll(bytes.data(), int(bytes.size()), false, 0);
    }

private:
    int SummonCount(int count, int npcTypeID, int angryCount, bool clearFirst, const char* caller);

    // The NPC's live state.
    struct State
    {
        int32_t HP = 0;
        int32_t HPEx = 0;
        int32_t CurLV = 0;
        int32_t CurAction = 0;
        int32_t LastAction = 0;
        DWORD ActionTick = 0;
        DWORD AttackTick = 0;
        DWORD RestoreTime = 0;
        DWORD UseSkillTick = 0;
        // 0xFFFF: the NPC stands nowhere.
        WORD PosX = 0xFFFF;
        WORD PosY = 0xFFFF;
        WORD Speed = 0;
        BYTE CurMoveType = 0;
        BYTE CurPatrolIndex = 0;
        int32_t CurRefreshPointIndex = 0;
        WORD HPRestore = 0;
        WORD OrgSpeed = 0;
        BYTE CannotAttack = 0;
        int32_t ModelMark = 0;
    };

    // A carried player, held so that a player that leaves (its object reused
    // for another login) is never reached through the NPC.
    struct CarriedPlayer
    {
        GameObjRef Ref;
    };

    BYTE m_HasViewer = 0;
    const tagZorvNPC* m_Data = nullptr;
    const tagZorvRefreshPoint* m_RefreshPoint = nullptr;
    int32_t m_RefreshTimeType = 0;
    State m_State;
    NPCAngry m_NPCAngry;
    AIndexList<CarriedPlayer> m_CarryPlayerList{true};
    int32_t m_RefreshPointAppear = 0;
    NPCDrop* m_NPCDrop = nullptr;
    SkillManager m_SkillManager;
    DWORD m_LastProcessTick = 0;
    BYTE m_IsNeedProcess = 0;
    ScriptViewHolder<GameNPC> m_View;
};

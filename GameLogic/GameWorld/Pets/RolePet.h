#pragma once
// A player's pet: a summon of the player's copy carrying its saved record
// (name, level data, talents, attribute points, training state) and a few
// live values. It exists in the copy all the while its owner is there, but is
// on the map (visible, in the zone grid) only while it is summoned out. The
// pet's rules are the scripts'; this class keeps its record, its life as an
// object and the records its owner's client is sent.
//
// The owner (a player) is a checked reference like any summon's owner: a
// player that left answers null and the pet then tells nobody anything. The
// owner's pet manager (RolePetMgr) makes, keeps and gives up its pets.
#include <string>

#include "CBuffStateManager.h"
#include "SummonNPC.h"
#include "tagMGSummonPetChangeMap.h"
#include "tagRolePet.h"
#include "foundation/tagIPY_PetBattleProp.h"

class GameSkill;
class Player;
class RolePetMgr;

class RolePet : public SummonNPC
{
public:
    static constexpr int AppearLength = 23;
    // The players within this many cells of the owner see a pet appear.
    static constexpr int AppearRange = 24;

    explicit RolePet(GameWorld* world);
    ~RolePet() override;

    // The object ID is the record's PetID too.
    void SetID(int id) override;
    // Empties the pet for reuse by the NPC manager.
    void Clear() override;
    // Takes the pet back out of the map: it does not die as an NPC does; its
    // viewers are told it is gone, and it keeps its ID, record and places.
    void SetDead(int a, int b, int c) override;
    // The summon's type, then the pet's battle state from it; false (logged)
    // for an unknown type.
    bool SetNPCTypeID(int npcTypeID) override;
    int GetGameNPCObjType() override;

    // ---- Life ----
    // Puts the pet next to its owner at (x, y): visible, its fight values
    // reset, the manager's fight pet. A pet out already is logged and left.
    void Summon(int x, int y);
    // The player gives the pet up or leaves: the object is empty again and
    // the NPC manager may take it for another pet.
    void ClearAndFree();
    // The pet's counterpart of the NPC's battle reset: hit, elements, attack
    // interval, miss and super hit rate, HP restore and speed from its type,
    // its attribute points from its record.
    void ResetPetBattleState();
    bool GetIsSummon() const { return m_IsSummon != 0; }

    // ---- Owner ----
    // The owning player; null without one and once it has left.
    Player* GetOwnerPlayer() const;
    RolePetMgr* GetPetMgr() const { return m_PetMgr; }
    void SetPetMgr(RolePetMgr* manager) { m_PetMgr = manager; }

    // ---- Record ----
    const tagRolePet& GetRolePet() const { return m_Record; }
    tagRolePet& GetRecord() { return m_Record; }
    // The live HP, HPEx and level go into the given record, then all of it
    // into the pet's.
    void SetRolePet(tagRolePet record);
    const tagIPY_PetBattleProp& GetBattleProp() const { return m_BattleProp; }
    void SetBattleProp(const tagIPY_PetBattleProp& prop) { m_BattleProp = prop; }
    // The record's 107 bytes with the live HP, HPEx and level.
    std::string GetSaveData();
    // Reads the record from at most `avail` bytes and takes its HP and level;
    // 0 (logged, nothing changed) when fewer than 107 bytes are there.
    int LoadRecord(const BYTE* data, int avail);
    // The pet's pack number: its pet index + 22, computed once.
    int GetRolePetPackIndex();

    // ---- Values with a refresh code: with notify the owner is told ----
    int GetGrade() const { return m_Grade; }
    void SetGrade(int value, bool notify);
    int GetLeftPoints() const { return m_Record.LeftPoints; }
    void SetLeftPoints(int value, bool notify);
    int GetQualityLV() const { return m_QualityLV; }
    void SetQualityLV(int value, bool notify);
    int GetAIMode() const { return m_Record.AIMode; }
    void SetAIMode(int value, bool notify);
    int GetBattlePower() const { return m_Record.BattlePower; }
    void SetBattlePower(int value, bool notify);
    int GetIncreateSkillCnt() const { return m_Record.IncreateSkillCnt; }
    void SetIncreateSkillCnt(int value, bool notify);

    // ---- Plain values ----
    int GetIsBattle() const { return m_Record.IsBattle; }
    void SetIsBattle(int value) { m_Record.IsBattle = BYTE(value); }
    int GetTrainType() const { return m_Record.TrainType; }
    void SetTrainType(int value) { m_Record.TrainType = BYTE(value); }
    // The skill the scripts chose among the pet's own; null once the pet has
    // forgotten it.
    GameSkill* GetUseSkill();
    void SetUseSkill(GameSkill* skill);
    bool IsTraining() const { return m_IsTraining != 0; }
    void SetTraining(bool flag) { m_IsTraining = flag ? 1 : 0; }
    int GetLastSummonTick() const { return m_LastSummonTick; }
    void SetLastSummonTick(int tick) { m_LastSummonTick = tick; }
    int GetPetData() const { return m_PetData; }
    CBuffStateManager* GetPassiveBuf() { return &m_PassiveBuf; }

    // ---- Records to the owner and the players around ----
    void Sync_PetInfo();
    void Sync_SkillList();
    // With toAll, to the players that see the owner (flag: the owner too);
    // else to the owner.
    void Sync_RefreshProp(int code, int value, bool toAll, bool flag = false);
    void Sync_PetRenameResult(const std::string& name);
    void Sync_PetTrainingStart(int value);
    void Sync_PetTrainingEnd();
    void Sync_PetAppear();
    void Sync_DeleteSkill(int skillID);
    // The 23 bytes of tagPetAppear.
    std::string GetPetAppearData();

    // The record that carries the summoned pet to its owner's next map.
    tagMGSummonPetChangeMap BuildChangeMapRecord();

protected:
    // The views of the passive buff list go with the pet too.
    void OnUniqueIDRenewed() override;

private:
    // Sends the bytes of a record to the owner's client.
    template <class Record>
    void SendToOwner(const Record& record);

    tagIPY_PetBattleProp m_BattleProp;
    int m_Grade = 0;
    BYTE m_IsTraining = 0;
    int m_LastSummonTick = 0;
    int m_QualityLV = 0;
    int m_PetData = 0;
    BYTE m_IsSummon = 0;
    CBuffStateManager m_PassiveBuf{this, btPassiveBuf};
    int m_UseSkillID = 0;
    tagRolePet m_Record;
    RolePetMgr* m_PetMgr = nullptr;
    int m_PackIndex = -1;
};

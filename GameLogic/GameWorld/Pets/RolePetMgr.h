#pragma once
// A player's pets: at most five, each with a pet index 0 to 4, the one that
// is summoned out (the fight pet), and the pet records and pet skills as the
// login loaded them. It makes pets through the NPC manager of the player's
// copy, gives them up, and turns them into save data again.
//
// The pets belong to that NPC manager: the lists hold checked references, so
// a pet whose object went (its copy gone, the object reused) is simply no
// longer in the player's list. Every reader of saved bytes is given their
// length and refuses a section that runs past it, leaving the list as it was.
#include <string>
#include <vector>

#include "GameObjRef.h"
#include "foundation/ScriptViewHolder.h"
#include "tagPetSkill.h"
#include "tagRolePet.h"

class Player;
class RolePet;

class RolePetMgr
{
public:
    RolePetMgr() = default;
    RolePetMgr(const RolePetMgr&) = delete;
    RolePetMgr& operator=(const RolePetMgr&) = delete;

    void SetPlayer(Player* player) { m_Player = player; }
    // The script view, made on the first request and deleted with the list.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    // The pets in the list's order (sorted by pet index after additions).
    int PetList_Cnt() const { return int(m_PetList.size()); }
    // Null outside the list and for a pet whose object has gone.
    RolePet* PetList_At(int index) const;
    RolePet* PetList_Find(int petID) const;
    // A new pet of the NPC type at the first free pet index; null (logged)
    // when the list is full or the NPC manager refuses it.
    RolePet* PetList_Add(int npcTypeID);
    // A pet whose ID is known (a saved one); null as PetList_Add.
    RolePet* PetList_Append(int petID, int npcTypeID);
    // The pet is given up and the owner's client told; an unknown ID does
    // nothing.
    void PetList_Delete(int petID);
    void PetList_SetFree(int petID);
    // The smallest pet index 0 .. 4 that no pet of the list has; -1 when all
    // five are taken.
    int FindFreePetIndex() const;

    RolePet* GetFightPet() const;
    void SetFightPet(RolePet* pet);

    // Every pet is given up; the list and the loaded records are emptied.
    void ClearPetList();
    // Reads the pet section of a login buffer (a count and its pet records,
    // a count and its skill records) from at most `size` bytes: the bytes
    // read, or 0 when a count runs past them (logged with the record's error
    // line; the pets and loaded records stay as they were). Pets and skills
    // saved under another player's ID are given this player's.
    int LoadData(const BYTE* data, int size);
    // Makes the pets of the loaded records in the player's copy and gives
    // them their skills; after the login and after a change of map.
    void CreatePetList();
    // The pet section of the player's save data: the pets as they are once
    // the player's login has finished, else the section as it was loaded.
    std::string GetSaveData();
    std::string GetOriginSaveData();

    // A pet's entry of the billboard, sent to the GameServer.
    void GameServer_UpdatePetBillboard(int a, int b, int c, const std::string& name, int d, int e, int f);

    int GetOriginPetCount() const { return int(m_OriginPets.size()); }
    int GetOriginSkillCount() const { return int(m_OriginSkills.size()); }

private:
    struct Entry
    {
        int PetID;
        GameObjRef Pet;
    };
    // The checks and set-up shared by PetList_Add and PetList_Append.
    RolePet* TakePet(RolePet* pet, int npcTypeID, const char* duplicateText);
    bool IsFull(const char* fullText) const;
    int FindEntry(int petID) const;
    void SortByPetIndex();
    template <class Record>
    void GiveUp(int petID, const char* failText);

    std::vector<GameObjRef> m_PetList;
    // Pet ID -> pet, in ID order.
    std::vector<Entry> m_PetIndexList;
    GameObjRef m_FightPet;
    std::vector<tagRolePet> m_OriginPets;
    std::vector<tagPetSkill> m_OriginSkills;
    Player* m_Player = nullptr;
    ScriptViewHolder<RolePetMgr> m_View;
};

#pragma once
// The NPCs of one world copy: it owns every NPC object of the copy (the
// ordinary NPCs built from the map's refresh points, summons, escort trucks
// and pets) and the script-driven refresh groups, hands out the objects' IDs,
// keeps them in lists by kind and in indexes by ID, and finds them.
//
// An NPC object lives as long as the manager: the object list only grows, and
// an object's index is its position there. A summon, truck or pet that is
// given up leaves the indexes and, once its object ID is 0, is taken again by
// the next request for an object of its kind, so a busy copy allocates
// nothing in its steady state.
//
// Object IDs: an ordinary NPC or a summon has its position + 1; a truck its
// owner's ID x 10; a pet its owner's ID x 10 + pet index + 1. All kinds share
// one index, so a colliding ID is refused with a log line.
#include "foundation/AIndexList.h"
#include "foundation/AList.h"

class CustomNPCRefresh;
class GameNPC;
class NPCDrop;
class RolePet;
class SummonNPC;
class Truck;

class NPCManager
{
public:
    NPCManager();
    ~NPCManager();
    NPCManager(const NPCManager&) = delete;
    NPCManager& operator=(const NPCManager&) = delete;

    // The copy's index in its manager's pool: new NPC objects are made for
    // that copy.
    void SetCopyMapID(int32_t id) { m_CopyMapID = id; }
    int32_t GetCopyMapID() const { return m_CopyMapID; }
    // How long an idle NPC of the copy waits between its processings (ms);
    // the map's setting "labNPCIdleProcessTick" takes effect as it is given.
    void SetProcessInterval(int32_t ms) { m_ProcessInterval = ms; }
    int32_t GetProcessInterval() const { return m_ProcessInterval; }

    // Builds the copy's NPCs from the refresh points of the map's game data,
    // each born at once at one of its point's refresh positions, and a
    // refresh group for every point that the scripts fill; once, when the
    // copy is initialised. A point whose NPC cannot be made (an unknown NPC
    // type, no refresh position) is logged and the others go on.
    void Init();

    // ---- New objects; null when refused (logged) ----
    // Takes an ordinary NPC into the copy: its object ID is its position + 1.
    void AddNPC(GameNPC* npc);
    // A summon for any owner; the caller sets its owner, type and place.
    SummonNPC* AddPlayerSummonNPC();
    // The owner's truck: the one listed under its ID (MakeTruckID), or a new
    // one, visible and listed map-wide. An owner whose truck ID cannot be
    // formed gets none; a refused new truck goes back to the free objects.
    Truck* AddPlayerTruck(int ownerID);
    // A pet whose ID is known (one carried over a change of map); invisible.
    RolePet* AddPlayerPet(int petID);
    // A new pet of the owner at that pet index (0 .. 4), of that NPC type;
    // invisible. A negative index gives null at once.
    RolePet* AddPlayerPet(int ownerID, int petIndex, int npcTypeID);

    // ---- Giving objects up: they stay in the lists, out of the indexes ----
    void DeletePet(RolePet* pet);
    // The summon's object ID becomes 0: it is free for reuse.
    void DeleteSummon(SummonNPC* summon);
    // Also takes the truck off the map-wide list.
    void DeleteTruck(Truck* truck);

    // ---- Lookups: null for a position outside the list or a missing ID ----
    // Every NPC object of the copy, by position (empty ones included).
    int GetNPCCount() const { return m_GameNPCList.GetCount(); }
    GameNPC* GetNPCByIndex(int32_t index) const { return m_GameNPCList.GetAt(index); }
    // The NPC in use under that object ID, of any kind.
    GameNPC* FindNPCByID(int32_t id);
    // The ordinary NPCs that are not bosses, and those that are.
    int32_t GetNormalNPCCount() const { return m_NormalNPCList.GetCount(); }
    GameNPC* GetNormalNPCAt(int32_t index) const { return m_NormalNPCList.GetAt(index); }
    int32_t GetBossCount() const { return m_BossList.GetCount(); }
    GameNPC* GetBossAt(int32_t index) const { return m_BossList.GetAt(index); }
    // The summons in use (those of refresh groups included).
    int32_t GetSummonNPCCount() const { return m_SummonNPC.GetCount(); }
    SummonNPC* GetSummonNPCAt(int32_t index) const { return m_SummonNPC.GetAt(index); }
    SummonNPC* FindSummonNPCByID(int32_t id);
    // The trucks in use.
    int32_t GetTruckCount() const { return m_Trucks.GetCount(); }
    Truck* GetTruckAt(int32_t index) const { return m_Trucks.GetAt(index); }
    Truck* FindTruckByID(int32_t id);
    // Every pet object (empty ones included); FindPetByID finds those in use.
    int32_t GetPetCount() const { return m_RolePetList.GetCount(); }
    RolePet* GetPetAt(int32_t index) const { return m_RolePetList.GetAt(index); }
    RolePet* FindPetByID(int32_t id);
    // The script-driven refresh groups, in the order of their points.
    int32_t GetCustomNPCRefreshCount() const { return m_CustomNPCRefreshList.GetCount(); }
    CustomNPCRefresh* GetCustomNPCRefreshAt(int32_t index) const { return m_CustomNPCRefreshList.GetAt(index); }
    // The first NPC (lowest object ID) that the refresh points made of that
    // NPC type.
    GameNPC* FindGameNPCByNPCID(int32_t npcTypeID);
    // The map's NPC drop tables, whatever copy is asked.
    NPCDrop* FindDropByNPCTypeID(int32_t npcTypeID);
    int32_t GetNPCDropCount();
    NPCDrop* GetNPCDrop(int32_t index);

    // ---- The NPCs chosen for the present AI pass ----
    // Appends the NPC; the caller keeps duplicates out.
    void AddActiveNPC(GameNPC* npc) { m_ActiveNPCList.Add(npc); }
    void ClearActiveNPC();
    int32_t GetActiveNPCCount() const { return m_ActiveNPCList.GetCount(); }
    GameNPC* GetActiveNPCByIndex(int32_t index) const { return m_ActiveNPCList.GetAt(index); }

private:
    // The first NPC of each NPC type, in the order of the object IDs.
    void BuildNPCIDIndex();
    // A free object of the kind (its Clear run), or a new one at the end of
    // the object list.
    template <class Kind>
    Kind* TakeObject(AList<Kind>& kindList);
    // The new pet's two index entries; false (logged) on a collision.
    bool IndexPet(RolePet* pet);
    // A truck taken for a refused request is free again (ID 0, invisible).
    void GiveBackRefusedTruck(Truck* truck);

    // Destroyed in reverse order: the lists that only point go before the
    // one that owns the objects, and the refresh groups before their NPCs.
    AList<RolePet> m_RolePetList{false, 10};
    AIndexList<RolePet> m_RolePetIndexList{false};
    AList<GameNPC> m_GameNPCList{true, 10}; // owning: every NPC object of the copy
    AIndexList<GameNPC> m_GameNPCIndex{false};
    AList<GameNPC> m_ActiveNPCList{false, 10};
    AIndexList<SummonNPC> m_SummonNPC{false};
    AIndexList<Truck> m_Trucks{false};
    AList<SummonNPC> m_SummonNPCList{false, 10};
    AList<Truck> m_TruckList{false, 10};
    AList<GameNPC> m_NormalNPCList{false, 10};
    AList<GameNPC> m_BossList{false, 10};
    AList<CustomNPCRefresh> m_CustomNPCRefreshList{true, 10};
    AIndexList<GameNPC> m_NPCIDIndex{false}; // by NPC type ID
    int32_t m_CopyMapID = 0;
    int32_t m_ProcessInterval = 1000;
};

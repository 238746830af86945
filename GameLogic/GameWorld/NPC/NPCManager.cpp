/*
 * Fills one world copy with NPC objects, numbers them and keeps the lists and indexes that find
 * them. Init turns refresh points into NPCs through AddNPC, while the AddPlayer methods take an
 * object from TakeObject, give it an ID and enter it in the shared index and in that of its kind.
 * The delete methods take objects out of the indexes but not out of the owning list, and an object
 * ID of 0 marks one as free for reuse. SetCopyMapID has to come before Init and the AddPlayer
 * methods, because the copy index selects the world that new objects are built for.
 */
#include "NPCManager.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "AllFbNPCManager.h"
#include "CustomNPCRefresh.h"
#include "GameNPC.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCDrop.h"
#include "RolePet.h"
#include "SummonNPC.h"
#include "Truck.h"
#include "foundation/GameDataRecords.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

NPCManager::NPCManager()
{
    // Every copy re-seeds the run time's generator, as the NPC code expects.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

// Defined here, where GameNPC and CustomNPCRefresh are complete types, because the owning lists
// delete their objects.
NPCManager::~NPCManager() = default;

void NPCManager::Init()
{
    GameWorldManager* manager = curGameWorldManager();
    IGameData* data = manager->GetGameDataPtr();
    // Without game data or a refresh point table the count is 0: the copy starts with no NPCs, and
    // the line below still reports it.
    IRefreshPointTable* points = data ? data->GetRefreshPointTable() : nullptr;
    const int32_t count = points ? points->Count() : 0;
    GetLog()->Info("NPC Init, RefreshPointCount = %d", count);
    GameWorld* world = manager->GetGameWorldByIndex(m_CopyMapID);
    for (int32_t i = 0; i < count; ++i)
    {
        tagZorvRefreshPoint* point = points->At(i);
        if (!point)
            continue;
        // A point without an NPC type, or one the scripts refresh, is filled
        // by the scripts through its refresh group.
        if (point->GetNPCID() == 0 || point->GetRefreshMark() != 0)
        {
            m_CustomNPCRefreshList.Add(new CustomNPCRefresh(point, this));
            continue;
        }
        // A point that names no total takes its count; the shared record
        // keeps the total for every later reader.
        if (point->GetRefreshTotal() == 0)
            point->SetRefreshTotal(static_cast<WORD>(point->GetRefreshCount()));
        // Read after the default above is filled in: a total of 0 with a count of 3 makes three
        // NPCs, a total of 5 with a count of 3 makes five.
        const int32_t total = point->GetRefreshTotal();
        for (int32_t n = 0; n < total; ++n)
        {
            auto* npc = new GameNPC(world);
            // Init has to succeed before AddNPC, because from there on the object list owns the
            // NPC and it could no longer be deleted here.
            if (!npc->Init(point->GetNPCID(), point))
            {
                // Init has logged why; the NPC takes no place in the copy.
                delete npc;
                continue;
            }
            // Listed first, so that the NPC already has its object ID and index when it is reborn.
            AddNPC(npc);
            npc->RebornImmediately(true, true);
        }
    }
    // Runs once all points are done. Summons, trucks and pets added later do not enter this index.
    BuildNPCIDIndex();
}

void NPCManager::BuildNPCIDIndex()
{
    // Object IDs 1, 2 and 3 with the NPC types 500, 500 and 700 leave two keys: 500 leads to
    // object 1 and 700 to object 3.
    m_NPCIDIndex.Clear();
    for (int32_t i = 0; i < m_GameNPCIndex.GetCount(); ++i)
    {
        GameNPC* npc = m_GameNPCIndex.GetAt(i);
        // AddEx keeps the first NPC of a type and refuses the later ones.
        m_NPCIDIndex.AddEx(static_cast<DWORD>(npc->GetNPCID()), npc);
    }
}

void NPCManager::AddNPC(GameNPC* npc)
{
    const int32_t position = m_GameNPCList.GetCount();
    // The first NPC gets ID 1, which keeps 0 for objects that are free. The position is read
    // before the NPC is added, so it is the place the NPC is about to take.
    const int32_t id = position + 1;
    npc->SetID(id);
    npc->SetIndex(position);
    m_GameNPCList.Add(npc, false);
    if (!m_GameNPCIndex.AddEx(static_cast<DWORD>(id), npc))
    {
        GetLog()->SystemError("NPCManager::AddNPC duplicate npcid = %d in m_GameNPCIndex", id);
        return;
    }
    const int32_t boss = npc->GetIsBoss();
    // The values 0, 1 and 4 count as normal NPCs; any other, such as 2 or 3, goes to the boss
    // list.
    if (boss == 0 || boss == 1 || boss == 4)
        m_NormalNPCList.Add(npc, false);
    else
        m_BossList.Add(npc, false);
}

// ---------------------------------------------------------------------------
// Summons, trucks and pets

template <class Kind>
Kind* NPCManager::TakeObject(AList<Kind>& kindList)
{
    // An object is free when its ID is 0. The caller must give the result a nonzero ID before the
    // next request, or the same object would be handed out again.
    for (int32_t i = 0; i < kindList.GetCount(); ++i)
    {
        Kind* object = kindList.GetAt(i);
        if (object->GetID() == 0)
        {
            // The qualified name runs the Clear of exactly this kind, without virtual dispatch.
            object->Kind::Clear();
            return object;
        }
    }
    auto* object = new Kind(curGameWorldManager()->GetGameWorldByIndex(m_CopyMapID));
    // The index is set once, when the object is made, and reuse does not change it, so it stays
    // equal to the position in the object list.
    object->SetIndex(m_GameNPCList.GetCount());
    m_GameNPCList.Add(object, false);
    kindList.Add(object, false);
    return object;
}

SummonNPC* NPCManager::AddPlayerSummonNPC()
{
    SummonNPC* summon = TakeObject(m_SummonNPCList);
    // The ID follows from the fixed position, so a reused summon gets its old number back: index
    // 41 gives ID 42 each time.
    const int32_t id = summon->GetIndex() + 1;
    summon->SetID(id);
    if (!m_GameNPCIndex.AddEx(static_cast<DWORD>(id), summon))
    {
        GetLog()->SystemError("NPCManager::AddPlayerSummonNPC duplicate summonNPCID = %d in m_GameNPCIndex", id);
        return nullptr;
    }
    if (!m_SummonNPC.AddEx(static_cast<DWORD>(id), summon))
    {
        GetLog()->SystemError("NPCManager::AddPlayerSummonNPC duplicate summonNPCID = %d in m_SummonNPC", id);
        return nullptr;
    }
    return summon;
}

Truck* NPCManager::AddPlayerTruck(int ownerID)
{
    const std::optional<int32_t> formed = MakeTruckID(ownerID);
    if (!formed)
    {
        GetLog()->SystemError("NPCManager::AddPlayerTruck owner id = %d gives no truck id", ownerID);
        return nullptr;
    }
    const int32_t id = *formed;
    // One truck per owner: a repeated request returns the listed truck as it stands, without
    // resetting it or listing it map-wide again.
    if (Truck* listed = m_Trucks.Find(static_cast<DWORD>(id)))
        return listed;
    Truck* truck = TakeObject(m_TruckList);
    truck->SetID(id);
    truck->SetVisible(true);
    if (!m_GameNPCIndex.AddEx(static_cast<DWORD>(id), truck))
    {
        GetLog()->SystemError("NPCManager::AddPlayerTruck duplicate truck id = %d in m_GameNPCIndex", id);
        GiveBackRefusedTruck(truck);
        return nullptr;
    }
    if (!m_Trucks.AddEx(static_cast<DWORD>(id), truck))
    {
        GetLog()->SystemError("NPCManager::AddPlayerTruck duplicate truck id = %d in m_Trucks", id);
        // The shared index took the truck a moment ago. Left there, FindNPCByID would go on
        // returning an object that is free for reuse.
        m_GameNPCIndex.DeleteKey(static_cast<DWORD>(id));
        GiveBackRefusedTruck(truck);
        return nullptr;
    }
    // Done only after both indexes have accepted the truck, so the refusals above have nothing to
    // undo in the map-wide list.
    curGameWorldManager()->GetAllFbNPCManager()->AddTruck(truck);
    return truck;
}

void NPCManager::GiveBackRefusedTruck(Truck* truck)
{
    // An object that keeps an ID is never taken again: every refused request
    // would leave one truck behind.
    truck->SetVisible(false);
    truck->SetID(0);
}

// The pet must already carry its object ID, which is the key in both indexes. The shared one is
// asked first, so an ID held by any other kind of NPC is refused too.
bool NPCManager::IndexPet(RolePet* pet)
{
    const int32_t id = pet->GetID();
    if (!m_GameNPCIndex.AddEx(static_cast<DWORD>(id), pet))
    {
        GetLog()->SystemError("NPCManager::AddPlayerPet duplicate PetID = %d in m_GameNPCIndex", id);
        return false;
    }
    if (!m_RolePetIndexList.AddEx(static_cast<DWORD>(id), pet))
    {
        GetLog()->SystemError("NPCManager::AddPlayerPet duplicate PetID = %d in m_RolePetIndexList", id);
        return false;
    }
    return true;
}

RolePet* NPCManager::AddPlayerPet(int petID)
{
    RolePet* pet = TakeObject(m_RolePetList);
    pet->SetID(petID);
    pet->SetVisible(false);
    return IndexPet(pet) ? pet : nullptr;
}

RolePet* NPCManager::AddPlayerPet(int ownerID, int petIndex, int npcTypeID)
{
    if (petIndex < 0)
        return nullptr;
    RolePet* pet = TakeObject(m_RolePetList);
    if (petIndex >= Def_Player_PetList_MaxCnt)
    {
        GetLog()->LogicError("宠物ID爆掉了,啊啊啊!");
        return nullptr;
    }
    // By the ID rule in the header, owner 12 with pet index 3 gives 124. The added 1 keeps pet
    // index 0, at 121, apart from the same owner's truck at 120.
    pet->SetID(MakePetID(ownerID, petIndex));
    tagRolePet& record = pet->GetRecord();
    // The range checks above come before this narrowing, so an index too large for the pet list is
    // never cut down to a valid-looking one.
    record.PetIndex = static_cast<BYTE>(petIndex);
    record.PlayerID = static_cast<DWORD>(ownerID);
    record.NPCID = static_cast<DWORD>(npcTypeID);
    pet->SetVisible(false);
    return IndexPet(pet) ? pet : nullptr;
}

// Both removals are tried even if the first fails. The pet keeps its object ID here, so TakeObject
// passes it over until that ID becomes 0.
void NPCManager::DeletePet(RolePet* pet)
{
    const DWORD id = static_cast<DWORD>(pet->GetID());
    if (!m_RolePetIndexList.DeleteKey(id))
        GetLog()->Error("NPCManager::DeletePet m_RolePetIndexList delete pet id = %d failed!", pet->GetID());
    if (!m_GameNPCIndex.DeleteKey(id))
        GetLog()->Error("NPCManager::DeletePet m_GameNPCIndex delete pet id = %d failed!", pet->GetID());
}

void NPCManager::DeleteSummon(SummonNPC* summon)
{
    if (!summon)
    {
        GetLog()->Error("NPCManager::DeleteSummon npc == NULL");
        return;
    }
    const DWORD id = static_cast<DWORD>(summon->GetID());
    if (!m_SummonNPC.DeleteKey(id))
        GetLog()->Error("NPCManager::DeleteSummon m_SummonNPC delete npc id = %d failed!", summon->GetID());
    if (!m_GameNPCIndex.DeleteKey(id))
        GetLog()->Error("NPCManager::DeleteSummon m_GameNPCIndex delete npc id = %d failed!", summon->GetID());
    // Comes last, since the ID is the key for both removals and appears in their log lines; from
    // here TakeObject may hand the summon out again.
    summon->SetID(0);
}

// The truck's object ID and visibility stay as they are, so it is not free for reuse until its ID
// becomes 0.
void NPCManager::DeleteTruck(Truck* truck)
{
    curGameWorldManager()->GetAllFbNPCManager()->DeleteTruck(truck);
    const DWORD id = static_cast<DWORD>(truck->GetID());
    if (!m_Trucks.DeleteKey(id))
        GetLog()->Error("NPCManager::DeleteTruck duplicate truck id = %d in m_Trucks", truck->GetID());
    if (!m_GameNPCIndex.DeleteKey(id))
        GetLog()->Error("NPCManager::DeleteTruck duplicate truck id = %d in m_GameNPCIndex", truck->GetID());
}

// ---------------------------------------------------------------------------
// Lookups

GameNPC* NPCManager::FindNPCByID(int32_t id)
{
    return m_GameNPCIndex.Find(static_cast<DWORD>(id));
}

SummonNPC* NPCManager::FindSummonNPCByID(int32_t id)
{
    return m_SummonNPC.Find(static_cast<DWORD>(id));
}

Truck* NPCManager::FindTruckByID(int32_t id)
{
    return m_Trucks.Find(static_cast<DWORD>(id));
}

RolePet* NPCManager::FindPetByID(int32_t id)
{
    return m_RolePetIndexList.Find(static_cast<DWORD>(id));
}

GameNPC* NPCManager::FindGameNPCByNPCID(int32_t npcTypeID)
{
    return m_NPCIDIndex.Find(static_cast<DWORD>(npcTypeID));
}

NPCDrop* NPCManager::FindDropByNPCTypeID(int32_t npcTypeID)
{
    return curGameWorldManager()->FindNPCDrop(npcTypeID);
}

int32_t NPCManager::GetNPCDropCount()
{
    return curGameWorldManager()->GetNPCDropCount();
}

NPCDrop* NPCManager::GetNPCDrop(int32_t index)
{
    return curGameWorldManager()->GetNPCDropAt(index);
}

void NPCManager::ClearActiveNPC()
{
    // The list only points to its NPCs, so emptying it ends the pass without deleting any of them.
    m_ActiveNPCList.Clear();
}

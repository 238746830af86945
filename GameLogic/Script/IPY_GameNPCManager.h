#pragma once
// The scripts' facade over the NPCs of the current world copy. It holds
// nothing of its own; the world facade (IPY_GameWorld) embeds one, and any
// instance answers for whatever copy is current when a method is called.
//
// Every method takes the current world manager (its failure ends the call),
// then its current copy, names itself ("IPY_GameNPCManager::<name>") and
// asserts the copy ("curGameWorld"); the two ...ByGWIndex methods take the
// copy at the index given instead. Positions outside a list give None.
class IPY_NPC;
class IPY_NPCDrop;

class IPY_GameNPCManager
{
public:
    IPY_GameNPCManager() = default;

    // Every NPC object of the copy, empty ones waiting for reuse included.
    int GetNPCCount();
    IPY_NPC* GetNPCByIndex(int index);
    int GetNPCCountByGWIndex(int gwIndex);
    IPY_NPC* GetNPCByIndexByGWIndex(int gwIndex, int index);
    // The NPCs chosen for the present AI pass.
    int GetActiveNPCCount();
    IPY_NPC* GetActiveNPCByIndex(int index);
    // The NPC in use under that object ID, of any kind.
    IPY_NPC* FindNPCByID(int id);
    // The first NPC of that type the copy's refresh points made.
    IPY_NPC* FindGameNPCByNPCID(int npcTypeID);
    int GetNormalNPCCount();
    IPY_NPC* GetNormalNPCAt(int index);
    int GetBossCount();
    IPY_NPC* GetBossAt(int index);
    int GetSummonNPCCount();
    int GetTruckCount();
    int GetPetCount();
    int GetCustomNPCRefreshCount();
    // The hosted map's drop table, whatever copy is current.
    int GetNPCDropCount();
    IPY_NPCDrop* GetNPCDrop(int index);
    IPY_NPCDrop* FindDropByNPCTypeID(int npcTypeID);
};

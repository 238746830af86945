#pragma once
// The scripts' facade over the NPCs of the current world copy. It holds
// nothing of its own; the world facade (IPY_GameWorld) embeds one, and any
// instance answers for whatever copy is current when a method is called.
//
// Every method takes the current world manager (its failure ends the call),
// then its current copy, names itself ("IPY_GameNPCManager::<name>") and
// asserts the copy ("curGameWorld"); the two ...ByGWIndex methods take the
// copy at the index given instead. Positions outside a list give None.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
class IPY_CustomNPCRefresh;
class IPY_NPC;
class IPY_NPCDrop;
class IPY_RolePet;
class IPY_SummonNPC;
class IPY_Truck;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_GAMENPCMANAGER_ROWS(ROW, AS, OWN)                                                                   \
    /* Every NPC object of the copy, empty ones waiting for reuse included. */                                  \
    ROW(int, GetNPCCount, (), return m.GetNPCCount())                                                           \
    ROW(IPY_NPC*, GetNPCByIndex, (int index), return IPY_NPC::ViewOf(m.GetNPCByIndex(index)))                   \
    OWN(int, GetNPCCountByGWIndex, (int gwIndex))                                                               \
    OWN(IPY_NPC*, GetNPCByIndexByGWIndex, (int gwIndex, int index))                                             \
    /* The NPCs chosen for the present AI pass. */                                                              \
    ROW(int, GetActiveNPCCount, (), return m.GetActiveNPCCount())                                               \
    ROW(IPY_NPC*, GetActiveNPCByIndex, (int index), return IPY_NPC::ViewOf(m.GetActiveNPCByIndex(index)))       \
    /* The NPC in use under that object ID, of any kind. */                                                     \
    ROW(IPY_NPC*, FindNPCByID, (int id), return IPY_NPC::ViewOf(m.FindNPCByID(id)))                             \
    /* The first NPC of that type the copy's refresh points made. */                                            \
    ROW(IPY_NPC*, FindGameNPCByNPCID, (int npcTypeID), return IPY_NPC::ViewOf(m.FindGameNPCByNPCID(npcTypeID))) \
    ROW(int, GetNormalNPCCount, (), return m.GetNormalNPCCount())                                               \
    ROW(IPY_NPC*, GetNormalNPCAt, (int index), return IPY_NPC::ViewOf(m.GetNormalNPCAt(index)))                 \
    ROW(int, GetBossCount, (), return m.GetBossCount())                                                         \
    ROW(IPY_NPC*, GetBossAt, (int index), return IPY_NPC::ViewOf(m.GetBossAt(index)))                           \
    ROW(int, GetSummonNPCCount, (), return m.GetSummonNPCCount())                                               \
    /* The copy's summons, trucks and pets come back as their own views. */                                    \
    ROW(IPY_SummonNPC*, GetSummonNPCAt, (int index), return IPY_SummonNPC::ViewOf(m.GetSummonNPCAt(index)))     \
    ROW(IPY_SummonNPC*, FindSummonNPCByID, (int id), return IPY_SummonNPC::ViewOf(m.FindSummonNPCByID(id)))     \
    /* A summon without type, owner or place yet; None (logged) for an ID */                                   \
    /* taken already. */                                                                                        \
    ROW(IPY_SummonNPC*, AddPlayerSummonNPC, (), return IPY_SummonNPC::ViewOf(m.AddPlayerSummonNPC()))           \
    ROW(int, GetTruckCount, (), return m.GetTruckCount())                                                       \
    ROW(IPY_Truck*, GetTruckAt, (int index), return IPY_Truck::ViewOf(m.GetTruckAt(index)))                     \
    ROW(IPY_Truck*, FindTruckByID, (int id), return IPY_Truck::ViewOf(m.FindTruckByID(id)))                     \
    /* The owner's truck (ID owner ID x 10), made when it has none; None */                                    \
    /* (logged) for an ID taken already. */                                                                     \
    ROW(IPY_Truck*, AddPlayerTruck, (int ownerID), return IPY_Truck::ViewOf(m.AddPlayerTruck(ownerID)))         \
    /* Every pet object, empty ones included; FindPetByID finds those in use. */                               \
    ROW(int, GetPetCount, (), return m.GetPetCount())                                                           \
    ROW(IPY_RolePet*, GetPetAt, (int index), return IPY_RolePet::ViewOf(m.GetPetAt(index)))                     \
    ROW(IPY_RolePet*, FindPetByID, (int id), return IPY_RolePet::ViewOf(m.FindPetByID(id)))                     \
    ROW(int, GetCustomNPCRefreshCount, (), return m.GetCustomNPCRefreshCount())                                 \
    ROW(IPY_CustomNPCRefresh*, GetCustomNPCRefreshAt, (int index),                                              \
        return IPY_CustomNPCRefresh::ViewOf(m.GetCustomNPCRefreshAt(index)))                               \
    /* The hosted map's drop table, whatever copy is current. */                                                \
    ROW(int, GetNPCDropCount, (), return m.GetNPCDropCount())                                                   \
    ROW(IPY_NPCDrop*, GetNPCDrop, (int index), return IPY_NPCDrop::ViewOf(m.GetNPCDrop(index)))                 \
    ROW(IPY_NPCDrop*, FindDropByNPCTypeID, (int npcTypeID),                                                     \
        return IPY_NPCDrop::ViewOf(m.FindDropByNPCTypeID(npcTypeID)))

class IPY_GameNPCManager
{
public:
    IPY_GameNPCManager() = default;

    IPY_DECLARE(IPY_GAMENPCMANAGER_ROWS)
};

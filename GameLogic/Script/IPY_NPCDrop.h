#pragma once
// The scripts' view of one NPC type's drop list (NPCDrop): its drop types
// and their items, the inited flag, the by-rate entries and the show ticks
// and flags of six special drops, all filled and read by the drop scripts.
// The list makes its view on the first request and deletes it with itself;
// a view a script makes stays unbound until SetInstance.
//
// Every method but SetInstance names itself ("IPY_NPCDrop::<name>") and
// asserts m_Instance. Item types come back as the shared-data library's
// records (no view of this server's); by-rate entries as their own views.
#include "foundation/ScriptView.h"

class IPY_DropItemProperty;
class NPCDrop;
struct IPY_Item;

class IPY_NPCDrop : public ScriptView
{
public:
    IPY_NPCDrop() = default;
    ~IPY_NPCDrop() override;

    // No trace point, no assertion.
    void SetInstance(NPCDrop* drop) { m_Instance = drop; }

    // Appends count empty drop types after those there are.
    void SetItemDropTypeCount(int count);
    // Asserts the item too ("curItem"); a drop type that does not exist
    // takes nothing.
    void AddDropItem(int dropType, IPY_Item* curItem);
    // 0 for a drop type that does not exist.
    int GetDropItemCountByType(int dropType);
    // None without such a drop type or place, or for an item type the last
    // reload of the game data lost.
    IPY_Item* GetDropItemByIndex(int dropType, int index);
    bool IsInited();
    void SetInited(bool flag);
    int DropByRateItemCount();
    IPY_DropItemProperty* DropByRateItemByIndex(int index);
    // The show ticks and flags become 0; the rest stays.
    void Clear();
    int GetSkillBookShowTick();
    void SetSkillBookShowTick(int value);
    int GetStoneShowTick();
    void SetStoneShowTick(int value);
    int GetTreasureShowTick();
    void SetTreasureShowTick(int value);
    int GetSuperDrop1ShowTick();
    void SetSuperDrop1ShowTick(int value);
    int GetSuperDrop2ShowTick();
    void SetSuperDrop2ShowTick(int value);
    int GetSuperDrop3ShowTick();
    void SetSuperDrop3ShowTick(int value);
    int GetIsSkillBookShow();
    void SetIsSkillBookShow(int value);
    int GetIsStoneShow();
    void SetIsStoneShow(int value);
    int GetIsTreasureShow();
    void SetIsTreasureShow(int value);
    int GetIsSuperDrop1Show();
    void SetIsSuperDrop1Show(int value);
    int GetIsSuperDrop2Show();
    void SetIsSuperDrop2Show(int value);
    int GetIsSuperDrop3Show();
    void SetIsSuperDrop3Show(int value);

#ifndef SWIG
    // Makes every drop list's view, and every by-rate entry's, bound to it.
    // Called once when the script modules are registered.
    static void InstallMaker();

    // The view of a drop list (null for none), made on its first request.
    static IPY_NPCDrop* ViewOf(NPCDrop* drop);

private:
    NPCDrop& Bound(const char* trace);

    NPCDrop* m_Instance = nullptr;
#endif
};

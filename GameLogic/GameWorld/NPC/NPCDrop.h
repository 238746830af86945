#pragma once
// The drop table of one NPC type, a container that the scripts fill and read:
// drop lists by drop type, a by-rate list, and the show ticks and flags of six
// special drops. The map manager keeps the tables by NPC type ID; the server
// itself makes none (every NPC's drop list stays null).
#include <memory>
#include <vector>

#include "DropItemProperty.h"
#include "tagDropItemList.h"
#include "foundation/AList.h"
#include "foundation/ScriptViewHolder.h"

struct IPY_Item;
struct tagZorvNPC;

class NPCDrop
{
public:
    explicit NPCDrop(const tagZorvNPC* npcData) : m_NPCData(npcData) {}
    NPCDrop(const NPCDrop&) = delete;
    NPCDrop& operator=(const NPCDrop&) = delete;

    // Appends n empty drop lists; the drop type of a list is its position.
    // No record carries the drop types; their number is bounded so that one
    // script call cannot take the server's memory: a count that would pass
    // kMaxDropTypeCount lists is refused with a line and none is added.
    static constexpr int kMaxDropTypeCount = 0xFFFF;
    void SetItemDropTypeCount(int n);
    // Appends the item to the drop list of that type; nothing without such a
    // list, and a null item is logged and left out.
    void AddDropItem(int type, const IPY_Item* item);
    // 0 without a list of that type.
    int GetDropItemCountByType(int type) const;
    // Null without such a list or entry.
    const IPY_Item* GetDropItemByIndex(int type, int index) const;

    const tagZorvNPC* GetNPCData() const { return m_NPCData; }
    bool IsInited() const { return m_Inited != 0; }
    void SetInited(bool flag) { m_Inited = flag ? 1 : 0; }

    // The by-rate list (owning); nothing of the server adds to it.
    int DropByRateItemCount() const { return m_ByRate.GetCount(); }
    DropItemProperty* DropByRateItemByIndex(int index) const { return m_ByRate.GetAt(index); }

    int GetSkillBookShowTick() const { return m_SkillBookShowTick; }
    void SetSkillBookShowTick(int v) { m_SkillBookShowTick = v; }
    int GetStoneShowTick() const { return m_StoneShowTick; }
    void SetStoneShowTick(int v) { m_StoneShowTick = v; }
    int GetTreasureShowTick() const { return m_TreasureShowTick; }
    void SetTreasureShowTick(int v) { m_TreasureShowTick = v; }
    int GetSuperDrop1ShowTick() const { return m_SuperDrop1ShowTick; }
    void SetSuperDrop1ShowTick(int v) { m_SuperDrop1ShowTick = v; }
    int GetSuperDrop2ShowTick() const { return m_SuperDrop2ShowTick; }
    void SetSuperDrop2ShowTick(int v) { m_SuperDrop2ShowTick = v; }
    int GetSuperDrop3ShowTick() const { return m_SuperDrop3ShowTick; }
    void SetSuperDrop3ShowTick(int v) { m_SuperDrop3ShowTick = v; }
    int GetIsSkillBookShow() const { return m_IsSkillBookShow; }
    void SetIsSkillBookShow(int v) { m_IsSkillBookShow = v; }
    int GetIsStoneShow() const { return m_IsStoneShow; }
    void SetIsStoneShow(int v) { m_IsStoneShow = v; }
    int GetIsTreasureShow() const { return m_IsTreasureShow; }
    void SetIsTreasureShow(int v) { m_IsTreasureShow = v; }
    int GetIsSuperDrop1Show() const { return m_IsSuperDrop1Show; }
    void SetIsSuperDrop1Show(int v) { m_IsSuperDrop1Show = v; }
    int GetIsSuperDrop2Show() const { return m_IsSuperDrop2Show; }
    void SetIsSuperDrop2Show(int v) { m_IsSuperDrop2Show = v; }
    int GetIsSuperDrop3Show() const { return m_IsSuperDrop3Show; }
    void SetIsSuperDrop3Show(int v) { m_IsSuperDrop3Show = v; }

    // The list's script view, made on the first request.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    // The twelve show ticks and flags become 0; the lists stay.
    void Clear();
    // After a reload of the item table: every entry looks its item type up
    // again; one the table lost keeps its place with a null item (logged).
    void ReRefreshItemData();

private:
    const tagDropItemList* Entry(int type, int index) const;

    // One list per drop type, each owning its entries.
    std::vector<std::unique_ptr<AList<tagDropItemList>>> m_DropLists;
    const tagZorvNPC* m_NPCData;
    BYTE m_Inited = 0;
    AList<DropItemProperty> m_ByRate{true, 10};
    int m_SkillBookShowTick = 0;
    int m_StoneShowTick = 0;
    int m_TreasureShowTick = 0;
    int m_SuperDrop1ShowTick = 0;
    int m_SuperDrop2ShowTick = 0;
    int m_SuperDrop3ShowTick = 0;
    int m_IsSkillBookShow = 0;
    int m_IsStoneShow = 0;
    int m_IsTreasureShow = 0;
    int m_IsSuperDrop1Show = 0;
    int m_IsSuperDrop2Show = 0;
    int m_IsSuperDrop3Show = 0;
    ScriptViewHolder<NPCDrop> m_View;
};

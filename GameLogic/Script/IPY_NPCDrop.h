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
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_DropItemProperty;
class NPCDrop;
struct IPY_Item;
struct tagZorvNPC;

// The view's methods (IPY_ViewRows.h); `d` is the bound object.
#define IPY_NPCDROP_ROWS(ROW, AS, OWN)                                                          \
    /* The NPC type's record the list belongs to, as the shared game data */                   \
    /* holds it; None for a list of no type. */                                                 \
    ROW(tagZorvNPC*, GetNPCData, (), return const_cast<tagZorvNPC*>(d.GetNPCData()))            \
    /* Appends count empty drop types after those there are. */                                 \
    ROW(void, SetItemDropTypeCount, (int count), d.SetItemDropTypeCount(count))                 \
    /* Asserts the item too ("curItem"); a drop type that does not exist */                     \
    /* takes nothing. */                                                                        \
    ROW(void, AddDropItem, (int dropType, IPY_Item* curItem),                                   \
        IPY_ASSERT(curItem);                                                                    \
        d.AddDropItem(dropType, curItem))                                                       \
    /* 0 for a drop type that does not exist. */                                                \
    ROW(int, GetDropItemCountByType, (int dropType), return d.GetDropItemCountByType(dropType)) \
    /* None without such a drop type or place, or for an item type the last */                  \
    /* reload of the game data lost. */                                                         \
    ROW(IPY_Item*, GetDropItemByIndex, (int dropType, int index),                               \
        return const_cast<IPY_Item*>(d.GetDropItemByIndex(dropType, index)))                    \
    ROW(bool, IsInited, (), return d.IsInited())                                                \
    ROW(void, SetInited, (bool flag), d.SetInited(flag))                                        \
    ROW(int, DropByRateItemCount, (), return d.DropByRateItemCount())                           \
    ROW(IPY_DropItemProperty*, DropByRateItemByIndex, (int index),                              \
        return IPY_DropItemProperty::ViewOf(d.DropByRateItemByIndex(index)))                    \
    /* The show ticks and flags become 0; the rest stays. */                                    \
    ROW(void, Clear, (), d.Clear())                                                             \
    ROW(int, GetSkillBookShowTick, (), return d.GetSkillBookShowTick())                         \
    ROW(void, SetSkillBookShowTick, (int value), d.SetSkillBookShowTick(value))                 \
    ROW(int, GetStoneShowTick, (), return d.GetStoneShowTick())                                 \
    ROW(void, SetStoneShowTick, (int value), d.SetStoneShowTick(value))                         \
    ROW(int, GetTreasureShowTick, (), return d.GetTreasureShowTick())                           \
    ROW(void, SetTreasureShowTick, (int value), d.SetTreasureShowTick(value))                   \
    ROW(int, GetSuperDrop1ShowTick, (), return d.GetSuperDrop1ShowTick())                       \
    ROW(void, SetSuperDrop1ShowTick, (int value), d.SetSuperDrop1ShowTick(value))               \
    ROW(int, GetSuperDrop2ShowTick, (), return d.GetSuperDrop2ShowTick())                       \
    ROW(void, SetSuperDrop2ShowTick, (int value), d.SetSuperDrop2ShowTick(value))               \
    ROW(int, GetSuperDrop3ShowTick, (), return d.GetSuperDrop3ShowTick())                       \
    ROW(void, SetSuperDrop3ShowTick, (int value), d.SetSuperDrop3ShowTick(value))               \
    ROW(int, GetIsSkillBookShow, (), return d.GetIsSkillBookShow())                             \
    ROW(void, SetIsSkillBookShow, (int value), d.SetIsSkillBookShow(value))                     \
    ROW(int, GetIsStoneShow, (), return d.GetIsStoneShow())                                     \
    ROW(void, SetIsStoneShow, (int value), d.SetIsStoneShow(value))                             \
    ROW(int, GetIsTreasureShow, (), return d.GetIsTreasureShow())                               \
    ROW(void, SetIsTreasureShow, (int value), d.SetIsTreasureShow(value))                       \
    ROW(int, GetIsSuperDrop1Show, (), return d.GetIsSuperDrop1Show())                           \
    ROW(void, SetIsSuperDrop1Show, (int value), d.SetIsSuperDrop1Show(value))                   \
    ROW(int, GetIsSuperDrop2Show, (), return d.GetIsSuperDrop2Show())                           \
    ROW(void, SetIsSuperDrop2Show, (int value), d.SetIsSuperDrop2Show(value))                   \
    ROW(int, GetIsSuperDrop3Show, (), return d.GetIsSuperDrop3Show())                           \
    ROW(void, SetIsSuperDrop3Show, (int value), d.SetIsSuperDrop3Show(value))

class IPY_NPCDrop : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_NPCDrop, NPCDrop)

    IPY_DECLARE(IPY_NPCDROP_ROWS)
};

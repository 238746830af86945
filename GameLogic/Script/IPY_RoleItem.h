#pragma once
// The scripts' handle on one slot of a player's pack (RoleItem): moving items
// between slots, reading the item in the slot and changing it, each change
// told to the owner's client. The slot makes its view on the first request
// and deletes it with itself (the pack's InitItems remakes its slots); a view
// that a script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance and GetInstance names itself
// ("IPY_RoleItem::<name>") as the trace point, asserts m_Instance and
// forwards to the slot's operation of the same name. On an empty slot the
// getters answer 0, False or None (the user data: the empty text) and the
// setters do nothing, but for the slot's own place.
#ifdef SWIG
%include "IPY_DataViewRows.h"
#else
#include "IPY_DataViewRows.h"
#endif

class RoleItem;
class IPY_SingleItem;
struct IPY_ZorvEffect;

// The view's methods (IPY_ViewRows.h); `s` is the bound object.
#define IPY_ROLEITEM_ROWS(ROW, AS, OWN)                                                                       \
    /* ---- Moving items ---- */                                                                              \
    /* Both assert the other slot too ("other->GetInstance()"). PutIn moves */                                \
    /* the other slot's item into this empty slot; Switch swaps the two items. */                             \
    /* Moving items. */                                                                                       \
    ROW(bool, PutIn, (IPY_RoleItem * other), return s.PutIn(&OtherSlot("IPY_RoleItem::PutIn", other)))        \
    ROW(bool, Switch, (IPY_RoleItem * other), return s.Switch(&OtherSlot("IPY_RoleItem::Switch", other)))     \
    /* The slot takes the item (refresh defaults to true: the client is told) */                              \
    /* and marks it as the owner's, at the slot's place. Nothing for None or */                               \
    /* an unbound item view. */                                                                               \
    ROW(void, AssignItem, (IPY_SingleItem * item, bool refresh),                                              \
        if (SingleItem* it = ItemOf(item)) s.AssignItem(it, refresh))                                         \
    ROW(void, AssignItem, (IPY_SingleItem * item), if (SingleItem* it = ItemOf(item)) s.AssignItem(it, true)) \
    /* Runs the slot's clear hook: in a player's pack the item goes back to */                                \
    /* the factory and the client is told. */                                                                 \
    ROW(void, Clear, (), s.Clear())                                                                           \
    ROW(void, Wipe, (), s.Wipe())                                                                             \
    ROW(void, Sync_Item, (), s.Sync_Item(0))                                                                  \
    ROW(int, IsEmpty, (), return s.IsEmpty() ? 1 : 0)                                                         \
    /* None for an empty slot. */                                                                             \
    ROW(IPY_SingleItem*, GetItem, (), return IPY_SingleItem::ViewOf(s.GetItem()))                             \
    /* Always gwitRoleItem (2). */                                                                            \
    ROW(int, GetGameWorldItemType, (), (void)s; return gwitRoleItem)                                          \
    /* The owner's ID, not the item's saved one. */                                                           \
    ROW(int, GetPlayerID, (), return static_cast<int>(s.GetPlayerID()))                                       \
    ROW(void, SetPlayerID, (int id), s.SetPlayerID(static_cast<DWORD>(id)))                                   \
    /* ---- The item's saved fields ---- */                                                                   \
    /* The item's saved fields. */                                                                            \
    ROW(int, GetCount, (), return s.GetCount())                                                               \
    ROW(int, GetItemPlaceType, (), return s.GetItemPlaceType())                                               \
    ROW(int, GetItemPlaceIndex, (), return s.GetItemPlaceIndex())                                             \
    ROW(int, GetIsBind, (), return s.GetIsBind())                                                             \
    ROW(int, GetGearScore, (), return static_cast<int>(s.GetGearScore()))                                     \
    /* The slot's own place changes even when it is empty. */                                                 \
    ROW(void, SetItemPlaceType, (int type), s.SetItemPlaceType(static_cast<WORD>(type)))                      \
    ROW(void, SetItemPlaceIndex, (int index), s.SetItemPlaceIndex(static_cast<WORD>(index)))                  \
    ROW(void, SetIsBind, (int bind), s.SetIsBind(static_cast<BYTE>(bind)))                                    \
    ROW(void, SetGearScore, (int score), s.SetGearScore(static_cast<DWORD>(score)))                           \
    ROW(void, SetIsSuite, (bool suite), s.SetIsSuite(suite ? 1 : 0))                                          \
    /* A count of 0 or below clears the slot. */                                                              \
    ROW(void, SetCount, (int count), s.SetCount(count))                                                       \
    ROW(void, SetIsLocked, (bool locked), s.SetIsLocked(locked ? 1 : 0))                                      \
    ROW(void, SetRemainHour, (int hours), s.SetRemainHour(hours))                                             \
    ROW(void, SetGUID, (char* guid), s.SetGUID(ipy::Text(guid)))                                              \
    ROW(void, SetCreateTime, (char* text), s.SetCreateTime(ipy::Text(text)))                                  \
    /* ---- The item's item type ---- */                                                                      \
    /* The item type's values (MS_ITEM_TYPE_SLOT_PROPERTIES). */ \
    IPY_GETTER_ROWS(MS_ITEM_TYPE_SLOT_PROPERTIES, ROW) \
    ROW(int, GetItemTypeID, (), return static_cast<int>(s.GetItemTypeID()))                                   \
    ROW(int, GetPackCount, (), return s.GetPackCount())                                                       \
    ROW(int, GetAddSkillCount, (), return s.GetAddSkillCount())                                               \
    ROW(int, GetRemainHour, (), return s.GetRemainHour())                                                     \
    ROW(int, GetEffectCount, (), return s.GetEffectCount())                                                   \
    ROW(int, JobCanUse, (int job), return s.JobCanUse(job))                                                   \
    ROW(int, GetAddSkill, (int index), return s.GetAddSkill(index))                                           \
    /* The effect belongs to the item type, which the scripts never change. */                                \
    ROW(IPY_ZorvEffect*, GetEffectByIndex, (int index),                                                       \
        return const_cast<IPY_ZorvEffect*>(s.GetEffectByIndex(index)))                                        \
    ROW(bool, GetIsLocked, (), return s.GetIsLocked() != 0)                                                   \
    ROW(bool, GetIsSuite, (), return s.GetIsSuite() != 0)                                                     \
    ROW(bool, GetIsDeadLocked, (), return s.GetIsDeadLocked() != 0)                                           \
    ROW(char*, GetName, (), return const_cast<char*>(s.GetName()))                                            \
    ROW(char*, GetGUID, (), return const_cast<char*>(s.GetGUID()))                                            \
    ROW(char*, GetCreateTime, (), return const_cast<char*>(s.GetCreateTime()))                                \
    ROW(char*, GetUserData, (), return ipy::ReturnText(s.GetUserData()))                                      \
    /* The item's saved record as Base64; None for an empty slot. */                                          \
    ROW(char*, GetB64ItemData, (), return const_cast<char*>(s.GetB64ItemData()))                              \
    /* ---- User attributes of the item; the client is told of a change ---- */                               \
    /* User attributes of the item. */                                                                        \
    ROW(void, SetUserAttr, (int type, int value), s.SetUserAttr(type, value))                                 \
    ROW(int, GetUserAttr, (int type), return s.GetUserAttr(type))                                             \
    ROW(bool, AddUserAttr, (int type, int value), return s.AddUserAttr(type, value))                          \
    ROW(bool, DelUserAttr, (int type, int value), return s.DelUserAttr(type, value))                          \
    ROW(void, ClearUserAttr, (int type), s.ClearUserAttr(type))                                               \
    ROW(int, GetUserAttrCount, (int type), return s.GetUserAttrCount(type))                                   \
    ROW(int, GetUserAttrByIndex, (int type, int index), return s.GetUserAttrByIndex(type, index))             \
    ROW(bool, UpdataUserAttrByIndex, (int type, int index, int value),                                        \
        return s.UpdataUserAttrByIndex(type, index, value))

class IPY_RoleItem : public ScriptView
{
    IPY_VIEW_FRAME(IPY_RoleItem, RoleItem)

    IPY_DECLARE(IPY_ROLEITEM_ROWS)

    // The second assertion of the methods that take another slot's view:
    // names the call again, then asserts "other->GetInstance()".
    static RoleItem& OtherSlot(const char* trace, IPY_RoleItem* other);
};

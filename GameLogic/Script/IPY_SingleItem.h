#pragma once
// The scripts' view of one item object (SingleItem): its item type's
// properties, its saved record and its user attributes. The item makes its
// view on the first request and deletes it with itself; items are pooled, so
// the view follows its item object from one turn to the next. A view that a
// script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance and GetInstance names itself
// ("IPY_SingleItem::<name>") as the trace point, asserts m_Instance and
// forwards to the item's operation of the same name.
#ifdef SWIG
%include "IPY_DataViewRows.h"
#else
#include "IPY_DataViewRows.h"
#endif

class SingleItem;
struct IPY_ZorvEffect;

// The view's methods (IPY_ViewRows.h); `i` is the bound object.
#define IPY_SINGLEITEM_ROWS(ROW, AS, OWN)                                                                     \
    /* ---- The item type's properties: 0 without an item type ---- */                                        \
    /* The item type's values (MS_ITEM_TYPE_PROPERTIES). */ \
    IPY_GETTER_ROWS(MS_ITEM_TYPE_PROPERTIES, ROW) \
    ROW(int, GetAddSkillCount, (), return i.GetAddSkillCount())                                               \
    /* The item type's own ID, not the saved record's field. */                                               \
    ROW(int, GetItemTypeID, (), return static_cast<int>(i.GetItemTypeID()))                                   \
    /* The empty text without an item type. */                                                                \
    ROW(char*, GetName, (), return ipy::ReturnText(i.GetName()))                                              \
    /* 1 without an item type. */                                                                             \
    ROW(int, GetPackCount, (), return i.GetPackCount())                                                       \
    ROW(int, JobCanUse, (int job), return i.JobCanUse(job))                                                   \
    ROW(int, GetAddSkill, (int index), return i.GetAddSkill(index))                                           \
    ROW(int, GetEffectCount, (), return i.GetEffectCount())                                                   \
    /* None outside the item type's effects, or without an item type. */                                      \
    /* The effect belongs to the item type, which the scripts never change. */                                \
    ROW(IPY_ZorvEffect*, GetEffectByIndex, (int index),                                                       \
        return const_cast<IPY_ZorvEffect*>(i.GetEffectByIndex(index)))                                        \
    ROW(bool, IsEmpty, (), return i.IsEmpty())                                                                \
    /* Always gwitSingleItem (1). */                                                                          \
    ROW(int, GetGameWorldItemType, (), (void)i; return gwitSingleItem)                                        \
    /* This item becomes a copy of the other one (saved fields, attributes, */                                \
    /* item type); each keeps a record of its own. Nothing for None, an */                                    \
    /* unbound view, or an item without a record. */                                                          \
    ROW(void, Assign, (IPY_SingleItem * other), if (other && other->m_Instance) i.Assign(*other->m_Instance)) \
    /* Gives the item back to the map's item factory; the view stays with the */                              \
    /* pooled item object. */                                                                                 \
    ROW(void, Clear, (), i.Clear())                                                                           \
    /* ---- The saved record: 0 or the empty text without one ---- */                                         \
    /* The saved record. */                                                                                   \
    ROW(int, GetPlayerID, (), return static_cast<int>(i.GetPlayerID()))                                       \
    ROW(int, GetCount, (), return i.GetCount())                                                               \
    ROW(int, GetItemPlaceType, (), return i.GetItemPlaceType())                                               \
    ROW(int, GetItemPlaceIndex, (), return i.GetItemPlaceIndex())                                             \
    ROW(int, GetIsBind, (), return i.GetIsBind())                                                             \
    ROW(int, GetGearScore, (), return static_cast<int>(i.GetGearScore()))                                     \
    ROW(int, GetIsLocked, (), return i.GetIsLocked())                                                         \
    ROW(int, GetRemainHour, (), return i.GetRemainHour())                                                     \
    ROW(bool, GetIsSuite, (), return i.GetIsSuite() != 0)                                                     \
    ROW(char*, GetCreateTime, (), return ipy::ReturnText(i.GetCreateTime()))                                  \
    ROW(char*, GetGUID, (), return ipy::ReturnText(i.GetGUID()))                                              \
    ROW(char*, GetUserData, (), return ipy::ReturnText(i.GetUserData()))                                      \
    /* Setters: nothing without a record; nothing is sent to any client. */                                   \
    ROW(void, SetPlayerID, (int id), i.SetPlayerID(static_cast<DWORD>(id)))                                   \
    /* Low 8 bits. */                                                                                         \
    ROW(void, SetItemPlaceType, (int type), i.SetItemPlaceType(static_cast<BYTE>(type)))                      \
    /* Low 16 bits. */                                                                                        \
    ROW(void, SetItemPlaceIndex, (int index), i.SetItemPlaceIndex(static_cast<WORD>(index)))                  \
    ROW(void, SetIsBind, (int bind), i.SetIsBind(static_cast<BYTE>(bind)))                                    \
    ROW(void, SetGearScore, (int score), i.SetGearScore(static_cast<DWORD>(score)))                           \
    ROW(void, SetIsLocked, (int locked), i.SetIsLocked(static_cast<BYTE>(locked)))                            \
    ROW(void, SetRemainHour, (int hours), i.SetRemainHour(hours))                                             \
    ROW(void, SetIsSuite, (bool suite), i.SetIsSuite(suite ? 1 : 0))                                          \
    /* A count of 0 or below gives the item back to the factory. */                                           \
    ROW(void, SetCount, (int count), i.SetCount(count))                                                       \
    ROW(void, SetCreateTime, (char* text), i.SetCreateTime(ipy::Text(text)))                                  \
    ROW(void, SetGUID, (char* guid), i.SetGUID(ipy::Text(guid)))                                              \
    /* The first `length` bytes of the text become the user data (never more */                               \
    /* than the text holds) and the attributes are rebuilt from it; length 0 */                               \
    /* empties the stored text and keeps the attributes. */                                                   \
    /* The script's length never reaches past the text it gave. */                                            \
    ROW(void, SetUserData, (char* text, int length),                                                          \
        const int held = text ? int(std::strlen(text)) : 0;                                                   \
        i.SetUserData(text ? text : "", length > held ? held : length))                                       \
    /* ---- User attributes (even types one value, odd types a list) ---- */                                  \
    /* User attributes. */                                                                                    \
    ROW(void, SetUserAttr, (int type, int value), i.SetUserAttr(type, value))                                 \
    ROW(int, GetUserAttr, (int type), return i.GetUserAttr(type))                                             \
    ROW(bool, AddUserAttr, (int type, int value), return i.AddUserAttr(type, value))                          \
    ROW(bool, DelUserAttr, (int type, int value), return i.DelUserAttr(type, value))                          \
    ROW(void, ClearUserAttr, (int type), i.ClearUserAttr(type))                                               \
    ROW(int, GetUserAttrCount, (int type), return i.GetUserAttrCount(type))                                   \
    ROW(int, GetUserAttrByIndex, (int type, int index), return i.GetUserAttrByIndex(type, index))

class IPY_SingleItem : public ScriptView
{
    IPY_VIEW_FRAME(IPY_SingleItem, SingleItem)

    IPY_DECLARE(IPY_SINGLEITEM_ROWS)
};

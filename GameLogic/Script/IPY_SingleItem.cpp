// The item view's methods, one row each: the frame names the call
// ("IPY_SingleItem::<name>") and asserts m_Instance, then the row forwards to
// the bound item `i`.
#include "IPY_SingleItem.h"

#include <cstring>

#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "IPY_ScriptText.h"
#include "IPY_ViewFrame.h"
#include "foundation/GameDefine.h"

#define IPY_ITEM_METHOD(ret, name, params, ...)          \
    ret IPY_SingleItem::name params                      \
    {                                                    \
        SingleItem& i = Bound("IPY_SingleItem::" #name); \
        __VA_ARGS__;                                     \
    }

IPY_SingleItem::~IPY_SingleItem()
{
    m_Instance = nullptr;
}

SingleItem& IPY_SingleItem::Bound(const char* trace)
{
    return ipy::BoundInstance(m_Instance, trace);
}

void IPY_SingleItem::InstallMaker()
{
    ipy::InstallBoundViewMaker<IPY_SingleItem, SingleItem>();
}

IPY_SingleItem* IPY_SingleItem::ViewOf(SingleItem* item)
{
    return item ? static_cast<IPY_SingleItem*>(item->GetIPYObject()) : nullptr;
}

// The item type's properties.
#define IPY_ITEM_TYPE_ROW(getter, column) IPY_ITEM_METHOD(int, getter, (), return i.getter())
MS_ITEM_TYPE_PROPERTIES(IPY_ITEM_TYPE_ROW)
#undef IPY_ITEM_TYPE_ROW
IPY_ITEM_METHOD(int, GetItemTypeID, (), return static_cast<int>(i.GetItemTypeID()))
IPY_ITEM_METHOD(char*, GetName, (), return ipy::ReturnText(i.GetName()))
IPY_ITEM_METHOD(int, GetPackCount, (), return i.GetPackCount())
IPY_ITEM_METHOD(int, JobCanUse, (int job), return i.JobCanUse(job))
IPY_ITEM_METHOD(int, GetAddSkill, (int index), return i.GetAddSkill(index))
IPY_ITEM_METHOD(int, GetAddSkillCount, (), return i.GetAddSkillCount())
IPY_ITEM_METHOD(int, GetEffectCount, (), return i.GetEffectCount())
// The effect belongs to the item type, which the scripts never change.
IPY_ITEM_METHOD(IPY_ZorvEffect*, GetEffectByIndex, (int index),
                return const_cast<IPY_ZorvEffect*>(i.GetEffectByIndex(index)))
IPY_ITEM_METHOD(bool, IsEmpty, (), return i.IsEmpty())
IPY_ITEM_METHOD(int, GetGameWorldItemType, (), (void)i; return gwitSingleItem)
IPY_ITEM_METHOD(void, Assign, (IPY_SingleItem * other), if (other && other->m_Instance) i.Assign(*other->m_Instance))
IPY_ITEM_METHOD(void, Clear, (), i.Clear())

// The saved record.
IPY_ITEM_METHOD(int, GetPlayerID, (), return static_cast<int>(i.GetPlayerID()))
IPY_ITEM_METHOD(int, GetCount, (), return i.GetCount())
IPY_ITEM_METHOD(int, GetItemPlaceType, (), return i.GetItemPlaceType())
IPY_ITEM_METHOD(int, GetItemPlaceIndex, (), return i.GetItemPlaceIndex())
IPY_ITEM_METHOD(int, GetIsBind, (), return i.GetIsBind())
IPY_ITEM_METHOD(int, GetGearScore, (), return static_cast<int>(i.GetGearScore()))
IPY_ITEM_METHOD(int, GetIsLocked, (), return i.GetIsLocked())
IPY_ITEM_METHOD(int, GetRemainHour, (), return i.GetRemainHour())
IPY_ITEM_METHOD(bool, GetIsSuite, (), return i.GetIsSuite() != 0)
IPY_ITEM_METHOD(char*, GetCreateTime, (), return ipy::ReturnText(i.GetCreateTime()))
IPY_ITEM_METHOD(char*, GetGUID, (), return ipy::ReturnText(i.GetGUID()))
IPY_ITEM_METHOD(char*, GetUserData, (), return ipy::ReturnText(i.GetUserData()))
IPY_ITEM_METHOD(void, SetPlayerID, (int id), i.SetPlayerID(static_cast<DWORD>(id)))
IPY_ITEM_METHOD(void, SetItemPlaceType, (int type), i.SetItemPlaceType(static_cast<BYTE>(type)))
IPY_ITEM_METHOD(void, SetItemPlaceIndex, (int index), i.SetItemPlaceIndex(static_cast<WORD>(index)))
IPY_ITEM_METHOD(void, SetIsBind, (int bind), i.SetIsBind(static_cast<BYTE>(bind)))
IPY_ITEM_METHOD(void, SetGearScore, (int score), i.SetGearScore(static_cast<DWORD>(score)))
IPY_ITEM_METHOD(void, SetIsLocked, (int locked), i.SetIsLocked(static_cast<BYTE>(locked)))
IPY_ITEM_METHOD(void, SetRemainHour, (int hours), i.SetRemainHour(hours))
IPY_ITEM_METHOD(void, SetIsSuite, (bool suite), i.SetIsSuite(suite ? 1 : 0))
IPY_ITEM_METHOD(void, SetCount, (int count), i.SetCount(count))
IPY_ITEM_METHOD(void, SetCreateTime, (char* text), i.SetCreateTime(ipy::Text(text)))
IPY_ITEM_METHOD(void, SetGUID, (char* guid), i.SetGUID(ipy::Text(guid)))
// The script's length never reaches past the text it gave.
IPY_ITEM_METHOD(void, SetUserData, (char* text, int length), const int held = text ? int(std::strlen(text)) : 0;
                i.SetUserData(text ? text : "", length > held ? held : length))

// User attributes.
IPY_ITEM_METHOD(void, SetUserAttr, (int type, int value), i.SetUserAttr(type, value))
IPY_ITEM_METHOD(int, GetUserAttr, (int type), return i.GetUserAttr(type))
IPY_ITEM_METHOD(bool, AddUserAttr, (int type, int value), return i.AddUserAttr(type, value))
IPY_ITEM_METHOD(bool, DelUserAttr, (int type, int value), return i.DelUserAttr(type, value))
IPY_ITEM_METHOD(void, ClearUserAttr, (int type), i.ClearUserAttr(type))
IPY_ITEM_METHOD(int, GetUserAttrCount, (int type), return i.GetUserAttrCount(type))
IPY_ITEM_METHOD(int, GetUserAttrByIndex, (int type, int index), return i.GetUserAttrByIndex(type, index))

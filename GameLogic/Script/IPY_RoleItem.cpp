// The slot view's methods, one row each: the frame names the call
// ("IPY_RoleItem::<name>") and asserts m_Instance, then the row forwards to
// the bound slot `s`.
#include "IPY_RoleItem.h"

#include "GameLogic/GameWorld/Items/RoleItem.h"
#include "IPY_ScriptText.h"
#include "IPY_SingleItem.h"
#include "IPY_ViewFrame.h"
#include "foundation/GameDefine.h"

#define IPY_SLOT_METHOD(ret, name, params, ...)        \
    ret IPY_RoleItem::name params                      \
    {                                                  \
        RoleItem& s = Bound("IPY_RoleItem::" #name);   \
        __VA_ARGS__;                                   \
    }

namespace
{
SingleItem* ItemOf(IPY_SingleItem* item)
{
    return item ? item->GetInstance() : nullptr;
}
} // namespace

IPY_RoleItem::~IPY_RoleItem()
{
    m_Instance = nullptr;
}

RoleItem& IPY_RoleItem::Bound(const char* trace)
{
    return ipy::BoundInstance(m_Instance, trace);
}

void IPY_RoleItem::InstallMaker()
{
    ipy::InstallBoundViewMaker<IPY_RoleItem, RoleItem>();
}

RoleItem& IPY_RoleItem::OtherSlot(const char* trace, IPY_RoleItem* other)
{
    SetTracePoint(trace);
    if (!other || !other->GetInstance())
        PyAssertFail("other->GetInstance()");
    return *other->GetInstance();
}

IPY_RoleItem* IPY_RoleItem::ViewOf(RoleItem* slot)
{
    return slot ? static_cast<IPY_RoleItem*>(slot->GetIPYObject()) : nullptr;
}

// Moving items.
IPY_SLOT_METHOD(bool, PutIn, (IPY_RoleItem * other), return s.PutIn(&OtherSlot("IPY_RoleItem::PutIn", other)))
IPY_SLOT_METHOD(bool, Switch, (IPY_RoleItem * other), return s.Switch(&OtherSlot("IPY_RoleItem::Switch", other)))
IPY_SLOT_METHOD(void, AssignItem, (IPY_SingleItem * item, bool refresh),
                if (SingleItem* it = ItemOf(item)) s.AssignItem(it, refresh))
IPY_SLOT_METHOD(void, AssignItem, (IPY_SingleItem * item), if (SingleItem* it = ItemOf(item)) s.AssignItem(it, true))
IPY_SLOT_METHOD(void, Clear, (), s.Clear())
IPY_SLOT_METHOD(void, Wipe, (), s.Wipe())
IPY_SLOT_METHOD(void, Sync_Item, (), s.Sync_Item(0))
IPY_SLOT_METHOD(int, IsEmpty, (), return s.IsEmpty() ? 1 : 0)
IPY_SLOT_METHOD(IPY_SingleItem*, GetItem, (), return IPY_SingleItem::ViewOf(s.GetItem()))
IPY_SLOT_METHOD(int, GetGameWorldItemType, (), (void)s; return gwitRoleItem)
IPY_SLOT_METHOD(int, GetPlayerID, (), return static_cast<int>(s.GetPlayerID()))
IPY_SLOT_METHOD(void, SetPlayerID, (int id), s.SetPlayerID(static_cast<DWORD>(id)))

// The item's saved fields.
IPY_SLOT_METHOD(int, GetCount, (), return s.GetCount())
IPY_SLOT_METHOD(int, GetItemPlaceType, (), return s.GetItemPlaceType())
IPY_SLOT_METHOD(int, GetItemPlaceIndex, (), return s.GetItemPlaceIndex())
IPY_SLOT_METHOD(int, GetIsBind, (), return s.GetIsBind())
IPY_SLOT_METHOD(int, GetGearScore, (), return static_cast<int>(s.GetGearScore()))
IPY_SLOT_METHOD(void, SetItemPlaceType, (int type), s.SetItemPlaceType(static_cast<WORD>(type)))
IPY_SLOT_METHOD(void, SetItemPlaceIndex, (int index), s.SetItemPlaceIndex(static_cast<WORD>(index)))
IPY_SLOT_METHOD(void, SetIsBind, (int bind), s.SetIsBind(static_cast<BYTE>(bind)))
IPY_SLOT_METHOD(void, SetGearScore, (int score), s.SetGearScore(static_cast<DWORD>(score)))
IPY_SLOT_METHOD(void, SetIsSuite, (bool suite), s.SetIsSuite(suite ? 1 : 0))
IPY_SLOT_METHOD(void, SetCount, (int count), s.SetCount(count))
IPY_SLOT_METHOD(void, SetIsLocked, (bool locked), s.SetIsLocked(locked ? 1 : 0))
IPY_SLOT_METHOD(void, SetRemainHour, (int hours), s.SetRemainHour(hours))
IPY_SLOT_METHOD(void, SetGUID, (char* guid), s.SetGUID(ipy::Text(guid)))
IPY_SLOT_METHOD(void, SetCreateTime, (char* text), s.SetCreateTime(ipy::Text(text)))

// The item's item type.
#define IPY_SLOT_TYPE_ROW(getter, column) IPY_SLOT_METHOD(int, getter, (), return s.getter())
MS_ITEM_TYPE_SLOT_PROPERTIES(IPY_SLOT_TYPE_ROW)
#undef IPY_SLOT_TYPE_ROW
IPY_SLOT_METHOD(int, GetItemTypeID, (), return static_cast<int>(s.GetItemTypeID()))
IPY_SLOT_METHOD(int, GetPackCount, (), return s.GetPackCount())
IPY_SLOT_METHOD(int, GetAddSkillCount, (), return s.GetAddSkillCount())
IPY_SLOT_METHOD(int, GetRemainHour, (), return s.GetRemainHour())
IPY_SLOT_METHOD(int, GetEffectCount, (), return s.GetEffectCount())
IPY_SLOT_METHOD(int, JobCanUse, (int job), return s.JobCanUse(job))
IPY_SLOT_METHOD(int, GetAddSkill, (int index), return s.GetAddSkill(index))
// The effect belongs to the item type, which the scripts never change.
IPY_SLOT_METHOD(IPY_ZorvEffect*, GetEffectByIndex, (int index),
                return const_cast<IPY_ZorvEffect*>(s.GetEffectByIndex(index)))
IPY_SLOT_METHOD(bool, GetIsLocked, (), return s.GetIsLocked() != 0)
IPY_SLOT_METHOD(bool, GetIsSuite, (), return s.GetIsSuite() != 0)
IPY_SLOT_METHOD(bool, GetIsDeadLocked, (), return s.GetIsDeadLocked() != 0)
IPY_SLOT_METHOD(char*, GetName, (), return const_cast<char*>(s.GetName()))
IPY_SLOT_METHOD(char*, GetGUID, (), return const_cast<char*>(s.GetGUID()))
IPY_SLOT_METHOD(char*, GetCreateTime, (), return const_cast<char*>(s.GetCreateTime()))
IPY_SLOT_METHOD(char*, GetUserData, (), return ipy::ReturnText(s.GetUserData()))
IPY_SLOT_METHOD(char*, GetB64ItemData, (), return const_cast<char*>(s.GetB64ItemData()))

// User attributes of the item.
IPY_SLOT_METHOD(void, SetUserAttr, (int type, int value), s.SetUserAttr(type, value))
IPY_SLOT_METHOD(int, GetUserAttr, (int type), return s.GetUserAttr(type))
IPY_SLOT_METHOD(bool, AddUserAttr, (int type, int value), return s.AddUserAttr(type, value))
IPY_SLOT_METHOD(bool, DelUserAttr, (int type, int value), return s.DelUserAttr(type, value))
IPY_SLOT_METHOD(void, ClearUserAttr, (int type), s.ClearUserAttr(type))
IPY_SLOT_METHOD(int, GetUserAttrCount, (int type), return s.GetUserAttrCount(type))
IPY_SLOT_METHOD(int, GetUserAttrByIndex, (int type, int index), return s.GetUserAttrByIndex(type, index))
IPY_SLOT_METHOD(bool, UpdataUserAttrByIndex, (int type, int index, int value),
                return s.UpdataUserAttrByIndex(type, index, value))

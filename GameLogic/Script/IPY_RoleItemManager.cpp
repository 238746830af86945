// The item-manager view's methods, one row each: the frame names the call
// ("IPY_RoleItemManager::<name>") and asserts m_Instance, then the row
// forwards to the bound manager `m`.
#include "IPY_RoleItemManager.h"

#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "IPY_RoleItem.h"
#include "IPY_RolePack.h"
#include "IPY_ViewFrame.h"

#define IPY_ITEM_MANAGER_METHOD(ret, name, params, ...)           \
    ret IPY_RoleItemManager::name params                          \
    {                                                             \
        RoleItemManager& m = Bound("IPY_RoleItemManager::" #name); \
        __VA_ARGS__;                                              \
    }

IPY_RoleItemManager::~IPY_RoleItemManager()
{
    m_Instance = nullptr;
}

RoleItemManager& IPY_RoleItemManager::Bound(const char* trace)
{
    return ipy::BoundInstance(m_Instance, trace);
}

void IPY_RoleItemManager::InstallMaker()
{
    ipy::InstallBoundViewMaker<IPY_RoleItemManager, RoleItemManager>();
}

IPY_ITEM_MANAGER_METHOD(IPY_RolePack*, GetPack, (int type), RolePack* pack = m.GetPack(type);
                        return pack ? static_cast<IPY_RolePack*>(pack->GetIPYObject()) : nullptr)
IPY_ITEM_MANAGER_METHOD(int, GetPackCount, (), return m.GetPackCount())
IPY_ITEM_MANAGER_METHOD(void, InitPackType, (int count), m.InitPackType(count))
IPY_ITEM_MANAGER_METHOD(bool, DeleteItem, (IPY_RoleItem * other),
                        return m.DeleteItem(&IPY_RoleItem::OtherSlot("IPY_RoleItemManager::DeleteItem", other)))

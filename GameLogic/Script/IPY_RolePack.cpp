// The pack view's methods, one row each: the frame names the call
// ("IPY_RolePack::<name>") and asserts m_Instance, then the row forwards to
// the bound pack `p`.
#include "IPY_RolePack.h"

#include "GameLogic/GameWorld/Items/RolePack.h"
#include "IPY_RoleItem.h"
#include "IPY_ViewFrame.h"

#define IPY_PACK_METHOD(ret, name, params, ...)        \
    ret IPY_RolePack::name params                      \
    {                                                  \
        RolePack& p = Bound("IPY_RolePack::" #name);   \
        __VA_ARGS__;                                   \
    }

IPY_RolePack::~IPY_RolePack()
{
    m_Instance = nullptr;
}

RolePack& IPY_RolePack::Bound(const char* trace)
{
    return ipy::BoundInstance(m_Instance, trace);
}

void IPY_RolePack::InstallMaker()
{
    ipy::InstallBoundViewMaker<IPY_RolePack, RolePack>();
}

IPY_PACK_METHOD(IPY_RoleItem*, GetAt, (int index), return IPY_RoleItem::ViewOf(p.GetAt(index)))
IPY_PACK_METHOD(int, GetCount, (), return p.GetCount())
IPY_PACK_METHOD(void, SetCount, (int count), p.SetCount(count))
IPY_PACK_METHOD(int, GetMaxCount, (), return p.GetMaxCount())
IPY_PACK_METHOD(void, InitItems, (int count), p.InitItems(count))
IPY_PACK_METHOD(void, WipePack, (int begin, int end), p.WipePack(begin, end))
IPY_PACK_METHOD(void, Sync_Refresh, (), p.Sync_Refresh())
IPY_PACK_METHOD(void, Sync_PackCanUseCount, (), p.Sync_PackCanUseCount())

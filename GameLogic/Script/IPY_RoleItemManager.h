#pragma once
// The scripts' handle on all packs of a player (RoleItemManager). The
// manager makes its view on the first request and deletes it with itself; a
// view that a script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_RoleItemManager::<name>")
// as the trace point, asserts m_Instance and forwards to the manager.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class RoleItemManager;
class IPY_RolePack;
class IPY_RoleItem;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_ROLEITEMMANAGER_ROWS(ROW, AS, OWN)                                                   \
    /* The view of the pack at that position; None outside the packs. */                         \
    ROW(IPY_RolePack*, GetPack, (int type),                                                      \
        RolePack* pack = m.GetPack(type);                                                        \
        return pack ? static_cast<IPY_RolePack*>(pack->GetIPYObject()) : nullptr)                \
    ROW(int, GetPackCount, (), return m.GetPackCount())                                          \
    /* Appends packs without slots. */                                                           \
    ROW(void, InitPackType, (int count), m.InitPackType(count))                                  \
    /* Asserts the slot too ("other->GetInstance()"). Gives the slot's item */                   \
    /* back to the factory and tells the client; False for an empty slot. */                     \
    ROW(bool, DeleteItem, (IPY_RoleItem * other),                                                \
        return m.DeleteItem(&IPY_RoleItem::OtherSlot("IPY_RoleItemManager::DeleteItem", other)))

class IPY_RoleItemManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_RoleItemManager, RoleItemManager)

    IPY_DECLARE(IPY_ROLEITEMMANAGER_ROWS)
};

// The slot view's methods, one row each: the frame names the call
// ("IPY_RoleItem::<name>") and asserts m_Instance, then the row forwards to
// the bound slot `s`.
#include "IPY_RoleItem.h"

#include "GameLogic/GameWorld/Items/RoleItem.h"
#include "IPY_ScriptText.h"
#include "IPY_SingleItem.h"
#include "ShareDefine/IPY_ViewFrame.h"
#include "foundation/GameDefine.h"

namespace
{
SingleItem* ItemOf(IPY_SingleItem* item)
{
    return item ? item->GetInstance() : nullptr;
}
} // namespace

RoleItem& IPY_RoleItem::OtherSlot(const char* trace, IPY_RoleItem* other)
{
    SetTracePoint(trace);
    if (!other || !other->GetInstance())
        PyAssertFail("other->GetInstance()");
    return *other->GetInstance();
}

// The item's item type.

IPY_DEFINE_FRAME(IPY_RoleItem, RoleItem)

#define IPY_VIEW IPY_RoleItem
#define IPY_BOUND s
IPY_DEFINE(IPY_ROLEITEM_ROWS)

#pragma once
// The scripts' handle on one pack of a player (RolePack): its slots, how many
// of them the player may use, and the pack told to the client as a whole.
// The pack makes its view on the first request and deletes it with itself; a
// view that a script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_RolePack::<name>") as the
// trace point, asserts m_Instance and forwards to the pack.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class RolePack;
class IPY_RoleItem;

// The view's methods (IPY_ViewRows.h); `p` is the bound object.
#define IPY_ROLEPACK_ROWS(ROW, AS, OWN)                                                 \
    /* The slot's view; None outside the slots (slots beyond the usable count */        \
    /* are given too). */                                                               \
    ROW(IPY_RoleItem*, GetAt, (int index), return IPY_RoleItem::ViewOf(p.GetAt(index))) \
    /* The usable count. */                                                             \
    ROW(int, GetCount, (), return p.GetCount())                                         \
    /* At most the number of slots; nothing is sent. */                                 \
    ROW(void, SetCount, (int count), p.SetCount(count))                                 \
    /* The number of slots. */                                                          \
    ROW(int, GetMaxCount, (), return p.GetMaxCount())                                   \
    /* New empty slots (the old ones go with their views); usable count 0. */           \
    ROW(void, InitItems, (int count), p.InitItems(count))                               \
    /* Empties the slots from begin to end and tells the client the range. */           \
    ROW(void, WipePack, (int begin, int end), p.WipePack(begin, end))                   \
    /* Sends the items of the usable slots. */                                          \
    ROW(void, Sync_Refresh, (), p.Sync_Refresh())                                       \
    /* Sends the usable count. */                                                       \
    ROW(void, Sync_PackCanUseCount, (), p.Sync_PackCanUseCount())

class IPY_RolePack : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_RolePack, RolePack)

    IPY_DECLARE(IPY_ROLEPACK_ROWS)
};

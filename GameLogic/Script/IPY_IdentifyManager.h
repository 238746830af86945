#pragma once
// The scripts' view of the result holder of one item service of a player
// (IdentifyManager): the scripts write the result and its entries, then send
// it with one of the three notify methods. The holder makes its view on the
// first request and deletes it with itself; a view that a script makes
// itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_IdentifyManager::<name>")
// as the trace point, asserts m_Instance and forwards.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IdentifyManager;
class IPY_IdentifyItem;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_IDENTIFYMANAGER_ROWS(ROW, AS, OWN)                                        \
    ROW(int, GetResult, (), return m.GetResult())                                     \
    ROW(void, SetResult, (int value), m.SetResult(value))                             \
    ROW(int, GetIdentifyIndex, (), return m.GetIdentifyIndex())                       \
    ROW(void, SetIdentifyIndex, (int value), m.SetIdentifyIndex(value))               \
    ROW(int, GetIdentifyCount, (), return m.GetIdentifyCount())                       \
    ROW(void, SetIdentifyCount, (int value), m.SetIdentifyCount(value))               \
    ROW(int, GetCanContinue, (), return m.GetCanContinue())                           \
    ROW(void, SetCanContinue, (int value), m.SetCanContinue(value))                   \
    ROW(int, GetCount, (), return m.GetCount())                                       \
    /* Another number of entries remakes them (the old views go) and clears */        \
    /* the holder; the same number changes nothing. */                                \
    ROW(void, SetCount, (int count), m.SetCount(count))                               \
    /* None outside the entries. */                                                   \
    ROW(IPY_IdentifyItem*, GetItem, (int index),                                      \
        IdentifyItem* item = m.GetItem(index);                                        \
        return item ? static_cast<IPY_IdentifyItem*>(item->GetIPYObject()) : nullptr) \
    ROW(void, Clear, (), m.Clear())                                                   \
    ROW(void, NotifyIdentifyResult, (), m.NotifyIdentifyResult())                     \
    ROW(void, NotifyGamblingResult, (), m.NotifyGamblingResult())                     \
    ROW(void, NotifyStoneBreakResult, (), m.NotifyStoneBreakResult())

class IPY_IdentifyManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_IdentifyManager, IdentifyManager)

    IPY_DECLARE(IPY_IDENTIFYMANAGER_ROWS)
};

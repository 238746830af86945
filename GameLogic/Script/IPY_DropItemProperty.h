#pragma once
// The scripts' view of one by-rate entry of a drop list (DropItemProperty):
// its item, rate and time, which the scripts only read, and the tick and
// drop flag they keep. The entry makes its view on the first request and
// deletes it with itself.
//
// Every method but SetInstance names itself ("IPY_DropItemProperty::<name>")
// and asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class DropItemProperty;

// The view's methods (IPY_ViewRows.h); `e` is the bound object.
#define IPY_DROPITEMPROPERTY_ROWS(ROW, AS, OWN)                                  \
    ROW(int, GetItemID, (), return e.GetItemID())                                \
    ROW(int, GetDropProperty, (), return e.GetDropProperty())                    \
    ROW(int, GetDropTime, (), return e.GetDropTime())                            \
    ROW(int, GetDropTick, (), return e.GetDropTick())                            \
    ROW(void, SetDropTick, (int tick), e.SetDropTick(tick))                      \
    ROW(int, GetIsDrop, (), return e.GetIsDrop())                                \
    ROW(void, SetIsDrop, (int value), e.SetIsDrop(value))

class IPY_DropItemProperty : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_DropItemProperty, DropItemProperty)

    IPY_DECLARE(IPY_DROPITEMPROPERTY_ROWS)
};

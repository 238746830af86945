#pragma once
// The scripts' view of one entry of an item service's result (IdentifyItem):
// a getter and a setter for each of its ten values, stored as they are and
// never sent by themselves. The entry makes its view on the first request
// and deletes it with itself; a view that a script makes itself stays
// unbound until SetInstance binds it.
//
// Every method but the binding names itself ("IPY_IdentifyItem::<name>") as
// the trace point, asserts m_Instance and forwards.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IdentifyItem;

// The view's methods (IPY_ViewRows.h); `i` is the bound entry.
#define IPY_IDENTIFYITEM_ROWS(ROW, AS, OWN)                            \
    ROW(int, GetID, (), return i.GetID())                              \
    ROW(void, SetID, (int value), i.SetID(value))                      \
    ROW(int, GetStarLV, (), return i.GetStarLV())                      \
    ROW(void, SetStarLV, (int value), i.SetStarLV(value))              \
    ROW(int, GetSoulProperty, (), return i.GetSoulProperty())          \
    ROW(void, SetSoulProperty, (int value), i.SetSoulProperty(value))  \
    ROW(int, GetProperty, (), return i.GetProperty())                  \
    ROW(void, SetProperty, (int value), i.SetProperty(value))          \
    ROW(int, GetRate, (), return i.GetRate())                          \
    ROW(void, SetRate, (int value), i.SetRate(value))                  \
    ROW(int, GetIsBind, (), return i.GetIsBind())                      \
    ROW(void, SetIsBind, (int value), i.SetIsBind(value))              \
    ROW(int, GetHoleCount, (), return i.GetHoleCount())                \
    ROW(void, SetHoleCount, (int value), i.SetHoleCount(value))        \
    ROW(int, GetMoneyType, (), return i.GetMoneyType())                \
    ROW(void, SetMoneyType, (int value), i.SetMoneyType(value))        \
    ROW(int, GetMoney, (), return i.GetMoney())                        \
    ROW(void, SetMoney, (int value), i.SetMoney(value))                \
    ROW(int, GetCount, (), return i.GetCount())                        \
    ROW(void, SetCount, (int value), i.SetCount(value))

class IPY_IdentifyItem : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_IdentifyItem, IdentifyItem)

    IPY_DECLARE(IPY_IDENTIFYITEM_ROWS)
};

#pragma once
// The scripts' view of a player's trade list (TradeList): the slots and the
// money the player offers. The list makes its view on the first request and
// deletes it with itself; a view a script makes stays unbound until
// SetInstance.
//
// Every method but SetInstance names itself ("IPY_TradeList::<name>") and
// asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"

class TradeList;

// The view's methods (IPY_ViewRows.h); `v` is the bound list.
#define IPY_TRADELIST_ROWS(ROW, AS, OWN)                                             \
    /* Empties the slots, then makes that many empty ones (-1). */                   \
    ROW(void, SetTradeListCount, (int count), v.SetTradeListCount(count))           \
    /* Fills nothing: always False. */                                               \
    ROW(bool, AddItem, (int index), return v.AddItem(index))                         \
    /* Every slot -1, no money, put-in count 0. */                                   \
    ROW(void, Clear, (), v.Clear())                                                  \
    /* Empties the slot and tells both traders; False outside or alone. */           \
    ROW(bool, DeleteByIndex, (int index), return v.DeleteByIndex(index))             \
    ROW(int, GetPutInCount, (), return v.GetPutInCount())                            \
    /* -1 outside the slots. */                                                      \
    ROW(int, GetTradeItem, (int index), return v.GetTradeItem(index))                \
    ROW(int, GetTradeItemCount, (), return v.GetTradeItemCount())                    \
    ROW(void, SetGold, (int value), v.SetGold(value))                                \
    ROW(void, SetGoldPaper, (int value), v.SetGoldPaper(value))                      \
    ROW(void, SetSilver, (int value), v.SetSilver(value))                            \
    ROW(void, SetSilverPaper, (int value), v.SetSilverPaper(value))                  \
    /* The money reads back unsigned. */                                             \
    ROW(DWORD, GetGold, (), return DWORD(v.GetGold()))                               \
    ROW(DWORD, GetGoldPaper, (), return DWORD(v.GetGoldPaper()))                     \
    ROW(DWORD, GetSilver, (), return DWORD(v.GetSilver()))                           \
    ROW(DWORD, GetSilverPaper, (), return DWORD(v.GetSilverPaper()))

class IPY_TradeList : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_TradeList, TradeList)

    IPY_DECLARE(IPY_TRADELIST_ROWS)
};

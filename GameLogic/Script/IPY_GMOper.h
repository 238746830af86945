#pragma once
// The scripts' views of a player's GM operations: IPY_GMOperManager, the
// player's list of them, and IPY_GMOper, one operation. Each object makes
// its view on the first request and deletes it with itself (Clear and
// DeleteOper delete the views of what they remove); a view that a script
// makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_GMOper::<name>",
// "IPY_GMOperManager::<name>") as the trace point, asserts m_Instance and
// forwards. Nothing here sends anything but Sync_SaveToDB: the changes reach
// the database side with the player's next save.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class GMOper;
class GMOperManager;

// The operation view's methods (IPY_ViewRows.h); `o` is the bound operation.
#define IPY_GMOPER_ROWS(ROW, AS, OWN)                                                   \
    ROW(int, GetPlayerID, (), return static_cast<int>(o.GetPlayerID()))                 \
    ROW(void, SetPlayerID, (int playerID), o.SetPlayerID(static_cast<DWORD>(playerID))) \
    ROW(int, GetOper, (), return o.GetOper())                                           \
    /* The low 8 bits; the list keeps the operation under its first code. */           \
    ROW(void, SetOper, (int oper), o.SetOper(static_cast<BYTE>(oper)))                  \
    /* "%d-%d-%d %d:%d:%d", or empty before a start time was set or loaded. */         \
    ROW(char*, GetStartTime, (), return ipy::ReturnText(o.GetStartTime()))              \
    ROW(char*, GetEndTime, (), return ipy::ReturnText(o.GetEndTime()))                  \
    /* Start time := the present local date and time. */                              \
    ROW(void, SetStartTime, (), o.SetStartTime())                                       \
    /* End time := start time + the minutes (negative ones put it before). */          \
    ROW(void, SetLastTime, (int minutes), o.SetLastTime(minutes))                       \
    ROW(char*, GetGMAccID, (), return ipy::ReturnText(o.GetGMAccID()))                  \
    /* None reads as the empty text; a longer text than 64 bytes is cut. */            \
    ROW(void, SetGMAccID, (char* accID), o.SetGMAccID(ipy::Text(accID)))                \
    ROW(char*, GetMsg, (), return ipy::ReturnText(o.GetMsg()))                          \
    /* As SetGMAccID, for at most 99 bytes. */                                         \
    ROW(void, SetMsg, (char* msg), o.SetMsg(ipy::Text(msg)))

// The list view's methods; `m` is the bound list.
#define IPY_GMOPERMANAGER_ROWS(ROW, AS, OWN)                                                \
    /* Deletes every operation, and with it its view. */                                   \
    ROW(void, Clear, (), m.Clear())                                                         \
    /* The operation of the code (a warning line on every call), made when */              \
    /* missing; None when the code is refused. */                                          \
    ROW(IPY_GMOper*, AddGMOper, (int oper), return ipy::ViewOf<IPY_GMOper>(m.AddGMOper(oper))) \
    ROW(int, GetCount, (), return m.GetCount())                                             \
    /* Ascending code order; None outside 0 .. GetCount() - 1. */                          \
    ROW(IPY_GMOper*, GetAt, (int index), return ipy::ViewOf<IPY_GMOper>(m.GetAt(index)))    \
    /* A missing code is only logged. */                                                   \
    ROW(void, DeleteOper, (int oper), m.DeleteOper(oper))                                   \
    /* Sends the owner's ID and every operation to the database side now. */               \
    ROW(void, Sync_SaveToDB, (), m.Sync_SaveToDB())

class IPY_GMOper : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_GMOper, GMOper)

    IPY_DECLARE(IPY_GMOPER_ROWS)
};

class IPY_GMOperManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_GMOperManager, GMOperManager)

    IPY_DECLARE(IPY_GMOPERMANAGER_ROWS)
};

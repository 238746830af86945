#pragma once
// The scripts' views of a player's ranks and titles: IPY_DienstgradManager,
// the player's rank list with its current and used marks, and
// IPY_Dienstgrad, one rank. Each object makes its view on the first request
// and deletes it with itself (Clear and DeleteDienstgrad delete the views of
// what they remove); a view that a script makes itself stays unbound until
// SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_Dienstgrad::<name>",
// "IPY_DienstgradManager::<name>") as the trace point, asserts m_Instance
// and forwards. Only the Sync_ and Notify_ methods send anything.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class CDienstgrad;
class CPlayerDienstgradManager;

// The rank view's methods (IPY_ViewRows.h); `d` is the bound rank.
#define IPY_DIENSTGRAD_ROWS(ROW, AS, OWN)                                              \
    ROW(int, GetPlayerID, (), return static_cast<int>(d.GetPlayerID()))                \
    ROW(int, GetGradID, (), return static_cast<int>(d.GetGradID()))                    \
    /* "%d-%d-%d %d:%d:%d"; empty until a create time was set or loaded. */           \
    ROW(char*, GetCreateTimeStr, (), return ipy::ReturnText(d.GetCreateTimeStr()))     \
    ROW(int, GetState, (), return d.GetState())                                        \
    ROW(int, GetExpireTime, (), return static_cast<int>(d.GetExpireTime()))            \
    ROW(void, SetExpireTime, (int value), d.SetExpireTime(static_cast<DWORD>(value)))  \
    /* Create time := now, and its text with it. */                                   \
    ROW(void, SetCreateTime, (), d.SetCreateTime())

// The list view's methods; `m` is the bound list.
#define IPY_DIENSTGRADMANAGER_ROWS(ROW, AS, OWN)                                                        \
    ROW(void, Clear, (), m.Clear())                                                                     \
    /* The held rank of the grad ID, or a new one got now. */                                          \
    ROW(IPY_Dienstgrad*, AddDienstgrad, (int gradID),                                                   \
        return ipy::ViewOf<IPY_Dienstgrad>(m.AddDienstgrad(static_cast<DWORD>(gradID))))                \
    ROW(int, GetCount, (), return m.GetCount())                                                         \
    /* In the order of adding; None outside 0 .. GetCount() - 1. */                                    \
    ROW(IPY_Dienstgrad*, At, (int index), return ipy::ViewOf<IPY_Dienstgrad>(m.At(index)))              \
    /* 0 outside the list. */                                                                          \
    ROW(int, AtGradID, (int index), const CDienstgrad* g = m.At(index);                                 \
        return g ? static_cast<int>(g->GetGradID()) : 0)                                                \
    /* None outside the list. */                                                                       \
    ROW(char*, AtCreateTime, (int index), const CDienstgrad* g = m.At(index);                           \
        return g ? ipy::ReturnText(g->GetCreateTimeStr()) : nullptr)                                    \
    ROW(IPY_Dienstgrad*, GetDienstgrad, (int gradID),                                                   \
        return ipy::ViewOf<IPY_Dienstgrad>(m.GetDienstgrad(static_cast<DWORD>(gradID))))                \
    /* A current or used mark on the grad ID becomes 0, held or not. */                               \
    ROW(void, DeleteDienstgrad, (int gradID), m.DeleteDienstgrad(static_cast<DWORD>(gradID)))           \
    ROW(int, GetCurGradID, (), return m.GetCurGradID())                                                 \
    ROW(void, SetCurGradID, (int gradID), m.SetCurGradID(gradID))                                       \
    ROW(int, GetUseGradID, (), return m.GetUseGradID())                                                 \
    ROW(void, SetUseGradID, (int gradID), m.SetUseGradID(gradID))                                       \
    ROW(void, Sync_AllDienstgrad, (), m.Sync_AllDienstgrad())                                           \
    ROW(void, Sync_PlayerGetDienstgrad, (int gradID), m.Sync_PlayerGetDienstgrad(static_cast<DWORD>(gradID))) \
    ROW(void, Sync_PlayerDelDienstgrad, (int gradID), m.Sync_PlayerDelDienstgrad(static_cast<DWORD>(gradID))) \
    ROW(void, Notify_PlayerChangeDienstgrad, (int gradID),                                              \
        m.Notify_PlayerChangeDienstgrad(static_cast<DWORD>(gradID)))

class IPY_Dienstgrad : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_Dienstgrad, CDienstgrad)

    IPY_DECLARE(IPY_DIENSTGRAD_ROWS)
};

class IPY_DienstgradManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_DienstgradManager, CPlayerDienstgradManager)

    IPY_DECLARE(IPY_DIENSTGRADMANAGER_ROWS)
};

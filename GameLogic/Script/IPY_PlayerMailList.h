#pragma once
// The scripts' view of a player's mail list (PlayerMailList): its mails in
// the order of their IDs. The list makes its view on the first request and
// deletes it with itself; a view that a script makes itself stays unbound
// until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_PlayerMailList::<name>")
// as the trace point, asserts m_Instance and forwards. IDs are matched
// exactly; a lookup that finds nothing answers None.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_PlayerMail;
class PlayerMailList;

// The view's methods (IPY_ViewRows.h); `l` is the bound list.
#define IPY_PLAYERMAILLIST_ROWS(ROW, AS, OWN)                                                               \
    ROW(int, Count, (), return l.Count())                                                                   \
    /* In ID order; None outside 0 .. count - 1. */                                                         \
    ROW(IPY_PlayerMail*, At, (int index), return ipy::ViewOf<IPY_PlayerMail>(l.At(index)))                  \
    /* The mail of that ID, or a new cleared one filed under it. */                                         \
    ROW(IPY_PlayerMail*, AddMail, (char* mailID), return ipy::ViewOf<IPY_PlayerMail>(l.AddMail(ipy::Text(mailID)))) \
    /* The mail goes with its attachments and their views. */                                               \
    ROW(void, DeleteMail, (char* mailID), l.DeleteMail(ipy::Text(mailID)))                                  \
    ROW(IPY_PlayerMail*, FindMail, (char* mailID), return ipy::ViewOf<IPY_PlayerMail>(l.FindMail(ipy::Text(mailID)))) \
    ROW(int, GetMailCount, (int mailType), return l.GetMailCount(mailType))                                 \
    /* A new ID text, kept by the list; no mail changes. */                                                 \
    ROW(char*, GenerateMailID, (), return ipy::ReturnText(l.GenerateMailID()))

class IPY_PlayerMailList : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_PlayerMailList, PlayerMailList)

    IPY_DECLARE(IPY_PLAYERMAILLIST_ROWS)
};

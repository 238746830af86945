#pragma once
// The scripts' view of one entry of a player's friend list (Friend). The
// entry makes its view on the first request and deletes it with itself; a
// view a script makes stays unbound until SetInstance.
//
// Every method but SetInstance names itself ("IPY_Friend::<name>") and
// asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class Friend;

// The view's methods (IPY_ViewRows.h); `v` is the bound entry.
#define IPY_FRIEND_ROWS(ROW, AS, OWN)                                    \
    ROW(int, GetFriendID, (), return v.GetFriendID())                    \
    ROW(void, SetFriendID, (int id), v.SetFriendID(id))                  \
    ROW(int, GetFriendValue, (), return v.GetFriendValue())              \
    ROW(void, SetFriendValue, (int value), v.SetFriendValue(value))      \
    ROW(int, GetFriendLV, (), return v.GetFriendLV())                    \
    ROW(void, SetFriendLV, (int level), v.SetFriendLV(level))

class IPY_Friend : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_Friend, Friend)

    IPY_DECLARE(IPY_FRIEND_ROWS)
};

#pragma once
// The scripts' reading of a player's account record (CAccount): texts and the
// area the account server filled in at login. The player's account view makes
// its script view on the first request and deletes it with itself.
//
// Every method but SetInstance names itself ("IPY_Account::<name>") and
// asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class CAccount;

// The view's methods (IPY_ViewRows.h); `v` is the bound account view.
#define IPY_ACCOUNT_ROWS(ROW, AS, OWN)                                                \
    ROW(char*, GetOperator, (), return ipy::ReturnText(v.GetOperator()))              \
    ROW(int, GetAreaID, (), return v.GetAreaID())                                     \
    ROW(char*, GetPushClientID, (), return ipy::ReturnText(v.GetPushClientID()))      \
    ROW(char*, GetDeviceFlag, (), return ipy::ReturnText(v.GetDeviceFlag()))          \
    ROW(char*, GetLastLoginTime, (), return ipy::ReturnText(v.GetLastLoginTime()))    \
    ROW(char*, GetClientVersion, (), return ipy::ReturnText(v.GetClientVersion()))

class IPY_Account : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_Account, CAccount)

    IPY_DECLARE(IPY_ACCOUNT_ROWS)
};

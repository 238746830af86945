#pragma once
// The scripts' view of one published mission (DBMissionPub). Made by the
// entry on the first request and deleted with it.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class DBMissionPub;

// The view's methods (IPY_ViewRows.h); `d` is the bound object.
#define IPY_DBMISSIONPUB_ROWS(ROW, AS, OWN)                                                  \
    ROW(int, GetMissionID, (), return static_cast<int>(d.GetMissionID()))                    \
    ROW(void, SetMissionID, (int value), d.SetMissionID(static_cast<DWORD>(value)))          \
    /* An 8-bit field: the setter keeps the low byte. */                                     \
    ROW(int, GetMissinoPubType, (), return d.GetMissinoPubType())                            \
    ROW(void, SetMissinoPubType, (int value), d.SetMissinoPubType(static_cast<BYTE>(value))) \
    ROW(int, GetPubID, (), return static_cast<int>(d.GetPubID()))                            \
    ROW(void, SetPubID, (int value), d.SetPubID(static_cast<DWORD>(value)))

class IPY_DBMissionPub : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_DBMissionPub, DBMissionPub)

    IPY_DECLARE(IPY_DBMISSIONPUB_ROWS)
};

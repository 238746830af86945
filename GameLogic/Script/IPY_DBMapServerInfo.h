#pragma once
// The scripts' view of one map-server info record (DBMapServerInfo): its
// counters, its 20-byte message and its time, and its save to the database
// server. Made by the record on the first request and deleted with it.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class DBMapServerInfo;

// The view's methods (IPY_ViewRows.h); `d` is the bound object.
#define IPY_DBMAPSERVERINFO_ROWS(ROW, AS, OWN)                                    \
    ROW(int, GetLogIndex, (), return static_cast<int>(d.GetLogIndex()))           \
    ROW(void, SetLogIndex, (int value), d.SetLogIndex(static_cast<DWORD>(value))) \
    ROW(int, GetLogID, (), return static_cast<int>(d.GetLogID()))                 \
    ROW(void, SetLogID, (int value), d.SetLogID(static_cast<DWORD>(value)))       \
    /* At most 20 bytes: the field is cleared, then filled from the text. */      \
    ROW(char*, GetMsg, (), return ipy::ReturnText(d.GetMsg()))                    \
    ROW(void, SetMsg, (char* msg), d.SetMsg(msg ? msg : ""))                      \
    ROW(int, GetValue, (), return static_cast<int>(d.GetValue()))                 \
    ROW(void, SetValue, (int value), d.SetValue(static_cast<DWORD>(value)))       \
    /* Stored as a date-time number, read back cut toward zero. */                \
    ROW(int, GetTime, (), return d.GetTime())                                     \
    ROW(void, SetTime, (int value), d.SetTime(value))                             \
    /* The record to the database server, by the GameServer. */                   \
    ROW(void, DataServer_SaveInfo, (), d.DataServer_SaveInfo())

class IPY_DBMapServerInfo : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_DBMapServerInfo, DBMapServerInfo)

    IPY_DECLARE(IPY_DBMAPSERVERINFO_ROWS)
};

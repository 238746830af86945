#pragma once
// The scripts' view of a map's map-server info records
// (DBMapServerInfoManager): a record by log ID and message, made on the first
// request, and the save of them all.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class DBMapServerInfoManager;
class IPY_DBMapServerInfo;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_DBMAPSERVERINFOMANAGER_ROWS(ROW, AS, OWN)                                                                  \
    /* The record under "<logID>_<msg>"; a new one holds the log ID and the */                                         \
    /* message's first 20 bytes. */                                                                                    \
    ROW(IPY_DBMapServerInfo*, GetDBMapServerInfo, (int logID, char* msg),                                              \
        DBMapServerInfo* info = m.GetDBMapServerInfo(logID, msg ? msg : ""); return static_cast<IPY_DBMapServerInfo*>(info->GetIPYObject())) \
    /* Every record to the database server, in the manager's order. */                                                 \
    ROW(void, DataServer_SaveAllInfo, (), m.DataServer_SaveAllInfo())

class IPY_DBMapServerInfoManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_DBMapServerInfoManager, DBMapServerInfoManager)

    IPY_DECLARE(IPY_DBMAPSERVERINFOMANAGER_ROWS)
};

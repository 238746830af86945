#pragma once
// The scripts' view of a map's published missions (DBMissionPubManager): the
// list the scripts fill, read and clear.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class DBMissionPubManager;
class IPY_DBMissionPub;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_DBMISSIONPUBMANAGER_ROWS(ROW, AS, OWN)                                                                     \
    /* A new entry of that mission (type and publication ID 0), appended. */                                           \
    ROW(IPY_DBMissionPub*, AddDBMissionPub, (int missionID),                                                           \
        DBMissionPub* pub = m.AddDBMissionPub(static_cast<DWORD>(missionID)); return static_cast<IPY_DBMissionPub*>(pub->GetIPYObject())) \
    ROW(int, GetCount, (), return m.GetCount())                                                                        \
    /* None outside 0..count-1. */                                                                                     \
    ROW(IPY_DBMissionPub*, GetAt, (int index),                                                                         \
        DBMissionPub* pub = m.GetAt(index); return pub ? static_cast<IPY_DBMissionPub*>(pub->GetIPYObject()) : nullptr) \
    /* Every entry goes, with its view. */                                                                             \
    ROW(void, Clear, (), m.Clear())

class IPY_DBMissionPubManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_DBMissionPubManager, DBMissionPubManager)

    IPY_DECLARE(IPY_DBMISSIONPUBMANAGER_ROWS)
};

#pragma once
// The scripts' view of a map's map-server info records
// (DBMapServerInfoManager): a record by log ID and message, made on the first
// request, and the save of them all.
#include "foundation/ScriptView.h"

class DBMapServerInfoManager;
class IPY_DBMapServerInfo;

class IPY_DBMapServerInfoManager : public ScriptView
{
public:
    IPY_DBMapServerInfoManager() = default;
    ~IPY_DBMapServerInfoManager() override;

    void SetInstance(DBMapServerInfoManager* manager) { m_Instance = manager; }

    // The record under "<logID>_<msg>"; a new one holds the log ID and the
    // message's first 20 bytes.
    IPY_DBMapServerInfo* GetDBMapServerInfo(int logID, char* msg);
    // Every record to the database server, in the manager's order.
    void DataServer_SaveAllInfo();

    // Makes the manager's view an IPY_DBMapServerInfoManager bound to it.
    static void InstallMaker();

private:
    DBMapServerInfoManager* m_Instance = nullptr;
};

#pragma once
// The map-server info records of a map, by the key "%d_%s" made from a log ID
// and a message. Records are made on first request and kept as long as the
// manager.
#include <string>

#include "DBMapServerInfo.h"
#include "foundation/AIndexListPro.h"
#include "foundation/ScriptViewHolder.h"

class DBMapServerInfoManager
{
public:
    DBMapServerInfoManager() : m_Infos(true) {}
    DBMapServerInfoManager(const DBMapServerInfoManager&) = delete;
    DBMapServerInfoManager& operator=(const DBMapServerInfoManager&) = delete;

    // The record under the key of the log ID and the whole message; made
    // (zeroed, with the log ID and the message's first 20 bytes) when missing.
    DBMapServerInfo* GetDBMapServerInfo(int32_t logID, const std::string& msg);
    // Saves every record, in key order.
    void DataServer_SaveAllInfo();

    // The scripts' view, made on the first request and deleted with this.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    AIndexListPro<std::string, DBMapServerInfo> m_Infos;   // owning
    ScriptViewHolder<DBMapServerInfoManager> m_View;
};

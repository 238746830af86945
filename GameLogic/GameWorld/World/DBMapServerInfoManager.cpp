/*
 * Finds or makes records by a text key and saves them one by one.
 */
#include "DBMapServerInfoManager.h"

DBMapServerInfo* DBMapServerInfoManager::GetDBMapServerInfo(int32_t logID, const std::string& msg)
{
    // The key holds the whole message: two texts that differ only after byte 20 get separate
    // records with equal stored text.
    const std::string key = std::to_string(logID) + "_" + msg;
    if (DBMapServerInfo* info = m_Infos.Find(key))
        return info;
    DBMapServerInfo* info = new DBMapServerInfo();
    info->SetLogID(static_cast<DWORD>(logID));
    info->SetMsg(msg);
    m_Infos.Add(key, info);
    return info;
}

void DBMapServerInfoManager::DataServer_SaveAllInfo()
{
    for (int i = 0; i < m_Infos.GetCount(); ++i)
        m_Infos.GetAt(i)->DataServer_SaveInfo();
}

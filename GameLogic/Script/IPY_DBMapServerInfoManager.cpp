#include "IPY_DBMapServerInfoManager.h"

#include "GameLogic/GameWorld/World/DBMapServerInfoManager.h"
#include "IPY_DBMapServerInfo.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DBMapServerInfoManager::~IPY_DBMapServerInfoManager()
{
    m_Instance = nullptr;
}

void IPY_DBMapServerInfoManager::InstallMaker()
{
    ScriptViewHolder<DBMapServerInfoManager>::InstallMaker([](DBMapServerInfoManager& manager) -> ScriptView* {
        auto* view = new IPY_DBMapServerInfoManager();
        view->SetInstance(&manager);
        return view;
    });
}

IPY_DBMapServerInfo* IPY_DBMapServerInfoManager::GetDBMapServerInfo(int logID, char* msg)
{
    SetTracePoint("IPY_DBMapServerInfoManager::GetDBMapServerInfo");
    IPY_ASSERT(m_Instance);
    DBMapServerInfo* info = m_Instance->GetDBMapServerInfo(logID, msg ? msg : "");
    return static_cast<IPY_DBMapServerInfo*>(info->GetIPYObject());
}

void IPY_DBMapServerInfoManager::DataServer_SaveAllInfo()
{
    SetTracePoint("IPY_DBMapServerInfoManager::DataServer_SaveAllInfo");
    IPY_ASSERT(m_Instance);
    m_Instance->DataServer_SaveAllInfo();
}

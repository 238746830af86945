#include "IPY_DBMissionPubManager.h"

#include "GameLogic/GameWorld/World/DBMissionPubManager.h"
#include "IPY_DBMissionPub.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DBMissionPubManager::~IPY_DBMissionPubManager()
{
    m_Instance = nullptr;
}

void IPY_DBMissionPubManager::InstallMaker()
{
    ScriptViewHolder<DBMissionPubManager>::InstallMaker([](DBMissionPubManager& manager) -> ScriptView* {
        auto* view = new IPY_DBMissionPubManager();
        view->SetInstance(&manager);
        return view;
    });
}

IPY_DBMissionPub* IPY_DBMissionPubManager::AddDBMissionPub(int missionID)
{
    SetTracePoint("IPY_DBMissionPubManager::AddDBMissionPub");
    IPY_ASSERT(m_Instance);
    DBMissionPub* pub = m_Instance->AddDBMissionPub(static_cast<DWORD>(missionID));
    return static_cast<IPY_DBMissionPub*>(pub->GetIPYObject());
}

int IPY_DBMissionPubManager::GetCount()
{
    SetTracePoint("IPY_DBMissionPubManager::GetCount");
    IPY_ASSERT(m_Instance);
    return m_Instance->GetCount();
}

IPY_DBMissionPub* IPY_DBMissionPubManager::GetAt(int index)
{
    SetTracePoint("IPY_DBMissionPubManager::GetAt");
    IPY_ASSERT(m_Instance);
    DBMissionPub* pub = m_Instance->GetAt(index);
    return pub ? static_cast<IPY_DBMissionPub*>(pub->GetIPYObject()) : nullptr;
}

void IPY_DBMissionPubManager::Clear()
{
    SetTracePoint("IPY_DBMissionPubManager::Clear");
    IPY_ASSERT(m_Instance);
    m_Instance->Clear();
}

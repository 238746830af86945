#include "IPY_DBMissionPub.h"

#include "GameLogic/GameWorld/World/DBMissionPub.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DBMissionPub::~IPY_DBMissionPub()
{
    m_Instance = nullptr;
}

void IPY_DBMissionPub::InstallMaker()
{
    ScriptViewHolder<DBMissionPub>::InstallMaker([](DBMissionPub& pub) -> ScriptView* {
        auto* view = new IPY_DBMissionPub();
        view->SetInstance(&pub);
        return view;
    });
}

int IPY_DBMissionPub::GetMissionID()
{
    SetTracePoint("IPY_DBMissionPub::GetMissionID");
    IPY_ASSERT(m_Instance);
    return static_cast<int>(m_Instance->GetMissionID());
}

void IPY_DBMissionPub::SetMissionID(int value)
{
    SetTracePoint("IPY_DBMissionPub::SetMissionID");
    IPY_ASSERT(m_Instance);
    m_Instance->SetMissionID(static_cast<DWORD>(value));
}

int IPY_DBMissionPub::GetMissinoPubType()
{
    SetTracePoint("IPY_DBMissionPub::GetMissinoPubType");
    IPY_ASSERT(m_Instance);
    return m_Instance->GetMissinoPubType();
}

void IPY_DBMissionPub::SetMissinoPubType(int value)
{
    SetTracePoint("IPY_DBMissionPub::SetMissinoPubType");
    IPY_ASSERT(m_Instance);
    m_Instance->SetMissinoPubType(static_cast<BYTE>(value));
}

int IPY_DBMissionPub::GetPubID()
{
    SetTracePoint("IPY_DBMissionPub::GetPubID");
    IPY_ASSERT(m_Instance);
    return static_cast<int>(m_Instance->GetPubID());
}

void IPY_DBMissionPub::SetPubID(int value)
{
    SetTracePoint("IPY_DBMissionPub::SetPubID");
    IPY_ASSERT(m_Instance);
    m_Instance->SetPubID(static_cast<DWORD>(value));
}

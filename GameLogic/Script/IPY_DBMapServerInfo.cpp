#include "IPY_DBMapServerInfo.h"

#include "GameLogic/GameWorld/World/DBMapServerInfo.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DBMapServerInfo::~IPY_DBMapServerInfo()
{
    m_Instance = nullptr;
}

void IPY_DBMapServerInfo::InstallMaker()
{
    ScriptViewHolder<DBMapServerInfo>::InstallMaker([](DBMapServerInfo& info) -> ScriptView* {
        auto* view = new IPY_DBMapServerInfo();
        view->SetInstance(&info);
        return view;
    });
}

int IPY_DBMapServerInfo::GetLogIndex()
{
    SetTracePoint("IPY_DBMapServerInfo::GetLogIndex");
    IPY_ASSERT(m_Instance);
    return static_cast<int>(m_Instance->GetLogIndex());
}

void IPY_DBMapServerInfo::SetLogIndex(int value)
{
    SetTracePoint("IPY_DBMapServerInfo::SetLogIndex");
    IPY_ASSERT(m_Instance);
    m_Instance->SetLogIndex(static_cast<DWORD>(value));
}

int IPY_DBMapServerInfo::GetLogID()
{
    SetTracePoint("IPY_DBMapServerInfo::GetLogID");
    IPY_ASSERT(m_Instance);
    return static_cast<int>(m_Instance->GetLogID());
}

void IPY_DBMapServerInfo::SetLogID(int value)
{
    SetTracePoint("IPY_DBMapServerInfo::SetLogID");
    IPY_ASSERT(m_Instance);
    m_Instance->SetLogID(static_cast<DWORD>(value));
}

char* IPY_DBMapServerInfo::GetMsg()
{
    SetTracePoint("IPY_DBMapServerInfo::GetMsg");
    IPY_ASSERT(m_Instance);
    return ipy::ReturnText(m_Instance->GetMsg());
}

void IPY_DBMapServerInfo::SetMsg(char* msg)
{
    SetTracePoint("IPY_DBMapServerInfo::SetMsg");
    IPY_ASSERT(m_Instance);
    m_Instance->SetMsg(msg ? msg : "");
}

int IPY_DBMapServerInfo::GetValue()
{
    SetTracePoint("IPY_DBMapServerInfo::GetValue");
    IPY_ASSERT(m_Instance);
    return static_cast<int>(m_Instance->GetValue());
}

void IPY_DBMapServerInfo::SetValue(int value)
{
    SetTracePoint("IPY_DBMapServerInfo::SetValue");
    IPY_ASSERT(m_Instance);
    m_Instance->SetValue(static_cast<DWORD>(value));
}

int IPY_DBMapServerInfo::GetTime()
{
    SetTracePoint("IPY_DBMapServerInfo::GetTime");
    IPY_ASSERT(m_Instance);
    return m_Instance->GetTime();
}

void IPY_DBMapServerInfo::SetTime(int value)
{
    SetTracePoint("IPY_DBMapServerInfo::SetTime");
    IPY_ASSERT(m_Instance);
    m_Instance->SetTime(value);
}

void IPY_DBMapServerInfo::DataServer_SaveInfo()
{
    SetTracePoint("IPY_DBMapServerInfo::DataServer_SaveInfo");
    IPY_ASSERT(m_Instance);
    m_Instance->DataServer_SaveInfo();
}

#include "CErrorLogEventNotice.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "CollectorProxy.h"
#include "ConfigProxy.h"
#include "LogFront.h"
#include "SysClock.h"

namespace
{
const char* const kIniFile = "ErrorLogEventNotice.ini";
const char* const kSection = "ErrorLogEventNotice";

bool IsErrorSeverity(int32_t severity)
{
    return severity == lsLogicError || severity == lsSystemError || severity == lsFatal;
}

// Only a regular file counts: a directory reads as nothing, and a pipe would
// block the start-up.
bool FileExists(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

CErrorLogEventNotice::CErrorLogEventNotice() : CErrorLogEventNotice(Collector{::SetReportParam, ::ReportEvent}) {}

CErrorLogEventNotice::CErrorLogEventNotice(const Collector& collector) : m_Collector(collector) {}

CErrorLogEventNotice::~CErrorLogEventNotice()
{
    if (m_Listening)
        GetLog()->RemoveListener(&CErrorLogEventNotice::LogListener, this);
}

void CErrorLogEventNotice::LogListener(void* obj, int32_t severity, const char* text)
{
    static_cast<CErrorLogEventNotice*>(obj)->OnLogLine(severity, text);
}

void CErrorLogEventNotice::LoadSetting(const char* serverText)
{
    if (m_Inited.load(std::memory_order_acquire))
        return;
    if (!m_Config)
        m_Config = CreateConfig();
    if (!m_Config)
        return;
    if (!FileExists(kIniFile))
        return;
    if (!m_Listening)
    {
        m_Listening = true;
        GetLog()->AddListener(&CErrorLogEventNotice::LogListener, this);
    }
    if (!m_Config->Open(kIniFile, kSection))
    {
        // The notice stays off, as with IsOpen off, but the operator learns why.
        GetLog()->ConfigError("%s can't be read, the error log notice stays off", kIniFile);
        return;
    }
    m_IsOpen = m_Config->ReadBool("IsOpen", false);
    if (!m_IsOpen)
        return;
    {
        // The application id and its secret go to the collector and nowhere
        // else: this object keeps neither, and neither is ever logged.
        std::string secret = m_Config->ReadString("Secret", "");
        std::string appID = m_Config->ReadString("AppId", "");
        m_Collector.SetReportParam(appID.c_str(), secret.c_str());
        std::fill(secret.begin(), secret.end(), '\0');
    }
    m_SessionID = m_Config->ReadString("SessionID", "");
    m_ProductID = m_Config->ReadString("ProductID", "");
    m_ZoneName = m_Config->ReadString("ZoneName", "");
    m_OperatorID = m_Config->ReadString("OperatorID", "");
    m_EventID = m_Config->ReadInt("EventID", kDefaultEventID);
    int32_t interval = m_Config->ReadInt("Interval", kDefaultInterval);
    if (interval <= 0)
    {
        // An interval of 0 or below would report on every turn of the console
        // loop, flooding the operations service.
        GetLog()->ConfigError("%s: Interval %d is not above 0, %d is used", kIniFile, interval, kDefaultInterval);
        interval = kDefaultInterval;
    }
    m_Interval = static_cast<DWORD>(interval);
    m_ServerText = serverText ? serverText : "";
    m_Inited.store(true, std::memory_order_release);
}

void CErrorLogEventNotice::OnLogLine(int32_t severity, const char* /*text*/)
{
    if (!m_Inited.load(std::memory_order_acquire) || !m_IsOpen)
        return;
    if (!IsErrorSeverity(severity))
        return;
    // Claimed before the report, so two threads logging their first error at
    // once send one report between them, and a line the report itself might
    // write cannot report again.
    if (m_FirstReported.exchange(true))
        return;
    Report();
    m_LastReportTick.store(SysClock::GetTick());
    m_Reported.store(true);
}

void CErrorLogEventNotice::Process()
{
    if (!m_Inited.load(std::memory_order_acquire))
        return;
    DWORD now = SysClock::GetTick();
    // Before the first report the tick count itself is compared: as a signed
    // difference from 0, a tick count past 2^31 ms (24.8 days of uptime)
    // would hold the first report back until the count wraps.
    bool due = m_Reported.load() ? static_cast<int32_t>(now - m_LastReportTick.load()) >= static_cast<int32_t>(m_Interval)
                                 : now >= m_Interval;
    if (due)
    {
        Report();
        m_LastReportTick.store(now);
        m_Reported.store(true);
    }
}

void CErrorLogEventNotice::Report()
{
    if (!m_Inited.load(std::memory_order_acquire))
        return;
    ILogger* log = GetLog();
    char counts[48];
    std::snprintf(counts, sizeof counts, ",%d,%d,%d", log->GetLevelCount(lsLogicError),
                  log->GetLevelCount(lsSystemError), log->GetLevelCount(lsFatal));
    std::string text = m_ServerText + counts;
    m_Collector.ReportEvent(m_SessionID.c_str(), m_ProductID.c_str(), m_ZoneName.c_str(), m_OperatorID.c_str(),
                            m_EventID, text.c_str());
}

CErrorLogEventNotice* GetErrorLogEventNotice()
{
    // Never deleted: the logger keeps a pointer to it as a listener, and
    // lines may still be written while the process ends.
    static CErrorLogEventNotice* notice = new CErrorLogEventNotice;
    return notice;
}

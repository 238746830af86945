#pragma once
// Tells an operations service how many error lines the server has logged.
// It listens to every line of the logger: the first line at LogicError,
// SystemError or Fatal reports at once, and after that a report goes out every
// Interval milliseconds. Reports go through the collector library; the
// settings come from "ErrorLogEventNotice.ini" in the current directory,
// section ErrorLogEventNotice. Without the file, or with IsOpen off there, the
// notice stays silent for the whole run.
//
// LoadSetting and Process run on the main thread; OnLogLine runs on whatever
// thread writes a line. No lock is taken: the fields that both sides touch
// are atomics, and the settings are written before Inited is published.
#include <atomic>
#include <string>

#include "BaseType.h"
#include "IConfig.h"

class CErrorLogEventNotice
{
public:
    // Where reports go: the collector library's front unless a test gives its own.
    struct Collector
    {
        bool (*SetReportParam)(const char* appID, const char* secret);
        bool (*ReportEvent)(const char* sessionID, const char* productID, const char* zoneName,
                            const char* operatorID, int eventID, const char* text);
    };

    static constexpr int32_t kDefaultEventID = 22222;
    static constexpr int32_t kDefaultInterval = 60000;

    CErrorLogEventNotice();
    explicit CErrorLogEventNotice(const Collector& collector);
    // Takes its listener back from the logger, so no line can reach a notice
    // that is gone.
    virtual ~CErrorLogEventNotice();
    CErrorLogEventNotice(const CErrorLogEventNotice&) = delete;
    CErrorLogEventNotice& operator=(const CErrorLogEventNotice&) = delete;

    // Reads the settings and registers the listener; runs once.
    void LoadSetting(const char* serverText);
    // The console loop's turn: reports when Interval has passed since the last report.
    void Process();
    // The listener the logger calls for every line it writes.
    void OnLogLine(int32_t severity, const char* text);
    // One report: "<server text>,<LogicError>,<SystemError>,<Fatal>" with the
    // logger's counts since start.
    void Report();

    bool IsOpen() const { return m_IsOpen; }
    bool IsInited() const { return m_Inited.load(std::memory_order_acquire); }
    bool IsListening() const { return m_Listening; }
    int32_t GetEventID() const { return m_EventID; }
    DWORD GetInterval() const { return m_Interval; }
    const std::string& GetServerText() const { return m_ServerText; }

private:
    static void LogListener(void* obj, int32_t severity, const char* text);

    bool m_IsOpen = false;
    std::string m_SessionID;
    std::string m_ProductID;
    std::string m_ZoneName;
    std::string m_OperatorID;
    int32_t m_EventID = kDefaultEventID;
    std::string m_ServerText;
    std::atomic<bool> m_FirstReported{false};
    std::atomic<DWORD> m_LastReportTick{0};
    DWORD m_Interval = kDefaultInterval;
    std::atomic<bool> m_Inited{false};
    IConfig* m_Config = nullptr; // made on the first LoadSetting, never freed
    Collector m_Collector;
    bool m_Listening = false;
    std::atomic<bool> m_Reported{false}; // LastReportTick holds a report's time
};

// The notice of the process.
CErrorLogEventNotice* GetErrorLogEventNotice();

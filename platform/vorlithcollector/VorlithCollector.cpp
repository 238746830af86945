// Our collector library: the event reports it would hand to an operations
// service are appended to its own log file, by default
// <data root>/ServerLog/VorlithCollector.log. The application id is written
// with each report; the secret is held in memory only and never written.
#include <algorithm>
#include <mutex>
#include <string>

#include "foundation/CollectorEntry.h"
#include "platform/eventlog/EventLogFile.h"
#include "posix/ProgramPath.h"

#define COLLECTOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
// The library's whole state. Each exported function takes Lock before it touches another field, so
// calls from several threads run one at a time.
struct Collector
{
    std::mutex Lock;
    EventLogFile Log;
    std::string Path;
    bool Inited = false;
    std::string AppID;
    std::string Secret;

    // Overwrites the characters first, because clear() only resets the length and leaves them in
    // the buffer. The caller holds Lock.
    void WipeSecret()
    {
        std::fill(Secret.begin(), Secret.end(), '\0');
        Secret.clear();
    }
};

Collector& TheCollector()
{
    static Collector* collector = new Collector; // outlives every caller
    return *collector;
}

std::string Text(const char* s)
{
    // Building a std::string from a null pointer is undefined, so null becomes an empty field.
    return s ? s : "";
}
} // namespace

COLLECTOR_EXPORT BOOL EventReportEasyInit()
{
    Collector& c = TheCollector();
    std::lock_guard<std::mutex> lock(c.Lock);
    // The default applies only while InstallEventReportA has set no path. With a data root of
    // /srv/data/ it is /srv/data/ServerLog/VorlithCollector.log.
    if (c.Path.empty())
        c.Path = MapWinPath("C:\\ServerLog\\") + "VorlithCollector.log";
    // A repeated call keeps the open log and just adds another INIT record.
    if (!c.Log.IsOpen() && !c.Log.Open(c.Path))
        return FALSE;
    c.Inited = true;
    c.Log.Write({"INIT"});
    return TRUE;
}

COLLECTOR_EXPORT void EventReportEasyCleanup()
{
    Collector& c = TheCollector();
    std::lock_guard<std::mutex> lock(c.Lock);
    // The closing record must be written before Close. Path and AppID are kept, so a later init
    // uses the same file and id, but the secret has to be set again.
    if (c.Inited)
        c.Log.Write({"CLEANUP"});
    c.Log.Close();
    c.Inited = false;
    c.WipeSecret();
}

COLLECTOR_EXPORT BOOL EventReportA(const char* sessionID, const char* productID, const char* zoneName,
                                   const char* operatorID, int eventID, const char* text)
{
    Collector& c = TheCollector();
    std::lock_guard<std::mutex> lock(c.Lock);
    // FALSE means either that init has not succeeded or that the write failed; the caller cannot
    // tell which.
    if (!c.Inited)
        return FALSE;
    return c.Log.Write({"EVENT", Text(sessionID), Text(productID), Text(zoneName), Text(operatorID),
                        std::to_string(eventID), Text(text), "app=" + c.AppID})
               ? TRUE
               : FALSE;
}

COLLECTOR_EXPORT BOOL InstallEventReportA(const char* path)
{
    Collector& c = TheCollector();
    std::lock_guard<std::mutex> lock(c.Lock);
    if (!path || !*path)
        return FALSE;
    c.Path = path;
    // With the log open, the new path is opened at once and the result returned. Otherwise the
    // path only waits for EventReportEasyInit, and TRUE does not mean that it can be opened.
    if (c.Log.IsOpen())
        return c.Log.Open(c.Path) ? TRUE : FALSE;
    return TRUE;
}

COLLECTOR_EXPORT BOOL SetEventReportParamA(const char* appID, const char* secret)
{
    Collector& c = TheCollector();
    std::lock_guard<std::mutex> lock(c.Lock);
    c.AppID = Text(appID);
    // Wiped before the assignment, which could otherwise release the old buffer with its
    // characters still in it.
    c.WipeSecret();
    c.Secret = Text(secret);
    if (c.Inited)
        c.Log.Write({"PARAM", "app=" + c.AppID, c.Secret.empty() ? "secret=none" : "secret=set"});
    return TRUE;
}

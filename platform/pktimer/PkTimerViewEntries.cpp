// The view entry points of PkTimer.so: a table of the timers kept in a text
// file, rewritten whole (a new file renamed over the old) on every refresh.
#include <cstdio>
#include <mutex>
#include <string>

#include "PkTimerManager.h"

#define PKTIMER_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
std::mutex g_ViewLock;
std::string g_ViewPath;

bool WriteView()
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(g_ViewLock);
        path = g_ViewPath;
    }
    if (path.empty())
        return false;
    std::string table = PkTimerManager::Instance().Table();
    std::string tmp = path + ".new";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(table.data(), 1, table.size(), f) == table.size();
    ok = std::fclose(f) == 0 && ok;
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}
} // namespace

PKTIMER_EXPORT BOOL PkTimerView_Init(const char* path)
{
    {
        std::lock_guard<std::mutex> lock(g_ViewLock);
        g_ViewPath = path ? path : "";
    }
    return WriteView() ? TRUE : FALSE;
}

PKTIMER_EXPORT void PkTimerView_Refresh()
{
    WriteView();
}

PKTIMER_EXPORT void PkTimerView_Release()
{
    std::lock_guard<std::mutex> lock(g_ViewLock);
    g_ViewPath.clear();
}

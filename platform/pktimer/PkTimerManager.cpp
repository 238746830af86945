/*
 * Keeps named timers and runs their script functions when they fall due. Timers come from ini
 * files through LoadGroup or singly through Register, and starting one only marks it: the next
 * Process call anchors its due time and end of life to the clock, and later calls fire it. m_Lock
 * guards the timers, the groups, the run function and m_Now, but is released before scripts are
 * called, as they may come back into the manager. Methods ending in Locked expect the caller to
 * hold it.
 */
#include "PkTimerManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/inifile/IniFile.h"

namespace
{
// The signed distance from a to b on the wrapping millisecond clock.
int32_t Until(DWORD from, DWORD to)
{
    // The unsigned subtraction wraps, so from 0xFFFFFFF0 to 0x10 is 32. The sign is right only for
    // times less than 2^31 ms (about 24 days) apart.
    return static_cast<int32_t>(to - from);
}

std::string Text(const IniFile& ini, const std::string& section, const char* key)
{
    const std::string* v = ini.Find(section, key);
    return v ? *v : std::string();
}

int Number(const IniFile& ini, const std::string& section, const char* key, int def)
{
    int32_t v = def;
    const std::string* text = ini.Find(section, key);
    return text && IniFile::ParseInt32(*text, v) ? v : def;
}
} // namespace

PkTimerManager& PkTimerManager::Instance()
{
    static PkTimerManager* manager = new PkTimerManager; // outlives every caller
    return *manager;
}

bool PkTimerManager::LoadGroup(const char* iniPath)
{
    if (!iniPath)
        return false;
    std::string key = iniPath;
    // The resolved path makes two spellings of one file the same group; if it cannot be resolved,
    // the path as given serves as key.
    if (char* real = realpath(iniPath, nullptr))
    {
        key = real;
        free(real);
    }
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Each map manager of a multi-map server hands over the same file:
        // its timers exist once.
        if (m_Groups.count(key))
            return true;
    }
    IniFile ini;
    if (!ini.Load(iniPath))
        return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    // The lock was free during the file read, so another thread may have loaded the group
    // meanwhile; the insert decides who places the timers. A file that failed to load is not
    // recorded and can be tried again.
    if (!m_Groups.insert(key).second)
        return true;
    for (const std::string& section : ini.Sections())
    {
        std::string func = Text(ini, section, "Function");
        int interval = Number(ini, section, "Interval", 0);
        if (section.empty() || func.empty() || interval <= 0)
            continue;
        Timer t;
        t.Script = Text(ini, section, "Script");
        t.Func = func;
        t.Interval = interval;
        t.Livecycle = Number(ini, section, "LiveCycle", 0);
        // -1 means no limit: Process counts down only while CountLeft is above 0.
        t.Count = Number(ini, section, "Count", -1);
        t.CountLeft = t.Count;
        bool start = true;
        // An unreadable Start value leaves start true, as if the key were missing.
        if (const std::string* s = ini.Find(section, "Start"))
            IniFile::ParseBool(*s, start);
        Timer& placed = m_Timers[section] = t;
        if (start)
            StartLocked(placed, Number(ini, section, "Delay", 0));
    }
    return true;
}

void PkTimerManager::SetRunFunc(PkTimerRunFunc func, void* obj)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Func = func;
    m_Obj = obj;
}

void PkTimerManager::Process(DWORD now)
{
    struct Call
    {
        std::string Script;
        std::string Func;
    };
    std::vector<Call> due;
    PkTimerRunFunc func;
    void* obj;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Now = now;
        for (auto& [name, t] : m_Timers)
        {
            if (!t.Running)
                continue;
            // The first pass after a start only sets the times, so a timer fires at the second
            // pass at the earliest, even with no delay.
            if (!t.Anchored)
            {
                t.Anchored = true;
                t.Due = now + static_cast<DWORD>(FirstDelay(t));
                t.LifeEnd = now + static_cast<DWORD>(t.Livecycle);
                continue;
            }
            // Checked before the due time, so a timer whose life ends in this pass does not fire
            // any more.
            if (t.Livecycle > 0 && Until(t.LifeEnd, now) >= 0)
            {
                t.Running = false;
                continue;
            }
            // With Due 5000 and Correct 200, the timer fires at the first pass where now is 5200
            // or later.
            if (Until(t.Due + static_cast<DWORD>(t.Correct), now) < 0)
                continue;
            due.push_back({t.Script, t.Func});
            t.Correct = 0;
            // Counts from now, not from the old Due: with an interval of 1000, a timer due at 5000
            // but fired at 5030 is next due at 6030. Missed intervals are not made up.
            t.Due = now + static_cast<DWORD>(t.Interval);
            // A Count of 2 goes to 1, then 0, and the timer stops after its second call.
            if (t.CountLeft > 0 && --t.CountLeft == 0)
                t.Running = false;
        }
        func = m_Func;
        obj = m_Obj;
    }
    // Outside the lock: the script may register, start and stop timers.
    if (!func)
        return;
    // due holds copies of the names, so a script may delete or replace its own timer during the
    // call.
    for (const Call& c : due)
        func(obj, c.Script.c_str(), c.Func.c_str(), nullptr);
}

// The timers stay in the table and can be started again by name.
void PkTimerManager::StopAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto& [name, t] : m_Timers)
        t.Running = false;
}

// The pointer is good only while the caller holds m_Lock, as another thread could then delete the
// timer.
PkTimerManager::Timer* PkTimerManager::FindLocked(const char* name)
{
    if (!name)
        return nullptr;
    auto it = m_Timers.find(name);
    return it == m_Timers.end() ? nullptr : &it->second;
}

// Also restarts a running timer: it is anchored anew and gets its full count back, while a pending
// Correct is kept.
void PkTimerManager::StartLocked(Timer& t, int delay)
{
    t.Running = true;
    t.Anchored = false;
    t.StartDelay = delay;
    t.CountLeft = t.Count;
}

bool PkTimerManager::Register(const char* name, int interval, const char* script, const char* func, int livecycle,
                              int count, bool start)
{
    if (!name || !*name || !func || !*func || interval <= 0)
        return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    Timer t;
    t.Script = script ? script : "";
    t.Func = func;
    t.Interval = interval;
    t.Livecycle = livecycle;
    t.Count = count;
    t.CountLeft = count;
    // Replaces any timer of the same name, along with its progress and correction.
    Timer& placed = m_Timers[name] = t;
    if (start)
        StartLocked(placed, 0);
    return true;
}

bool PkTimerManager::Start(const char* name, int delay)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Timer* t = FindLocked(name);
    if (!t)
        return false;
    StartLocked(*t, delay);
    return true;
}

bool PkTimerManager::Stop(const char* name)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Timer* t = FindLocked(name);
    if (!t)
        return false;
    t->Running = false;
    return true;
}

bool PkTimerManager::Delete(const char* name)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return name && m_Timers.erase(name) != 0;
}

// Measured from m_Now, so the answer is as old as the last Process call; overdue timers give 0.
int PkTimerManager::LeftTime(const char* name)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Timer* t = FindLocked(name);
    if (!t || !t->Running)
        return -1;
    if (!t->Anchored)
        return std::max(0, FirstDelay(*t) + t->Correct);
    return std::max(0, Until(m_Now, t->Due + static_cast<DWORD>(t->Correct)));
}

// Gives -1 for a missing or stopped timer and 0 for one without a life limit; before anchoring,
// the whole lifetime is left.
int PkTimerManager::Livecycle(const char* name)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Timer* t = FindLocked(name);
    if (!t || !t->Running)
        return -1;
    if (t->Livecycle <= 0)
        return 0;
    if (!t->Anchored)
        return t->Livecycle;
    return std::max(0, Until(m_Now, t->LifeEnd));
}

bool PkTimerManager::SetCorrect(const char* name, int correct)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Timer* t = FindLocked(name);
    if (!t)
        return false;
    t->Correct = correct;
    return true;
}

int PkTimerManager::GetCorrect(const char* name)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Timer* t = FindLocked(name);
    return t ? t->Correct : 0;
}

std::string PkTimerManager::Table()
{
    // Only the names are collected under the lock, because LeftTime and Livecycle take it
    // themselves and would deadlock if it were still held.
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (auto& [name, t] : m_Timers)
            names.push_back(name);
    }
    std::ostringstream out;
    out << "Name\tState\tLeft\tLife\tCount\tScript\tFunction\n";
    for (const std::string& name : names)
    {
        int left = LeftTime(name.c_str());
        int life = Livecycle(name.c_str());
        std::lock_guard<std::mutex> lock(m_Lock);
        // Looked up again, since the timer may have been deleted after the names were collected;
        // such a row is left out.
        Timer* t = FindLocked(name.c_str());
        if (!t)
            continue;
        out << name << '\t' << (t->Running ? "running" : "stopped") << '\t' << left << '\t' << life << '\t'
            << t->CountLeft << '\t' << t->Script << '\t' << t->Func << '\n';
    }
    return out.str();
}

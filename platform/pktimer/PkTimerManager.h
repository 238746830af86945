#pragma once
// The timers of our timer library: named timers that call a script function
// through the server's script call routine, read from timer group files or
// registered by the scripts, fired by Process on the caller's thread.
//
// A timer group file ("PkTimerConfig.ini") holds one section per timer, the
// section name being the timer's name:
//   [WorldMinute]
//   Interval=60000          ; ms between firings, more than 0
//   Script=World/Timer.py   ; the script file handed to the call routine
//   Function=OnMinute       ; the function called, required
//   LiveCycle=0             ; ms the timer lives once started, 0: no end
//   Count=-1                ; firings before the timer stops, 0 or less: no limit
//   Delay=0                 ; ms before the first firing, 0: one interval
//   Start=1                 ; started at once (1) or left for the scripts (0)
// Sections without a function or a positive interval are skipped.
//
// A started timer takes its first due time from the first Process after its
// start. All state is behind one lock; the call routine runs outside it.
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "foundation/PkTimerEntry.h"

class PkTimerManager
{
public:
    static PkTimerManager& Instance();

    bool LoadGroup(const char* iniPath);
    void SetRunFunc(PkTimerRunFunc func, void* obj);
    void Process(DWORD now);
    void StopAll();

    bool Register(const char* name, int interval, const char* script, const char* func, int livecycle, int count,
                  bool start);
    bool Start(const char* name, int delay);
    bool Stop(const char* name);
    bool Delete(const char* name);
    int LeftTime(const char* name);
    int Livecycle(const char* name);
    bool SetCorrect(const char* name, int correct);
    int GetCorrect(const char* name);

    // One line per timer: name, state, ms left, life left, firings left,
    // script, function.
    std::string Table();

private:
    struct Timer
    {
        std::string Script;
        std::string Func;
        int Interval = 0;
        int Livecycle = 0;
        int Count = -1;
        bool Running = false;
        bool Anchored = false; // due time taken from a Process call
        int StartDelay = 0;
        DWORD Due = 0;
        DWORD LifeEnd = 0;
        int CountLeft = -1;
        int Correct = 0;
    };

    Timer* FindLocked(const char* name);
    int FirstDelay(const Timer& t) const { return t.StartDelay > 0 ? t.StartDelay : t.Interval; }
    void StartLocked(Timer& t, int delay);

    std::mutex m_Lock;
    std::map<std::string, Timer> m_Timers;
    std::set<std::string> m_Groups;
    PkTimerRunFunc m_Func = nullptr;
    void* m_Obj = nullptr;
    DWORD m_Now = 0;
};

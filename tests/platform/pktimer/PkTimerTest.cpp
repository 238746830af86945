// The timer front and our timer library, on an explicit millisecond clock.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/PkTimerProxy.h"
#include "tests/common/TempDir.h"
#include "tests/platform/proxyprobe/ProbeFolder.h"

namespace
{
using Call = std::pair<std::string, std::string>; // script file, function

// Handed to InitPkTimer as the routine's object and cast back in Record, so an instance must stay
// alive for as long as timers may fire into it.
struct Calls
{
    // Kept in firing order; the tests compare the whole list, its size or its last entry.
    std::vector<Call> List;
    // A script that registers a timer while it is being fired.
    bool RegisterOnCall = false;
};

// The routine the library calls for a due timer. The tests give no arguments, hence the null
// check; the return value carries nothing.
void* Record(void* obj, const char* file, const char* func, void* args)
{
    auto* calls = static_cast<Calls*>(obj);
    calls->List.emplace_back(file, func);
    EXPECT_EQ(args, nullptr);
    if (calls->RegisterOnCall)
    {
        // Cleared before registering, so a later firing does not register FromScript a second
        // time.
        calls->RegisterOnCall = false;
        // This runs inside ProcessTimers, while the library is still busy firing, which is the
        // case the wrap test wants covered. Life 0 and count -1 set no end, so the test has to
        // stop this timer itself.
        RegPyTimer("FromScript", 100, "inner.py", "OnInner", 0, -1, true);
    }
    return nullptr;
}

// Minute and Twice differ in the spaces around '=', so both spellings must parse. Later has no
// Script and Start=0: it must fire with an empty script name, and not before a StartTimer. The
// last two sections lack a usable function or interval and must yield no timer.
const char* kGroup = "; the map's timers\n"
                     "[Minute]\n"
                     "Interval=60000\n"
                     "Script=World/Timer.py\n"
                     "Function=OnMinute\n"
                     "[Twice]\n"
                     "Interval = 1000\n"
                     "Script = World/Timer.py\n"
                     "Function = OnTwice\n"
                     "Count = 2\n"
                     "Delay = 500\n"
                     "[Later]\n"
                     "Interval=1000\n"
                     "Function=OnLater\n"
                     "Start=0\n"
                     "[NoFunction]\n"
                     "Interval=1000\n"
                     "[NoInterval]\n"
                     "Function=OnNothing\n"
                     "Interval=0\n";
} // namespace

TEST(PkTimer, GroupFileTimersFireThroughTheRoutine)
{
    TempDir dir;
    std::string ini = dir.Write("PkTimerConfig.ini", kGroup);
    Calls calls;
    InitPkTimer(ini.c_str(), Record, &calls);
    // With several hosted maps every map manager hands the file over again:
    // the timers exist once all the same.
    InitPkTimer(ini.c_str(), Record, &calls);

    // Twice takes its Delay of 500 as the first wait instead of its interval of 1000; Minute has
    // no delay and waits its full 60000.
    ProcessTimers(100000); // a started timer takes its first due time here
    EXPECT_TRUE(calls.List.empty());
    EXPECT_EQ(GetTimerLeftTime("Twice"), 500);
    EXPECT_EQ(GetTimerLeftTime("Minute"), 60000);
    EXPECT_EQ(GetTimerLeftTime("Later"), -1);   // waits for the scripts
    // An unusable section reads the same as a timer that is not running: -1.
    EXPECT_EQ(GetTimerLeftTime("NoFunction"), -1);
    EXPECT_EQ(GetTimerLeftTime("NoInterval"), -1);

    // One millisecond short of Twice's first due time, 100000 + 500 = 100500.
    ProcessTimers(100499);
    EXPECT_TRUE(calls.List.empty());
    // Fires at 100500, so the next due time is 101500; the call at 101499 must add nothing. A
    // third firing would fall on 102500, but Count=2 has ended the timer. Minute is due at 100000
    // + 60000 = 160000.
    ProcessTimers(100500);
    ProcessTimers(101499);
    ProcessTimers(101500);
    ProcessTimers(102500); // Twice has fired its two times
    ProcessTimers(160000);
    EXPECT_EQ(calls.List, (std::vector<Call>{{"World/Timer.py", "OnTwice"},
                                             {"World/Timer.py", "OnTwice"},
                                             {"World/Timer.py", "OnMinute"}}));
    EXPECT_EQ(GetTimerLeftTime("Twice"), -1);

    // The turn at 170000 sets the due time to 171000, where the timer fires. Minute, last fired at
    // 160000, is not due before 220000, so the last entry must be Later's.
    StartTimer("Later", 0);
    ProcessTimers(170000);
    ProcessTimers(171000);
    EXPECT_EQ(calls.List.back(), (Call{"", "OnLater"}));
    // The library keeps its timers from one test to the next in this process. Left running, these
    // two would fire into the next test's list.
    DeleteTimer("Later");
    DeleteTimer("Minute");
}

TEST(PkTimer, ScriptTimersCanBeStartedStoppedCorrectedAndDeleted)
{
    Calls calls;
    TempDir dir;
    InitPkTimer(dir.Write("empty.ini", "").c_str(), Record, &calls);
    // Five values: the count is -1 and the timer waits for its start.
    RegPyTimer("Quest", 2000, "quest.py", "OnQuest", 5000, -1, false);
    EXPECT_EQ(GetTimerLeftTime("Quest"), -1);
    EXPECT_EQ(GetTimerLivecycle("Quest"), -1);
    // Before the first ProcessTimers there is no clock to count from, so the queries give the full
    // interval and the full life.
    StartTimer("Quest", 0);
    EXPECT_EQ(GetTimerLeftTime("Quest"), 2000);
    EXPECT_EQ(GetTimerLivecycle("Quest"), 5000);

    // Anchors the timer at 10000: first firing due at 12000, life over at 15000. At 11500 that
    // leaves 500 and 3500.
    ProcessTimers(10000);
    ProcessTimers(11500);
    EXPECT_EQ(GetTimerLeftTime("Quest"), 500);
    EXPECT_EQ(GetTimerLivecycle("Quest"), 3500);
    // A one-off correction moves the next firing only.
    SetTmpTimeCorrect("Quest", 300);
    EXPECT_EQ(GetTmpTimeCorrect("Quest"), 300);
    // 500 left plus the correction of 300, which moves the due time from 12000 to 12300.
    EXPECT_EQ(GetTimerLeftTime("Quest"), 800);
    // The uncorrected due time; a firing here would mean the correction was ignored.
    ProcessTimers(12000);
    EXPECT_TRUE(calls.List.empty());
    ProcessTimers(12300);
    EXPECT_EQ(calls.List.size(), 1u);
    // The firing uses up the correction, and the next interval is a plain 2000 again, due at 12300
    // + 2000 = 14300.
    EXPECT_EQ(GetTmpTimeCorrect("Quest"), 0);
    EXPECT_EQ(GetTimerLeftTime("Quest"), 2000);
    // The life of 5000 ms ends the timer.
    ProcessTimers(14300);
    // 10000 + 5000 ends the life here, ahead of the third firing that would be due at 16300. The
    // two calls are those of 12300 and 14300.
    ProcessTimers(15000);
    EXPECT_EQ(calls.List.size(), 2u);
    EXPECT_EQ(GetTimerLeftTime("Quest"), -1);

    // A timer whose life has run out can be started again. It is stopped after its anchoring turn
    // and before it fires, so the turn at 30000, well past its due time, must add no call.
    StartTimer("Quest", 100);
    ProcessTimers(20000);
    StopTimer("Quest");
    ProcessTimers(30000);
    EXPECT_EQ(calls.List.size(), 2u);
    DeleteTimer("Quest");
    // Starting a deleted name must not bring the timer back; the queries fall to their defaults.
    StartTimer("Quest", 0);
    EXPECT_EQ(GetTimerLeftTime("Quest"), -1);
    EXPECT_EQ(GetTmpTimeCorrect("Quest"), 0);
}

TEST(PkTimer, AFiredScriptMayRegisterTimersAndTheClockMayWrap)
{
    Calls calls;
    TempDir dir;
    InitPkTimer(dir.Write("empty.ini", "").c_str(), Record, &calls);
    RegPyTimer("Wrap", 1000, "wrap.py", "OnWrap", 0, 1, true);
    // 0xFFFFFF00 is 256 ms before the 32-bit clock wraps, so a due time 1000 ms later lands on
    // 744, or 0x2E8. Comparing the raw values would make the timer look due at once.
    ProcessTimers(0xFFFFFF00u);
    EXPECT_EQ(GetTimerLeftTime("Wrap"), 1000);
    calls.RegisterOnCall = true;
    ProcessTimers(0x000002E8u); // 1000 ms later, past the wrap
    // One call: the timer registered during this turn must not fire in the same turn.
    ASSERT_EQ(calls.List.size(), 1u);
    EXPECT_EQ(GetTimerLeftTime("Wrap"), -1); // fired its one time
    // Gives FromScript its due time, 745 + 100 = 845 at the latest, which the next call, 744 +
    // 101, just reaches.
    ProcessTimers(0x000002E8u + 1);
    ProcessTimers(0x000002E8u + 101);
    EXPECT_EQ(calls.List.back(), (Call{"inner.py", "OnInner"}));
    // FromScript has no count or life to end it, so it would run on into later tests.
    StopTimers();
    EXPECT_EQ(GetTimerLeftTime("FromScript"), -1);
}

TEST(PkTimer, WithoutTheLibraryTheQueriesGiveTheirDefaults)
{
    // An empty list puts just the probe and the logging library in the folder. The scenario runs
    // in a child process because this one may already have the timer library bound.
    ProbeFolder folder({});
    std::string ini = folder.Dir.Write("PkTimerConfig.ini", "[GroupTimer]\nInterval=100\nFunction=F\n");
    ChildResult r = folder.Run({"timer", ini});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ProbeFolder::LogTexts(r.Out, 4), std::vector<std::string>{"Can't find PkTimer.so!!!"});
    EXPECT_EQ(ProbeFolder::Values(r.Out),
              (std::vector<std::string>{"left=-1", "life=-1", "correct=0", "groupLeft=-1"}));
}

TEST(PkTimer, ALibraryWithoutTheViewEntriesGetsNoGroupButForwardsScriptTimers)
{
    // The variant is copied under the plain library name, so the front loads it as usual and
    // notices the gap when it looks up the entries.
    ProbeFolder folder({{TestLib("PkTimerNoView", "PkTimer.so"), "PkTimer.so"}});
    std::string ini = folder.Dir.Write("PkTimerConfig.ini", "[GroupTimer]\nInterval=100\nFunction=F\n");
    ChildResult r = folder.Run({"timer", ini});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ProbeFolder::LogTexts(r.Out, 4),
              std::vector<std::string>{"Can't find PkTimerView_Init function in PkTimer module!!!"});
    // The script timer was registered, started and fired on the library;
    // no routine reached the library, so nothing was called.
    EXPECT_EQ(ProbeFolder::Values(r.Out),
              (std::vector<std::string>{"left=1000", "life=0", "correct=0", "groupLeft=-1"}));
}

TEST(PkTimer, TheWholeLibraryTakesTheGroupAndTheRoutine)
{
    // Both timers are anchored at 5000 and fire once at 7000, though the group timer's interval of
    // 100 passed twenty times: missed firings are not made up. The next due times are 7100 and
    // 8000, hence 100 and 1000. The two spaces in "CALL  F" surround the empty script name.
    ProbeFolder folder({{BuiltLib("PkTimer.so"), "PkTimer.so"}});
    std::string ini = folder.Dir.Write("PkTimerConfig.ini", "[GroupTimer]\nInterval=100\nFunction=F\n");
    ChildResult r = folder.Run({"timer", ini});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_TRUE(ProbeFolder::LogTexts(r.Out, 4).empty());
    EXPECT_EQ(ProbeFolder::Values(r.Out), (std::vector<std::string>{"CALL  F", "CALL probe.py OnProbe", "left=1000",
                                                                    "life=0", "correct=0", "groupLeft=100"}));
}

TEST(PkTimer, TheViewEntriesKeepATableOfTheTimers)
{
    void* lib = dlopen(BuiltLib("PkTimer.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    // The view is driven straight through the library's entries here, without the front.
    auto init = reinterpret_cast<PkTimerView_InitFunc>(dlsym(lib, "PkTimerView_Init"));
    auto refresh = reinterpret_cast<PkTimerView_RefreshFunc>(dlsym(lib, "PkTimerView_Refresh"));
    auto release = reinterpret_cast<PkTimerView_ReleaseFunc>(dlsym(lib, "PkTimerView_Release"));
    auto reg = reinterpret_cast<PkTimer_RegPyTimerFunc>(dlsym(lib, "PkTimer_RegPyTimer"));
    auto del = reinterpret_cast<PkTimer_DeleteFunc>(dlsym(lib, "PkTimer_Delete"));
    ASSERT_TRUE(init && refresh && release && reg && del);
    TempDir dir;
    std::string path = dir.Path() + "timers.txt";
    ASSERT_TRUE(init(path.c_str()));
    // Searching from position 0 makes this a starts-with test: init alone must already write the
    // header.
    EXPECT_EQ(TempDir::Read(path).rfind("Name\tState\tLeft\tLife\tCount\tScript\tFunction\n", 0), 0u);
    reg("Shown", 250, "view.py", "OnShown", 0, 3, true);
    refresh();
    EXPECT_NE(TempDir::Read(path).find("Shown\trunning\t250\t0\t3\tview.py\tOnShown\n"), std::string::npos);
    // After the release a refresh must leave the file alone, so the timer registered next cannot
    // turn up in it.
    release();
    reg("Hidden", 250, "view.py", "OnHidden", 0, 3, true);
    refresh();
    EXPECT_EQ(TempDir::Read(path).find("Hidden"), std::string::npos);
    // The library stays loaded for the tests after this one: its running
    // timers would fire into their routines.
    del("Shown");
    del("Hidden");
    dlclose(lib);
}

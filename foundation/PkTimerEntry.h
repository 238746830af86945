#pragma once
// The entry points of the timer library (PkTimer.so), as its proxy binds them.
//
// A timer group file names timers whose functions the library calls through
// the script call routine; scripts register further timers by name. The
// library fires due timers inside PkTimerMgr_Process, on the thread that
// calls it (the game-logic thread), and holds no lock while the routine runs,
// so a script called from a timer may register, start and stop timers.
#include "BaseType.h"

// Runs function `func` of script file `file` with the argument tuple `args`
// (the library passes none). The library ignores the result: the routine
// releases whatever it made.
using PkTimerRunFunc = void* (*)(void* obj, const char* file, const char* func, void* args);

extern "C" {
// Reads the timer group file; a file that was read already is not read again.
using PkTimerMgr_CreateTimerGroupFromIniFunc = BOOL (*)(const char* iniPath);
using SetPyRunFuncFuncFunc = void (*)(PkTimerRunFunc func, void* obj);
// Fires the timers due at `now` (the millisecond clock, which wraps).
using PkTimerMgr_ProcessFunc = void (*)(DWORD now);
// Stops every timer.
using PkTimerMgr_StopFunc = void (*)();
// Registers (or replaces) the timer `name`: every `interval` ms it calls
// `func` of `script`; it lives `livecycle` ms once started (0 or less: no
// end) and fires `count` times (-1: no limit); `start` starts it at once.
using PkTimer_RegPyTimerFunc = BOOL (*)(const char* name, int interval, const char* script, const char* func,
                                        int livecycle, int count, bool start);
// Starts (or restarts) a timer; its first firing comes after `delay` ms, or
// after one interval when delay is 0 or less.
using PkTimer_StartFunc = BOOL (*)(const char* name, int delay);
using PkTimer_StopFunc = BOOL (*)(const char* name);
using PkTimer_DeleteFunc = BOOL (*)(const char* name);
// Ms until the next firing; -1 for an unknown or stopped timer.
using PkTimer_GetTimerLeftTimeFunc = int (*)(const char* name);
// Ms of life left; 0 for a timer without end; -1 for an unknown or stopped timer.
using PkTimer_GetTimerLivecycleFunc = int (*)(const char* name);
// A one-off correction in ms added to the time of the timer's next firing.
using PkTimer_SetTmpTimeCorrectFunc = BOOL (*)(const char* name, int correct);
using PkTimer_GetTmpTimeCorrectFunc = int (*)(const char* name);
// A table of the timers kept up to date in a text file.
using PkTimerView_InitFunc = BOOL (*)(const char* path);
using PkTimerView_RefreshFunc = void (*)();
using PkTimerView_ReleaseFunc = void (*)();
}

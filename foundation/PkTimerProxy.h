#pragma once
// The front of the timer library PkTimer.so: timer groups read from
// "PkTimerConfig.ini" and timers that the scripts register, firing script
// functions on the game-logic thread. Without the library the server runs
// without timers, and the script timer queries give their defaults.
//
// Used from the main thread during start-up and shutdown and from the
// game-logic thread afterwards; takes no lock.
#include "PkTimerEntry.h"

// Loads the library and binds its entries in order; binding stops at the
// first missing entry, keeping those bound before it. Runs anew on every call.
bool LoadTimerLib();
// When LoadTimerLib succeeds: reads the timer group file and hands the
// library the script call routine.
void InitPkTimer(const char* iniPath, PkTimerRunFunc func, void* obj);
// Fires the due timers; once per full pass of the game logic.
void ProcessTimers(DWORD now);
// Stops every timer, when a map manager is destroyed.
void StopTimers();

// The scripts' timers; a call whose entry is not bound does nothing.
void RegPyTimer(const char* name, int interval, const char* script, const char* func, int livecycle, int count,
                bool start);
void StartTimer(const char* name, int delay);
void StopTimer(const char* name);
void DeleteTimer(const char* name);
int GetTimerLeftTime(const char* name);   // -1 when not bound
int GetTimerLivecycle(const char* name);  // -1 when not bound
void SetTmpTimeCorrect(const char* name, int correct);
int GetTmpTimeCorrect(const char* name);  // 0 when not bound

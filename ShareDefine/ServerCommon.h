#pragma once
// Small process-wide services of the map server: the log lines about game
// objects, the trace point naming the script interface method now running,
// the debug marker test, the profiling switch, the reload of all scripts and
// the clean-up of old logs.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

// Writes "0x%x\t%d\t%s" at Error: the handle (an object's address or index, or
// 0) in hexadecimal, the id in decimal and the text that fmt makes of its
// arguments. Every "%" of the finished line is doubled before the line goes to
// the logger as its format, so a "%" in a name or a script text stays a "%".
// Nothing is written when fmt is null or empty.
void LogObjectError(uintptr_t handle, int32_t id, const char* fmt, ...) MS_PRINTF(3, 4);
// The same line as a warning.
void LogObjectWarning(uintptr_t handle, int32_t id, const char* fmt, ...) MS_PRINTF(3, 4);

// A copy of text with every "%" written "%%".
std::string EscapePercent(const std::string& text);

// A copy without carriage returns, line feeds, tabs and "%": what a name must
// lose before it goes into log lines and lookups.
std::string RemoveSpecialChars(const std::string& text);

// Names the script interface method now running ("IPY_GameObj::GetDestPosX");
// the script runner clears it with "" before each script call. Kept by the
// game-logic thread, which runs every script.
void SetTracePoint(const char* text);
// The text last stored.
std::string GetTracePoint();

// Whether the debug marker file lies beside the executable. Looked at on the
// first call only; later calls give the same answer.
bool IsDebugMarkerPresent();
// The debug marker's file name.
const char* GetDebugMarkerName();

// The profiling switch: set by the console, read by every profiler bracket.
bool IsProfileEnabled();
void SetProfileEnabled(bool on);

// The application path: the directory of the program with its trailing "/",
// recorded once at start-up before any other thread runs. Every file of the
// server's own directory is found by appending a name to it. Until it is
// recorded it is the program's directory.
void SetAppPath(const std::string& path);
const std::string& GetAppPath();

// Asks for a reload of every game script: the client script loader reloads
// the scripts at its next pass on the game-logic thread and then queues the
// class scripts named "ReloadEvent", "ReloadItem", "ReloadSkill", "ReloadNPC",
// "ReloadGMCmd", "ReloadAttack", "ReloadFBLogic", "ReloadCMDS" and
// "ReloadQuery", in that order, that its registry holds. Marks the new run in
// the script output with an empty line of kind 2.
void ReloadAllScripts();

// Deletes the "*.log" files of dir that are more than 7 whole days old;
// returns how many were deleted. A file that cannot be deleted is skipped.
int DeleteOldLogs(const std::string& dir);

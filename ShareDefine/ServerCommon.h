#pragma once
// Small process-wide services of the map server: the log lines about game
// objects, the trace point naming the script interface method now running,
// the debug marker test, the profiling switch, the reload of all scripts and
// the clean-up of old logs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

// Writes "0x%x\t%d\t%s" at Error: the handle (an object's address or index, or
// 0) in hexadecimal, the id in decimal and the text that fmt makes of its
// arguments. Every "%" of the finished line is doubled before the line goes to
// the logger as its format, so a "%" in a name or a script text stays a "%".
// Nothing is written when fmt is null or empty.
void LogObjectError(uintptr_t handle, int32_t id, const char* fmt, ...) MS_PRINTF(3, 4);
// The same line as a warning: the facade writes it at Error too.
void LogObjectWarning(uintptr_t handle, int32_t id, const char* fmt, ...) MS_PRINTF(3, 4);
// The same line as information.
void LogObjectInfo(uintptr_t handle, int32_t id, const char* fmt, ...) MS_PRINTF(3, 4);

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

// Always 1: the scripts' IsTrueDebug.
int32_t IsTrueDebug();

// The crash-reporter switch: a command line of exactly one argument that
// reads "-CheckEurekaActive" in any case asks only whether the crash
// reporter is active. Answers the exit code for it (0 active, 1 not), or -1
// for any other command line, which starts the server as usual.
int32_t CheckEurekaActiveSwitch(int argc, const char* const argv[]);

// The start-up's check of the platform: logs "DEPCheck()" and answers the
// uptime check's result. This platform has no boot configuration to read and
// always runs the server with data pages not executable, which the server
// runs under: there is nothing to ask the operator.
bool DEPCheck();

// The uptime warning: the millisecond clock wraps after about 49.7 days, and
// past about 22.86 days of uptime the clock plus two days no longer fits a
// signed 32-bit value. Then the error report names the days run (whole days
// + 1) and asks for a restart. Always true: it only warns. uptimeMs is the
// system's uptime in ms of the wrapping clock.
bool ServerRunTimeCheck(DWORD uptimeMs);
// The same on the system's own clock.
bool ServerRunTimeCheck();

// Writes a user dump: `length` bytes to the file `name` in "UserLogs/" under
// the application path (the folder made when missing), replacing a file of
// that name. The bytes are a player's data: the file is the owner's only
// (0600). A failure is logged; the caller goes on. After a dump is written
// the folder keeps only its newest files (by last write, the new dump always
// among them) while they number at most kUserDumpMaxFiles and add up to at
// most kUserDumpMaxBytes; the older ones are deleted, with one Info line.
constexpr size_t kUserDumpMaxFiles = 100;
constexpr uint64_t kUserDumpMaxBytes = uint64_t(64) << 20;
void StreamFileSave(const std::string& name, const void* data, int32_t length);

// Deletes the "*.log" files of dir that are more than 7 whole days old;
// returns how many were deleted. A file that cannot be deleted is skipped.
int DeleteOldLogs(const std::string& dir);

#pragma once
// Crash texts for the error logs: names of exception codes and the call stacks
// that the crash reporter records or that a caller asks for, one line per
// frame, lines ending in "\r\n".
#include <string>

#include "BaseType.h"
#include "posix/CrashReporter.h"

// The codes of our own run time's failures, in the application range of
// status codes: a C++ exception caught where a code is logged, and abort()
// (a failed assertion, std::terminate, SIGABRT).
constexpr DWORD kExceptionCodeCpp = 0xE0000001;
constexpr DWORD kExceptionCodeAbort = CrashReporter::kCodeAbort;

// The name of an exception code; "UNKNOWN_EXCEPTION" for any other code.
std::string ExceptionCodeName(DWORD code);

// "Exception Call Stack:\r\n" and the frames of the last crash that the crash
// reporter recorded (none when there was none).
std::string GetLastExceptionCallStackAsText();

// "Recent Call Stack:\r\n" and the present call stack from level `firstLevel`
// to `lastLevel`, both included; level 0 is the function that calls this one.
std::string GetCallStackByLevelsAsText(int firstLevel, int lastLevel);

// The crash reporter's log sink: writes the crash and its call stack to the
// log as one Fatal line. Install it once the logger is loaded:
// CrashReporter::SetLogSink(&LogCrashReport).
void LogCrashReport(const CrashInfo& info);

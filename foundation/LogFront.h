#pragma once
// The front of the logging library: binds Logvane.so once and hands out its
// process-wide logger. A missing library or entry ends the process with the
// "Error report" text and exit code 1.
#include "ILogger.h"

// The logger; loads the library on the first call. Never returns null.
ILogger* GetLog();
// Releases the logger; only called right before a fatal end of the process.
void ReleaseLog();
// Binds the library's entries; does nothing once they are bound.
void LoadLogLib();

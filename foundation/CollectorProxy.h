#pragma once
// The front of the collector library VorlithCollector.so, which reports
// events to an operations service. The library is looked for once, beside
// the program only; without it every report is a no-op for the rest of the
// run.
//
// Used from the main thread and the game-logic thread; takes no lock.
#include "CollectorEntry.h"

// Looks for the library and binds its entries; a missing entry unloads it.
bool LoadCollecterDll();
// The library is loaded (trying once) and initialised (once).
bool EnsureCollector();
// One report; false when the collector is not available.
bool ReportEvent(const char* sessionID, const char* productID, const char* zoneName, const char* operatorID,
                 int eventID, const char* text);
// Hands the application id and its secret to the library. The secret is
// never logged.
bool SetReportParam(const char* appID, const char* secret);

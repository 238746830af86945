#pragma once
// The entry points of the collector library (VorlithCollector.so): event
// reports for an operations service.
#include "BaseType.h"

extern "C" {
// Prepares the library; reports before it are refused.
using EventReportEasyInitFunc = BOOL (*)();
using EventReportEasyCleanupFunc = void (*)();
// One event report: session, product, zone, operator, event ID, text.
using EventReportAFunc = BOOL (*)(const char* sessionID, const char* productID, const char* zoneName,
                                  const char* operatorID, int eventID, const char* text);
// Sends the reports to the file at `path` instead of the library's own.
using InstallEventReportAFunc = BOOL (*)(const char* path);
// The application's identity and secret with the service. The secret is
// kept in memory only.
using SetEventReportParamAFunc = BOOL (*)(const char* appID, const char* secret);
}

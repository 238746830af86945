#pragma once
// The entry points of the event-shell library (Quillbridge.so): events for an
// operations interface.
#include "BaseType.h"

extern "C" {
// Connects the shell: its log directory, the interface's address and port,
// the server's group and server id, the heartbeat interval in ms.
using InitQuillbridgeFunc = bool (*)(const char* logDir, const char* address, int port, int groupID, int serverID,
                                     int heartInterval);
using DeinitQuillbridgeFunc = void (*)();
// One event: its id and `length` bytes of data. Nonzero when it was taken.
using SendEventFunc = int (*)(DWORD eventID, const char* data, DWORD length);
// One event named by a text, with a kind byte, `length` bytes of data and
// two values the server always passes as 0.
using SendEventExFunc = int (*)(const char* eventText, BYTE kind, const char* data, DWORD length, int value,
                                BYTE flag);
}

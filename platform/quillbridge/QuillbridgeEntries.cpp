// The entry points of Quillbridge.so that the event-shell proxy requires.
#include "QuillbridgeShell.h"

// Plain C exports that pass their arguments unchanged to the one QuillbridgeShell of the process,
// which holds the state and does the locking. An event sent before a successful InitQuillbridge or
// after DeinitQuillbridge returns 0.
#define QUILLBRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

QUILLBRIDGE_EXPORT bool InitQuillbridge(const char* logDir, const char* address, int port, int groupID, int serverID,
                                        int heartInterval)
{
    return QuillbridgeShell::Instance().Init(logDir, address, port, groupID, serverID, heartInterval);
}

QUILLBRIDGE_EXPORT void DeinitQuillbridge()
{
    QuillbridgeShell::Instance().Deinit();
}

QUILLBRIDGE_EXPORT int SendEvent(DWORD eventID, const char* data, DWORD length)
{
    return QuillbridgeShell::Instance().SendEvent(eventID, data, length);
}

// The entry point of Quillbridge.so for events named by a text; the proxy
// does without it.
#include "QuillbridgeShell.h"

#define QUILLBRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

QUILLBRIDGE_EXPORT int SendEventEx(const char* eventText, BYTE kind, const char* data, DWORD length, int value,
                                   BYTE flag)
{
    return QuillbridgeShell::Instance().SendEventEx(eventText, kind, data, length, value, flag);
}

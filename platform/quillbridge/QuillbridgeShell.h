#pragma once
// The event shell of our event-shell library: the events it would send to the
// operations interface are appended to its own log file, Quillbridge.log in
// the log directory given at initialisation. The shell needs an address and a
// port to start, as the real interface does.
#include <mutex>
#include <string>

#include "foundation/BaseType.h"
#include "platform/eventlog/EventLogFile.h"

class QuillbridgeShell
{
public:
    static QuillbridgeShell& Instance();

    bool Init(const char* logDir, const char* address, int port, int groupID, int serverID, int heartInterval);
    void Deinit();
    int SendEvent(DWORD eventID, const char* data, DWORD length);
    int SendEventEx(const char* eventText, BYTE kind, const char* data, DWORD length, int value, BYTE flag);

private:
    std::mutex m_Lock;
    EventLogFile m_Log;
    bool m_Inited = false;
};

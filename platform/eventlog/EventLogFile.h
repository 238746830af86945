#pragma once
// The file that an operations library of ours appends its events to: one line
// per event, the local time and then the event's fields separated by tabs.
// A field's control characters and backslashes are written as \xNN, so every
// event stays on its own line whatever its texts hold. The file is created
// with mode 0600 (its directory too, when missing). Safe from any thread.
#include <mutex>
#include <string>
#include <vector>

class EventLogFile
{
public:
    EventLogFile() = default;
    ~EventLogFile();
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    // Opens (appending) the file at path, closing the one open before.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen();
    bool Write(const std::vector<std::string>& fields);

    static std::string Escape(const std::string& field);

private:
    std::mutex m_Lock;
    int m_Fd = -1;
};

/*
 * Writes events as records to a log file instead of sending them anywhere. Init checks its
 * arguments, opens the log and sets m_Inited; both send methods refuse to write without that flag,
 * and Deinit closes the log and clears it, so Init can open it again. One lock covers the flag and
 * the log, which keeps records from different threads apart.
 */
#include "QuillbridgeShell.h"

#include <string>

#include "posix/ProgramPath.h"

namespace
{
std::string Hex(const char* data, DWORD length)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    if (!data)
        return out;
    // Three characters a byte: the bytes 4F and 0A become "4F 0A ", the last space included. The
    // length is widened first so that the product is not computed in DWORD.
    out.reserve(static_cast<size_t>(length) * 3);
    for (DWORD i = 0; i < length; ++i)
    {
        // Without the unsigned type, a byte of 0x80 or more could shift to a negative index.
        unsigned char c = static_cast<unsigned char>(data[i]);
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
        out += ' ';
    }
    return out;
}
} // namespace

QuillbridgeShell& QuillbridgeShell::Instance()
{
    static QuillbridgeShell* shell = new QuillbridgeShell; // outlives every caller
    return *shell;
}

bool QuillbridgeShell::Init(const char* logDir, const char* address, int port, int groupID, int serverID,
                            int heartInterval)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // A repeated Init succeeds without looking at its arguments; the first log stays in use until
    // Deinit.
    if (m_Inited)
        return true;
    if (!address || !*address || port <= 0 || port > 65535)
        return false;
    std::string dir = MapWinPath(logDir ? logDir : "");
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    if (!m_Log.Open(dir + "Quillbridge.log"))
        return false;
    m_Inited = true;
    m_Log.Write({"INIT", std::string(address) + ":" + std::to_string(port), "group=" + std::to_string(groupID),
                 "server=" + std::to_string(serverID), "heartbeat=" + std::to_string(heartInterval)});
    return true;
}

void QuillbridgeShell::Deinit()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The closing record has to be written before the log closes; a Deinit without a running shell
    // leaves none.
    if (m_Inited)
        m_Log.Write({"DEINIT"});
    m_Log.Close();
    m_Inited = false;
}

int QuillbridgeShell::SendEvent(DWORD eventID, const char* data, DWORD length)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Inited)
        return 0;
    return m_Log.Write({"EVENT", std::to_string(eventID), std::to_string(length), Hex(data, length)}) ? 1 : 0;
}

int QuillbridgeShell::SendEventEx(const char* eventText, BYTE kind, const char* data, DWORD length, int value,
                                  BYTE flag)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Inited)
        return 0;
    return m_Log.Write({"EVENTEX", eventText ? eventText : "", std::to_string(kind), std::to_string(length),
                        Hex(data, length), std::to_string(value), std::to_string(flag)})
               ? 1
               : 0;
}

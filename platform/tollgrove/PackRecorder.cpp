/*
 * Logs the traffic of named links as masked hex and keeps a count for each recorder. Record first
 * reads an atomic count of enabled recorders, then looks up the link by name under the lock. Each
 * change to an enabled flag must therefore be followed by a recount under that same lock, or
 * Record would act on a stale number.
 */
#include "PackRecorder.h"

#include <string>
#include <vector>

#include "PacketMask.h"
#include "foundation/LogFront.h"

namespace tollgrove
{
PackRecorder& PackRecorder::Instance()
{
    static PackRecorder* instance = new PackRecorder();
    return *instance;
}

void PackRecorder::AddRecorder(const char* name, int kind, bool enable)
{
    if (!name || !*name)
    {
        GetLog()->Warning("%s", "PackRecorder_AddRecorder: a recorder needs a name");
        return;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    // Adding an existing name reuses its entry, so its Recorded count carries on.
    Recorder& r = m_Recorders[name];
    // Other bits are dropped: 7 becomes 3, both directions, while 4 becomes 0 and matches neither.
    r.Kind = kind & (kRecordReceived | kRecordSent);
    r.Enabled = enable;
    CountEnabledLocked();
}

void PackRecorder::CountEnabledLocked()
{
    int enabled = 0;
    for (const auto& entry : m_Recorders)
        enabled += entry.second.Enabled ? 1 : 0;
    m_Enabled.store(enabled);
}

// Applies to the recorders present now; one added later brings its own flag.
void PackRecorder::SetEnableAll(bool enable)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto& entry : m_Recorders)
        entry.second.Enabled = enable;
    CountEnabledLocked();
}

void PackRecorder::Record(const std::string& link, int direction, const FrameHead* head, const char* data,
                          size_t size)
{
    if (m_Enabled.load() == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto it = m_Recorders.find(link);
        // Kind and direction are bit flags: a recorder of kind 1 skips a sent packet, as 1 & 2 is
        // 0.
        if (it == m_Recorders.end() || !it->second.Enabled || !(it->second.Kind & direction))
            return;
        ++it->second.Recorded;
    }
    const char* dir = direction == kRecordSent ? "send" : "recv";
    // Formatting and logging run after the lock is released, so other threads need not wait for
    // them. The data goes through MaskedHex because login packets carry passwords.
    std::string hex = MaskedHex(head, data, size);
    if (head)
        GetLog()->Debug("PackRecorder %s %s session=0x%08x index=%u kind=%u head7=%u head8=%u len=%zu data=%s",
                        link.c_str(), dir, head->SessionID, head->Index, head->Kind, head->HeadByte7,
                        head->HeadByte8, size, hex.c_str());
    else
        GetLog()->Debug("PackRecorder %s %s raw len=%zu data=%s", link.c_str(), dir, size, hex.c_str());
}

void PackRecorder::CreateForm()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_FormCreated = true;
}

void PackRecorder::ShowForm()
{
    // The lines are gathered under the lock and logged after it, in name order because the map is
    // sorted.
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_FormCreated)
            return;
        for (const auto& entry : m_Recorders)
            lines.push_back(entry.first + "\tkind=" + std::to_string(entry.second.Kind) +
                            "\tenabled=" + (entry.second.Enabled ? "1" : "0") +
                            "\trecorded=" + std::to_string(entry.second.Recorded));
    }
    GetLog()->Info("PackRecorder form: %zu recorder(s)", lines.size());
    for (const std::string& line : lines)
        GetLog()->Info("PackRecorder form: %s", line.c_str());
}

void PackRecorder::FreeForm()
{
    // Just hides the view: the recorders keep running and counting.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_FormCreated = false;
}
} // namespace tollgrove

#pragma once
// Packet recorders: each is named after the link it watches and records the
// packets received, sent or both, as hex lines in the log while it is enabled.
// The recorder form is a view of the recorders: once created, showing it writes
// every recorder with its kind, flag and count to the log.
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "WireFrame.h"

namespace tollgrove
{
constexpr int kRecordReceived = 1;
constexpr int kRecordSent = 2;

class PackRecorder
{
public:
    static PackRecorder& Instance();

    // Adds the recorder, or sets the kind and flag of the one with that name.
    void AddRecorder(const char* name, int kind, bool enable);
    void SetEnableAll(bool enable);

    // Writes one packet (head given) or raw record (head null) that passed on
    // the named link in the given direction, if a recorder wants it.
    void Record(const std::string& link, int direction, const FrameHead* head, const char* data, size_t size);
    // False while no recorder is enabled: there is nothing to record.
    bool AnyEnabled() const { return m_Enabled.load() != 0; }

    void CreateForm();
    void ShowForm();
    void FreeForm();

private:
    struct Recorder
    {
        int Kind = 0;
        bool Enabled = false;
        int64_t Recorded = 0;
    };

    // Counts the enabled recorders again; with the lock held.
    void CountEnabledLocked();

    std::mutex m_Lock;
    std::map<std::string, Recorder> m_Recorders;
    // While no recorder is enabled, a packet costs no lock.
    std::atomic<int> m_Enabled{0};
    bool m_FormCreated = false;
};
} // namespace tollgrove

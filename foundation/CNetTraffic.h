#pragma once
// Counts the bytes the server sends while a script has switched counting on.
// Each map manager owns one; the scripts begin and end a measurement, and the
// player's send operation adds every packet it sends to the client.
//
// Two kinds are kept, nttClient and nttInner; nttAll stands for both in
// BeginMonitor and EndMonitor. Any other kind is refused with a log line.
// Used on the game-logic thread only.
//
// Every packet a player sends its client asks whether counting is on, and it
// almost never is: that question is one test of a flag, not a lookup.
#include "BaseType.h"
#include "PlayerDefine.h"

struct tagNetTraffic
{
    int32_t Bytes = 0; // counted since the last BeginMonitor
    bool On = false;
};

class CNetTraffic
{
public:
    CNetTraffic();

    // True for nttClient, nttInner and nttAll; otherwise logs the type.
    bool IsValidTrafficType(int type);
    // Starts the kind (both kinds for nttAll) from 0.
    void BeginMonitor(int type);
    // The bytes counted (the sum of both kinds for nttAll); the kind is then
    // zeroed and stopped. 0 for a kind that is off or invalid.
    int32_t EndMonitor(int type);
    bool IsMonitorEnabled(int type);
    // Adds the bytes to the kind when it is on.
    void AddTraffic(int32_t bytes, int type);
    // Whether either kind counts now.
    bool IsAnyMonitorOn() const { return m_Client.On || m_Inner.On; }
    // What the player's send operation does with a packet for its client:
    // counted as nttClient when that kind is on, else as nttInner when that
    // one is.
    void AddClientTraffic(int32_t bytes)
    {
        if (!IsAnyMonitorOn())
            return;
        tagNetTraffic& kind = m_Client.On ? m_Client : m_Inner;
        kind.Bytes = static_cast<int32_t>(static_cast<DWORD>(kind.Bytes) + static_cast<DWORD>(bytes));
    }

private:
    // The kind's counter; null for any other type.
    tagNetTraffic* Kind(int type);

    tagNetTraffic m_Client;
    tagNetTraffic m_Inner;
};

#pragma once
// Counts the bytes the server sends while a script has switched counting on.
// Each map manager owns one; the scripts begin and end a measurement, and the
// player's send operation adds every packet it sends to the client.
//
// Two kinds are kept, nttClient and nttInner; nttAll stands for both in
// BeginMonitor and EndMonitor. Any other kind is refused with a log line.
// Used on the game-logic thread only.
#include <map>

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

private:
    std::map<ENetTrafficType, tagNetTraffic> m_Traffic;
};

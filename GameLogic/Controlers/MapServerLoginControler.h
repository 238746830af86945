#pragma once
// The server-wide controller of the map's registration at the GameServer.
// The frame of it lives here: its two timers (tick 0 every 5000 ms, tick 1
// every 90000 ms) and the acknowledged mark that a stop clears. The
// registration steps themselves, run from OnProcess, are the registration
// work's: until it stands, OnProcess does nothing.
#include "IGameControler.h"

class MapServerLoginControler : public IGameControler
{
public:
    MapServerLoginControler();

    void OnReset() override { m_Registered = false; }

    // Whether the GameServer acknowledged the map's registration.
    bool GetIsRegistered() const { return m_Registered; }
    void SetIsRegistered(bool registered) { m_Registered = registered; }

private:
    bool m_Registered = false;
};

#pragma once
// The map server's side of the block it shares with the map manager, as the
// logic pass refreshes it: at most once per 1000 ms it publishes the map's
// state and counters and takes the administrator command that the manager
// wrote, handing it to the client script loader as a debug request.
#include <cstdint>

#include "foundation/BaseType.h"

class ShareViewUpdater
{
public:
    // What the logic object knows itself and the block publishes.
    struct LogicValues
    {
        int32_t FPS = 0;
        int32_t ConsoleHandle = 0;
        float BackupCostMs = 0;
    };

    // now: the millisecond clock. Nothing happens until more than 1000 ms
    // have passed since the last refresh, nor without a mapped block. True
    // when the block was written.
    bool Update(DWORD now, const LogicValues& values);

    DWORD GetViewTime() const { return m_ViewTime; }

private:
    DWORD m_ViewTime = 0;
};

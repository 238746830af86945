#pragma once
// Counts the passes of the game logic per second.
#include "BaseType.h"

class CFPSCounter
{
public:
    CFPSCounter() = default;
    virtual ~CFPSCounter() = default;

    // The passes per second of the last closed second.
    virtual DWORD GetFPS() { return m_FPS; }

    // One pass. When more than 1000 ms passed since the last close, the rate
    // becomes the passes divided by the whole seconds passed.
    virtual void Tick();

private:
    DWORD m_FPS = 0;
    DWORD m_Last = 0;
    DWORD m_Frames = 0;
};

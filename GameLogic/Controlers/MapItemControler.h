#pragma once
// The items lying on the ground of one world copy: every interval (tick 0,
// 60000 ms at construction) the map-item script "MapItemControler" is queued,
// when the copy has an item on the ground at all.
#include "IGameControler.h"

class MapItemControler : public IGameControler
{
public:
    MapItemControler();

    void OnProcess(DWORD now) override;

    // The interval, which is also tick 0's.
    void SetInterval(int32_t ms);
    int32_t GetInterval() const { return m_Interval; }

private:
    int32_t m_Interval = 60000;
};

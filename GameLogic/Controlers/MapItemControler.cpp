#include "MapItemControler.h"

#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "foundation/LogFront.h"

MapItemControler::MapItemControler()
{
    SetName("MapItemControler");
    m_TickManager.SetTick(0, static_cast<DWORD>(m_Interval));
}

void MapItemControler::SetInterval(int32_t ms)
{
    m_Interval = ms;
    m_TickManager.SetTick(0, static_cast<DWORD>(ms));
}

void MapItemControler::OnProcess(DWORD now)
{
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->Error("MapItemControler::OnProcess curGameWorld == NULL");
        return;
    }
    // A firing with no item on the ground is used up: the first item dropped
    // waits for the next one.
    if (IsTickUp(0, now) && world->GetMapItemManager()->GetMapItemCount() > 0)
        RunMapItemScript(now);
}

/*
 * Gives controllers their world copy, script queueing and timer test, all driven by the index,
 * name and timer table that each one holds.
 */
#include "IGameControler.h"

#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/ScriptLoader.h"

GameWorld* IGameControler::GetGameWorld() const
{
    return curGameWorldManager()->GetGameWorldByIndex(m_GameWorldIndex);
}

void IGameControler::RunPlayerScript(DWORD now)
{
    GetClientScriptLoader()->RunPlayerBackgroundScript(m_Name, static_cast<int32_t>(now));
}

void IGameControler::RunMapItemScript(DWORD now)
{
    GetClientScriptLoader()->RunMapItemScript(m_Name, static_cast<int32_t>(now));
}

bool IGameControler::IsTickUp(int tick, DWORD now)
{
    TickObj* obj = m_TickManager.GetTick(tick);
    // The null test comes first, so an unset timer is never dereferenced.
    return obj && obj->IsTimeUp(now);
}

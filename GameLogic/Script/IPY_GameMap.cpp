#include "IPY_GameMap.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "IPY_GameMapObj.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_GameMap::IPY_GameMap()
{
    m_ResultPos.SetGameOwned(true);
}

int IPY_GameMap::GetMapID()
{
    return curGameWorldManager()->GetMapID();
}

// One row per method: result, name, parameters, then what it does with the
// bound grid `m`.

IPY_DEFINE_FRAME(IPY_GameMap, CGameMap)

#define IPY_VIEW IPY_GameMap
#define IPY_BOUND m
IPY_DEFINE(IPY_GAMEMAP_ROWS)

#include "IPY_GameMap.h"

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

IPY_GameMap::~IPY_GameMap()
{
    m_Instance = nullptr;
}

void IPY_GameMap::InstallMaker()
{
    ScriptViewHolder<CGameMap>::InstallMaker([](CGameMap& map) -> ScriptView* {
        auto* view = new IPY_GameMap();
        view->SetInstance(&map);
        return view;
    });
}

CGameMap& IPY_GameMap::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

int IPY_GameMap::GetMapID()
{
    return curGameWorldManager()->GetMapID();
}

// One row per method: result, name, parameters, then what it does with the
// bound grid `m`.
#define IPY_MAP_METHOD(ret, name, params, ...)            \
    ret IPY_GameMap::name params                          \
    {                                                     \
        CGameMap& m = Bound("IPY_GameMap::" #name);       \
        __VA_ARGS__;                                      \
    }

IPY_MAP_METHOD(IPY_GameMapObj*, GetPosObj, (int x, int y), CGameMapObj* cell = m.GetPosObj(x, y);
               return cell ? static_cast<IPY_GameMapObj*>(cell->GetIPYObject()) : nullptr)
IPY_MAP_METHOD(int, IsValidPos, (int x, int y), return m.IsValidPos(x, y) ? 1 : 0)
IPY_MAP_METHOD(int, CanMove, (int x, int y), return m.CanMove(x, y) ? 1 : 0)
IPY_MAP_METHOD(bool, CanLineTo, (int x1, int y1, int x2, int y2), return m.CanLineTo(x1, y1, x2, y2))
IPY_MAP_METHOD(bool, CanJump, (DWORD x, DWORD y, int height), return m.CanJump(x, y, height))
IPY_MAP_METHOD(bool, CanJumpTo, (int x1, int y1, int x2, int y2, int height),
               return m.CanJumpTo(x1, y1, x2, y2, height))
IPY_MAP_METHOD(IPY_TPoint*, GetExtendPos, (int x1, int y1, int x2, int y2, int dist, int height),
               const TPoint p = m.GetExtendPos(x1, y1, x2, y2, dist, height);
               m_ResultPos.PosX = p.X; m_ResultPos.PosY = p.Y; return &m_ResultPos)
IPY_MAP_METHOD(IPY_TPoint*, LineNearToPos, (int x1, int y1, int x2, int y2, int dist),
               const TPoint p = m.LineNearToPos(x1, y1, x2, y2, dist);
               m_ResultPos.PosX = p.X; m_ResultPos.PosY = p.Y; return &m_ResultPos)
IPY_MAP_METHOD(int, GetWidth, (), return m.GetWidth())
IPY_MAP_METHOD(int, GetHeight, (), return m.GetHeight())
IPY_MAP_METHOD(bool, IsMapIDExist, (int mapID), return m.IsMapIDExist(mapID))
IPY_MAP_METHOD(int, GetCountryByMapID, (int mapID), return m.GetCountryByMapID(mapID))
IPY_MAP_METHOD(int, GetMapFBTypeByMapID, (int mapID), return m.GetMapFBTypeByMapID(mapID))
IPY_MAP_METHOD(int, GetMaxFbCount, (), return m.GetMaxFbCount())

#define IPY_MAP_VALUE(name) IPY_MAP_METHOD(int, name, (), return m.name())
IPY_MAP_VALUE(GetCountry)
IPY_MAP_VALUE(GetExistTime)
IPY_MAP_VALUE(GetMapFBType)
IPY_MAP_VALUE(GetAutoSize)
IPY_MAP_VALUE(GetPeriod)
IPY_MAP_VALUE(GetPeriodValue1)
IPY_MAP_VALUE(GetPeriodHour1)
IPY_MAP_VALUE(GetPeriodMinute1)
IPY_MAP_VALUE(GetPeriodValue2)
IPY_MAP_VALUE(GetPeriodHour2)
IPY_MAP_VALUE(GetPeriodMinute2)
IPY_MAP_VALUE(GetLocalReborn)
IPY_MAP_VALUE(GetSkillReborn)
IPY_MAP_VALUE(GetRebornMapID)
IPY_MAP_VALUE(GetRebornMapX)
IPY_MAP_VALUE(GetRebornMapY)
IPY_MAP_VALUE(GetMapLV)
IPY_MAP_VALUE(GetMapCanRide)
IPY_MAP_VALUE(GetMapCanOutPet)
IPY_MAP_VALUE(GetMapTreasureID)
IPY_MAP_VALUE(GetInitAttackModel)
IPY_MAP_VALUE(GetAttackModels)

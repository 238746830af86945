#pragma once
// The scripts' view of a copy's grid (CGameMap): its cells, the map data's
// position tests, and the values of the hosted map's record. The grid makes
// its view on the first request and deletes it with itself.
//
// Every method but SetInstance and GetMapID names itself
// ("IPY_GameMap::<name>") and asserts m_Instance. The position tests and the
// look-ups of other maps ask the shared data whatever grid is bound; they
// still need a bound view. The record values are 0 for a map without a
// record.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "IPY_TPoint.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"

class CGameMap;
class IPY_GameMapObj;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_GAMEMAP_ROWS(ROW, AS, OWN)                                                                             \
    /* The data map ID of the current map; needs no bound view. */                                                 \
    OWN(int, GetMapID, ())                                                                                         \
    /* None for a position that is not a cell of the map. */                                                       \
    ROW(IPY_GameMapObj*, GetPosObj, (int x, int y),                                                                \
        CGameMapObj* cell = m.GetPosObj(x, y);                                                                     \
        return cell ? static_cast<IPY_GameMapObj*>(cell->GetIPYObject()) : nullptr)                                \
    /* 0 or 1. */                                                                                                  \
    ROW(int, IsValidPos, (int x, int y), return m.IsValidPos(x, y) ? 1 : 0)                                        \
    ROW(int, CanMove, (int x, int y), return m.CanMove(x, y) ? 1 : 0)                                              \
    ROW(bool, CanLineTo, (int x1, int y1, int x2, int y2), return m.CanLineTo(x1, y1, x2, y2))                     \
    ROW(bool, CanJump, (DWORD x, DWORD y, int height), return m.CanJump(x, y, height))                             \
    ROW(bool, CanJumpTo, (int x1, int y1, int x2, int y2, int height), return m.CanJumpTo(x1, y1, x2, y2, height)) \
    /* The computed point goes into this view's own point, which is returned: */                                   \
    /* every earlier result of either method shows the latest one. */                                              \
    ROW(IPY_TPoint*, GetExtendPos, (int x1, int y1, int x2, int y2, int dist, int height),                         \
        const TPoint p = m.GetExtendPos(x1, y1, x2, y2, dist, height);                                             \
        m_ResultPos.PosX = p.X; m_ResultPos.PosY = p.Y; return &m_ResultPos)                                       \
    ROW(IPY_TPoint*, LineNearToPos, (int x1, int y1, int x2, int y2, int dist),                                    \
        const TPoint p = m.LineNearToPos(x1, y1, x2, y2, dist);                                                    \
        m_ResultPos.PosX = p.X; m_ResultPos.PosY = p.Y; return &m_ResultPos)                                       \
    ROW(int, GetWidth, (), return m.GetWidth())                                                                    \
    ROW(int, GetHeight, (), return m.GetHeight())                                                                  \
    ROW(bool, IsMapIDExist, (int mapID), return m.IsMapIDExist(mapID))                                             \
    /* 0 for a map without a record. */                                                                            \
    ROW(int, GetCountryByMapID, (int mapID), return m.GetCountryByMapID(mapID))                                    \
    ROW(int, GetMapFBTypeByMapID, (int mapID), return m.GetMapFBTypeByMapID(mapID))                                \
    ROW(int, GetMaxFbCount, (), return m.GetMaxFbCount())                                                          \
    /* The hosted map's record, field by field. */                                                                 \
    ROW(int, GetCountry, (), return m.GetCountry())                                                                \
    ROW(int, GetExistTime, (), return m.GetExistTime())                                                            \
    ROW(int, GetMapFBType, (), return m.GetMapFBType())                                                            \
    ROW(int, GetAutoSize, (), return m.GetAutoSize())                                                              \
    ROW(int, GetPeriod, (), return m.GetPeriod())                                                                  \
    ROW(int, GetPeriodValue1, (), return m.GetPeriodValue1())                                                      \
    ROW(int, GetPeriodHour1, (), return m.GetPeriodHour1())                                                        \
    ROW(int, GetPeriodMinute1, (), return m.GetPeriodMinute1())                                                    \
    ROW(int, GetPeriodValue2, (), return m.GetPeriodValue2())                                                      \
    ROW(int, GetPeriodHour2, (), return m.GetPeriodHour2())                                                        \
    ROW(int, GetPeriodMinute2, (), return m.GetPeriodMinute2())                                                    \
    ROW(int, GetLocalReborn, (), return m.GetLocalReborn())                                                        \
    ROW(int, GetSkillReborn, (), return m.GetSkillReborn())                                                        \
    ROW(int, GetRebornMapID, (), return m.GetRebornMapID())                                                        \
    ROW(int, GetRebornMapX, (), return m.GetRebornMapX())                                                          \
    ROW(int, GetRebornMapY, (), return m.GetRebornMapY())                                                          \
    ROW(int, GetMapLV, (), return m.GetMapLV())                                                                    \
    ROW(int, GetMapCanRide, (), return m.GetMapCanRide())                                                          \
    ROW(int, GetMapCanOutPet, (), return m.GetMapCanOutPet())                                                      \
    ROW(int, GetMapTreasureID, (), return m.GetMapTreasureID())                                                    \
    ROW(int, GetInitAttackModel, (), return m.GetInitAttackModel())                                                \
    ROW(int, GetAttackModels, (), return m.GetAttackModels())

class IPY_GameMap : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_GameMap, CGameMap)

    IPY_GameMap();

    IPY_DECLARE(IPY_GAMEMAP_ROWS)

#ifndef SWIG

private:

    // Belongs to this view: the boundary never lets a script destroy it.
    IPY_TPoint m_ResultPos;
#endif
};

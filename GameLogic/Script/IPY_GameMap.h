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
#include "IPY_TPoint.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"

class CGameMap;
class IPY_GameMapObj;

class IPY_GameMap : public ScriptView
{
public:
    IPY_GameMap();
    ~IPY_GameMap() override;

    void SetInstance(CGameMap* map) { m_Instance = map; }

    // The data map ID of the current map; needs no bound view.
    int GetMapID();
    // None for a position that is not a cell of the map.
    IPY_GameMapObj* GetPosObj(int x, int y);
    // 0 or 1.
    int IsValidPos(int x, int y);
    int CanMove(int x, int y);
    bool CanLineTo(int x1, int y1, int x2, int y2);
    bool CanJump(DWORD x, DWORD y, int height);
    bool CanJumpTo(int x1, int y1, int x2, int y2, int height);
    // The computed point goes into this view's own point, which is returned:
    // every earlier result of either method shows the latest one.
    IPY_TPoint* GetExtendPos(int x1, int y1, int x2, int y2, int dist, int height);
    IPY_TPoint* LineNearToPos(int x1, int y1, int x2, int y2, int dist);
    int GetWidth();
    int GetHeight();
    bool IsMapIDExist(int mapID);
    // 0 for a map without a record.
    int GetCountryByMapID(int mapID);
    int GetMapFBTypeByMapID(int mapID);
    int GetMaxFbCount();
    // The hosted map's record, field by field.
    int GetCountry();
    int GetExistTime();
    int GetMapFBType();
    int GetAutoSize();
    int GetPeriod();
    int GetPeriodValue1();
    int GetPeriodHour1();
    int GetPeriodMinute1();
    int GetPeriodValue2();
    int GetPeriodHour2();
    int GetPeriodMinute2();
    int GetLocalReborn();
    int GetSkillReborn();
    int GetRebornMapID();
    int GetRebornMapX();
    int GetRebornMapY();
    int GetMapLV();
    int GetMapCanRide();
    int GetMapCanOutPet();
    int GetMapTreasureID();
    int GetInitAttackModel();
    int GetAttackModels();

#ifndef SWIG
    // Makes every grid's view an IPY_GameMap bound to it. Called once when
    // the script modules are registered.
    static void InstallMaker();

private:
    CGameMap& Bound(const char* trace);

    CGameMap* m_Instance = nullptr;
    // Belongs to this view: the boundary never lets a script destroy it.
    IPY_TPoint m_ResultPos;
#endif
};

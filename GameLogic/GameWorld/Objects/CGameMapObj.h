#pragma once
// One cell or one 4 x 4 zone of a copy's zone grid: the objects standing in
// it, and for a cell the effect areas that cover it. Lists are made on first
// use, so a cell that never held anything holds no list.
#include <memory>

#include "GridObjList.h"
#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"

class CGameMap;
class GameObj;
class ScriptView;
struct IPY_ZorvEffectRefreshData;

class CGameMapObj
{
public:
    CGameMapObj() = default;
    // Forgets every object it lists: their cell and zone marks are cleared,
    // so an object never points at a grid that is gone.
    ~CGameMapObj();
    CGameMapObj(const CGameMapObj&) = delete;
    CGameMapObj& operator=(const CGameMapObj&) = delete;

    // Lists the object under its unique ID. Zone layer: refused while the
    // object is listed by a zone (logged only with the debug marker present);
    // on success the object's zone becomes this one. Cell layer: refused while
    // the object is listed by another cell. False when refused or when the
    // unique ID is listed already.
    bool AddObj(GameObj* obj, int copyMapID, bool isZone);
    // Drops the object's unique ID; zone layer: clears the object's zone on
    // success and logs a failure.
    bool DeleteObj(GameObj* obj, int copyMapID, bool isZone);

    int GetObjCount() const { return m_Objs.GetCount(); }
    // The object at a position in ascending order of unique IDs; null outside
    // the list.
    GameObj* GetObjByIndex(int index) const { return m_Objs.GetAt(index); }
    // The list itself, for the walks of the sight collectors.
    const GridObjList& GetObjList() const { return m_Objs; }

    // Registers an effect area on this cell unless its ID is there already.
    void AddEffect(const IPY_ZorvEffectRefreshData* effect);
    int GetEffectCount() const { return m_Effects ? m_Effects->GetCount() : 0; }
    // The ID of the effect at a position (ascending IDs); 0 with a log line
    // for a position outside the list.
    int GetEffectID(int index);
    bool HaveEffect(int effectID);

    // The cell's script view, kept by its grid (CGameMap::GetCellIPYObject);
    // null for a cell of no grid.
    ScriptView* GetIPYObject();

    // Zone coordinates, written when the grid hands the zone out; cells keep
    // -1, -1. They only serve the zone's log lines.
    short x = -1;
    short y = -1;

private:
    friend class CGameMap;
    // Which layer of the grid holds this one; beside the coordinates, where
    // it costs no room: a map of 1,024 x 1,024 cells holds a million of these.
    bool m_InZoneLayer = false;
    GridObjList m_Objs;
    // The grid, told when the cell or zone becomes occupied or empty.
    CGameMap* m_Grid = nullptr;
    std::unique_ptr<AIndexList<const IPY_ZorvEffectRefreshData>> m_Effects;
};

static_assert(sizeof(CGameMapObj) <= 48, "a grid holds one of these per cell of its map");

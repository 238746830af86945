#pragma once
// The zone grid of one world copy: how the copy finds the objects near a point.
// Two layers cover the same map: one CGameMapObj per cell, and one per block of
// 4 x 4 cells (a zone). Every placed object is listed in the cell of its
// position and in the zone that contains it; the spiral sight collection scans
// cells, the box collection scans zones. The cell layer also carries the map's
// effect areas.
//
// The map's geometry and cell properties live in the shared game data; the
// grid sizes its arrays from them and forwards the map queries. It checks every
// position against its own bounds before it indexes its arrays, whatever the
// shared data answers.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CGameMapObj.h"
#include "OccupiedCells.h"
#include "ZoneMath.h"
#include "foundation/GameDataTables.h"
#include "foundation/ScriptViewHolder.h"

class GameObj;

class CGameMap
{
public:
    CGameMap() = default;
    ~CGameMap();
    CGameMap(const CGameMap&) = delete;
    CGameMap& operator=(const CGameMap&) = delete;

    // Sizes both layers from the current map's cells (the shared game data);
    // returns the number of zone columns.
    int InitGrid();
    // The same from the given cells; the map records are looked up in maps
    // (null: the current manager's table, when the grid first needs one).
    int InitGrid(IMapCellData* cells, IMapInfoTable* maps = nullptr);

    // The cell at (x, y); null unless (x, y) is a valid cell of the map.
    CGameMapObj* GetPosObj(int x, int y);
    // The zone (zx, zy); null unless its first cell (4 zx, 4 zy) is a valid cell.
    CGameMapObj* GetZone(int zoneX, int zoneY);

    // For walks over the objects near a point: GetPosObj and GetZone for a
    // cell or zone that lists any object, null for one that lists none. An
    // empty cell or zone adds nothing to a walk, so the shared data is not
    // asked about it.
    CGameMapObj* GetOccupiedPosObj(int x, int y)
    {
        if (!InMap(x, y))
            return nullptr;
        CGameMapObj* cell = &m_CellLayer[size_t(x) * size_t(m_Height) + size_t(y)];
        return cell->GetObjCount() != 0 && m_Cells->IsValidPos(x, y) ? cell : nullptr;
    }
    // The cells of the map that list any object (valid or not).
    const OccupiedCells& GetOccupiedCells() const { return m_Occupied; }
    // An occupied zone was handed out by GetZone when its first object came,
    // so its coordinates stand already and its first cell was found valid:
    // the walk only reads the zone's flag and the zone, which a box walk over
    // thousands of objects a frame finds in memory far sooner than one it
    // must also write, and asks the map's cells nothing.
    CGameMapObj* GetOccupiedZone(int zoneX, int zoneY)
    {
        if (zoneX < 0 || zoneY < 0 || zoneX >= m_ZoneColumns || zoneY >= m_ZoneRows)
            return nullptr;
        if (!(ZoneWords(zoneX)[zoneY >> 6] >> (zoneY & 63) & 1))
            return nullptr;
        return ZoneAt(zoneX, zoneY);
    }

    // Calls visit(zone, zx, zy) for every zone that GetOccupiedZone gives of
    // the block zx0 .. zx1 by zy0 .. zy1, in the order of a loop over zx with
    // a loop over zy inside, both ascending. A box walk spans some eighty
    // zones, most of them empty on a map of some size: a column's flags are
    // read 64 at a time, and only the occupied zones are visited. visit must
    // not change the grid.
    template <class Visit>
    void ForEachOccupiedZone(int zx0, int zx1, int zy0, int zy1, Visit&& visit)
    {
        zx0 = std::max(zx0, 0);
        zy0 = std::max(zy0, 0);
        zx1 = std::min(zx1, m_ZoneColumns - 1);
        zy1 = std::min(zy1, m_ZoneRows - 1);
        if (zx0 > zx1 || zy0 > zy1)
            return;
        const int w0 = zy0 >> 6;
        const int w1 = zy1 >> 6;
        const uint64_t firstMask = ~uint64_t(0) << (zy0 & 63);
        const uint64_t lastMask = ~uint64_t(0) >> (63 - (zy1 & 63));
        // Column by column, the flag words and the zones stepped to rather
        // than found anew: a sight box spans nine columns or so, and on a
        // sparse map the walk is mostly this arithmetic.
        const uint64_t* words = ZoneWords(zx0);
        CGameMapObj* column = ZoneAt(zx0, 0);
        for (int zx = zx0; zx <= zx1; ++zx, words += m_ZoneWords, column += m_ZoneRows)
        {
            // A box of some dozen zones' height lies in one word but where it
            // crosses a multiple of 64.
            if (w0 == w1)
            {
                VisitZones(words[w0] & firstMask & lastMask, w0, zx, column, visit);
                continue;
            }
            VisitZones(words[w0] & firstMask, w0, zx, column, visit);
            for (int w = w0 + 1; w < w1; ++w)
                VisitZones(words[w], w, zx, column, visit);
            VisitZones(words[w1] & lastMask, w1, zx, column, visit);
        }
    }

    // Moves an object to the cell and zone of (newX, newY), from the cell and
    // zone that list it now (the old position is where its caller believed it
    // stood). A new position that is not a valid cell changes nothing and
    // gives false: the object stays where the grid lists it, and the caller
    // keeps its old position.
    bool MoveObj(GameObj* obj, int oldX, int oldY, int newX, int newY);
    // Takes an object out of the cell and the zone that list it.
    void DeleteObj(GameObj* obj);
    // The same for an object whatever grid lists it; copyMapID names the copy
    // in the log line of a failed zone delete.
    static void Unlist(GameObj* obj, int copyMapID);

    // Registers one effect area on the valid, walkable cells of its square.
    void AddEffectArea(const IPY_ZorvEffectRefreshData* effect);
    // Registers every effect area of the current map (once per copy).
    void AddEffectAreas();
    void AddEffectAreas(IEffectAreaTable* effects);

    void SetCopyMapID(int id) { m_CopyMapID = id; }
    int GetCopyMapID() const { return m_CopyMapID; }

    // Map-cell queries, forwarded to the shared game data.
    bool IsValidPos(int x, int y);
    bool CanMove(int x, int y);
    bool CanLineTo(int x1, int y1, int x2, int y2);
    bool CanJump(DWORD x, DWORD y, int height);
    bool CanJumpTo(int x1, int y1, int x2, int y2, int height);
    TPoint GetExtendPos(int x1, int y1, int x2, int y2, int dist, int height);
    TPoint LineNearToPos(int x1, int y1, int x2, int y2, int dist);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    // The values of this map's record; 0 when the map has no record.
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
    // Another map's record; 0 when it has none.
    int GetCountryByMapID(int mapID);
    int GetMapFBTypeByMapID(int mapID);
    // The most dungeon copies of the manager's data map, from the map list.
    int GetMaxFbCount();
    // Whether the map table holds a record of that map.
    bool IsMapIDExist(int mapID);

    // The grid's script view, made on the first request and deleted with the
    // grid.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // A cell's script view, made on the first request. The grid keeps the
    // views of the few cells the scripts asked for beside the layers rather
    // than a slot in each of a million cells; they go with the cells.
    ScriptView* GetCellIPYObject(CGameMapObj& cell) { return m_CellViews[&cell].Get(cell); }

private:
    friend class CGameMapObj;
    // A cell or a zone of the layers became occupied or empty.
    void MarkOccupied(const CGameMapObj* place, bool occupied);
    const IMapInfo* GetMapInfo();
    IMapInfoTable* GetMapTable();
    bool InMap(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    // visit(zone, zx, zy) for every zone flagged in one word of a column's
    // flags, in ascending order; column: the column's first zone.
    template <class Visit>
    static void VisitZones(uint64_t bits, int word, int zx, CGameMapObj* column, Visit& visit)
    {
        while (bits != 0)
        {
            const int zy = (word << 6) + std::countr_zero(bits);
            bits &= bits - 1;
            visit(column + zy, zx, zy);
        }
    }
    // The occupied flags of zone column zx, one bit per zone row.
    const uint64_t* ZoneWords(int zoneX) const
    {
        return m_OccupiedZones.data() + size_t(zoneX) * size_t(m_ZoneWords);
    }
    // The zone (zx, zy) of the layer, which must be inside it.
    CGameMapObj* ZoneAt(int zoneX, int zoneY) const
    {
        return &m_ZoneLayer[size_t(zoneX) * size_t(m_ZoneRows) + size_t(zoneY)];
    }
    // The zone (zx, zy) when its first cell is a valid cell of the map; null
    // otherwise. Touches nothing of the zone.
    CGameMapObj* FindZone(int zoneX, int zoneY)
    {
        if (zoneX < 0 || zoneY < 0 || zoneX >= m_ZoneColumns || zoneY >= m_ZoneRows)
            return nullptr;
        const int firstX = ZoneMath::ZoneFirstCell(zoneX);
        const int firstY = ZoneMath::ZoneFirstCell(zoneY);
        if (!InMap(firstX, firstY) || !m_Cells->IsValidPos(firstX, firstY))
            return nullptr;
        return ZoneAt(zoneX, zoneY);
    }

    IMapCellData* m_Cells = nullptr;
    IMapInfoTable* m_Maps = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_ZoneColumns = 0;
    int m_ZoneRows = 0;
    // 64-bit words per zone column of m_OccupiedZones.
    int m_ZoneWords = 0;
    // Made before the layers and gone after them: no cell tells it anything
    // on its way out.
    OccupiedCells m_Occupied;
    // One bit per zone, column by column: whether it lists any object. A box
    // walk looks at a word or two per column here instead of a line of the
    // zone layer per zone.
    std::vector<uint64_t> m_OccupiedZones;
    // Indexed [x][y]: x * height + y.
    std::unique_ptr<CGameMapObj[]> m_CellLayer;
    std::unique_ptr<CGameMapObj[]> m_ZoneLayer;
    const IMapInfo* m_MapInfo = nullptr;
    int m_CopyMapID = 0;
    // Declared after the layers, so the views go before their cells.
    std::unordered_map<const CGameMapObj*, ScriptViewHolder<CGameMapObj>> m_CellViews;
    ScriptViewHolder<CGameMap> m_View;
};

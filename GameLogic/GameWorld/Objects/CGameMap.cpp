/*
 * Builds the two layers of a world copy's grid, moves objects through them and answers map
 * questions from the shared cell data and the map table. InitGrid comes first: until it has been
 * given cells, the sizes are 0, position lookups give null and the cell queries give false or an
 * empty point. MoveObj and Unlist start from the cell and zone marks kept on the object, and
 * CGameMapObj updates those marks and reports back through MarkOccupied when a place fills or
 * empties. Map record values are read through one record pointer, looked up once and kept.
 */
#include "CGameMap.h"

#include <algorithm>

#include "GameObj.h"
#include "GridListing.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "ZoneMath.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/IMapFileLoader.h"

// The layers go, and with them what anyone gathered from them.
CGameMap::~CGameMap()
{
    GridListing::NoteChanged();
}

int CGameMap::InitGrid()
{
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    return InitGrid(data ? data->GetMapCellData() : nullptr);
}

int CGameMap::InitGrid(IMapCellData* cells, IMapInfoTable* maps)
{
    // The cells the scripts hold views of go with the former layers.
    m_CellViews.clear();
    // Raises the shared change count, so that lists gathered from the former layers can be told to
    // be out of date.
    GridListing::NoteChanged();
    m_Cells = cells;
    m_Maps = maps;
    // The kept record came from the former table or map; cleared, it is looked up again at the
    // next request.
    m_MapInfo = nullptr;
    // Without cells, or with a negative size, the grid has no cells at all, and InMap then refuses
    // every position before m_Cells is touched.
    m_Width = cells ? std::max(cells->GetWidth(), 0) : 0;
    m_Height = cells ? std::max(cells->GetHeight(), 0) : 0;
    m_ZoneColumns = ZoneMath::ZoneCount(m_Width);
    m_ZoneRows = ZoneMath::ZoneCount(m_Height);
    // Objects listed by the layers of a former grid are forgotten with them.
    m_Occupied.Init(m_Width, m_Height);
    // Rounded up to whole words: 64 zone rows need 1 word per column, 65 need 2.
    m_ZoneWords = (m_ZoneRows + 63) / 64;
    m_OccupiedZones.assign(size_t(m_ZoneColumns) * size_t(m_ZoneWords), 0);
    // Assigning the new layer destroys the former one, and each old cell clears the marks of the
    // objects it still lists. The occupied flags were reset above, since a dying cell does not
    // report to the grid.
    m_CellLayer = std::make_unique<CGameMapObj[]>(size_t(m_Width) * size_t(m_Height));
    m_ZoneLayer = std::make_unique<CGameMapObj[]>(size_t(m_ZoneColumns) * size_t(m_ZoneRows));
    // A cell without its grid could not report that it became occupied, and the walks over
    // occupied places would miss its objects.
    for (size_t i = 0, n = size_t(m_Width) * size_t(m_Height); i < n; ++i)
        m_CellLayer[i].m_Grid = this;
    for (size_t i = 0, n = size_t(m_ZoneColumns) * size_t(m_ZoneRows); i < n; ++i)
    {
        m_ZoneLayer[i].m_Grid = this;
        m_ZoneLayer[i].m_InZoneLayer = true;
    }
    return m_ZoneColumns;
}

void CGameMap::MarkOccupied(const CGameMapObj* place, bool occupied)
{
    if (place->m_InZoneLayer)
    {
        // The place's offset in its layer gives back its coordinates, as the layers are stored
        // column by column. With 100 zone rows and 2 words per column, index 270 is zone (2, 70):
        // word 2 * 2 + 1 = 5, bit 6.
        const size_t index = size_t(place - m_ZoneLayer.get());
        const size_t zoneX = index / size_t(m_ZoneRows);
        const size_t zoneY = index % size_t(m_ZoneRows);
        uint64_t& word = m_OccupiedZones[zoneX * size_t(m_ZoneWords) + zoneY / 64];
        const uint64_t bit = uint64_t(1) << (zoneY % 64);
        word = occupied ? word | bit : word & ~bit;
        return;
    }
    const size_t index = size_t(place - m_CellLayer.get());
    m_Occupied.Set(int(index / size_t(m_Height)), int(index % size_t(m_Height)), occupied);
}

CGameMapObj* CGameMap::GetPosObj(int x, int y)
{
    // InMap goes first: it keeps the index inside the layer and also covers a grid without cells.
    // With a height of 200, cell (3, 7) is at index 607.
    if (!InMap(x, y) || !m_Cells->IsValidPos(x, y))
        return nullptr;
    return &m_CellLayer[size_t(x) * size_t(m_Height) + size_t(y)];
}

CGameMapObj* CGameMap::GetZone(int zoneX, int zoneY)
{
    CGameMapObj* zone = FindZone(zoneX, zoneY);
    if (!zone)
        return nullptr;
    // Written at each request rather than in InitGrid. MoveObj gets its zone here before it lists
    // an object there, so an occupied zone has its coordinates set.
    zone->x = short(zoneX);
    zone->y = short(zoneY);
    return zone;
}

bool CGameMap::MoveObj(GameObj* obj, int /*oldX*/, int /*oldY*/, int newX, int newY)
{
    if (!obj)
        return false;
    CGameMapObj* newCell = GetPosObj(newX, newY);
    if (!newCell)
        return false;
    // Null when the zone's first cell is not valid, even though the new cell is: cell (5, 6) lies
    // in zone (1, 1), which is refused when (4, 4) is invalid.
    CGameMapObj* newZone = GetZone(ZoneMath::CellToZone(newX), ZoneMath::CellToZone(newY));
    CGameMapObj* oldCell = obj->GetCurCell();
    CGameMapObj* oldZone = obj->GetCurZone();
    // Both old places are left before a new one is entered, because AddObj refuses an object that
    // another cell or a zone still lists. Cell and zone are compared separately: a step from (5,
    // 5) to (6, 5) changes the cell but stays in zone (1, 1), so the zone list is not touched.
    if (oldCell && oldCell != newCell)
        oldCell->DeleteObj(obj, m_CopyMapID, false);
    // A zone that does not exist lists nobody: an object that enters one leaves
    // its old zone all the same.
    if (oldZone && oldZone != newZone)
        oldZone->DeleteObj(obj, m_CopyMapID, true);
    if (newCell != oldCell)
        newCell->AddObj(obj, m_CopyMapID, false);
    if (newZone && newZone != oldZone)
        newZone->AddObj(obj, m_CopyMapID, true);
    return true;
}

void CGameMap::DeleteObj(GameObj* obj)
{
    Unlist(obj, m_CopyMapID);
}

void CGameMap::Unlist(GameObj* obj, int copyMapID)
{
    if (!obj)
        return;
    // Works from the object's own marks and needs no grid: the cell and zone know theirs and
    // report to it when they become empty.
    if (CGameMapObj* cell = obj->GetCurCell())
        cell->DeleteObj(obj, copyMapID, false);
    if (CGameMapObj* zone = obj->GetCurZone())
        zone->DeleteObj(obj, copyMapID, true);
}

void CGameMap::AddEffectArea(const IPY_ZorvEffectRefreshData* effect)
{
    if (!effect || !m_Cells)
        return;
    // Widened to 64 bits before adding, so a large radius cannot wrap the bounds around. Centre 2
    // with radius 3 covers 0 to 5 after clamping; a negative radius leaves low above high and
    // covers nothing.
    const int64_t cx = effect->GetPosX();
    const int64_t cy = effect->GetPosY();
    const int64_t r = effect->GetRadius();
    // The square of side 2r + 1 around the centre; cells off the map are never
    // valid, so the walk is bounded by the map whatever the radius.
    const int64_t lowX = std::max<int64_t>(cx - r, 0);
    const int64_t highX = std::min<int64_t>(cx + r, int64_t(m_Width) - 1);
    const int64_t lowY = std::max<int64_t>(cy - r, 0);
    const int64_t highY = std::min<int64_t>(cy + r, int64_t(m_Height) - 1);
    for (int64_t i = lowX; i <= highX; ++i)
        for (int64_t j = lowY; j <= highY; ++j)
        {
            CGameMapObj* cell = GetPosObj(int(i), int(j));
            if (cell && m_Cells->CanMove(int(i), int(j)))
                cell->AddEffect(effect);
        }
}

void CGameMap::AddEffectAreas()
{
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    AddEffectAreas(data ? data->GetEffectAreaTable() : nullptr);
}

void CGameMap::AddEffectAreas(IEffectAreaTable* effects)
{
    if (!effects)
        return;
    for (int i = 0, n = effects->Count(); i < n; ++i)
        AddEffectArea(effects->At(i));
}

bool CGameMap::IsValidPos(int x, int y)
{
    return m_Cells && InMap(x, y) && m_Cells->IsValidPos(x, y);
}

bool CGameMap::CanMove(int x, int y)
{
    // No InMap test here or in the queries below: they index none of the grid's arrays, so the
    // coordinates go to the shared data as given.
    return m_Cells && m_Cells->CanMove(x, y);
}

bool CGameMap::CanLineTo(int x1, int y1, int x2, int y2)
{
    return m_Cells && m_Cells->CanLineTo(x1, y1, x2, y2);
}

bool CGameMap::CanJump(DWORD x, DWORD y, int height)
{
    return m_Cells && m_Cells->CanJump(x, y, height);
}

bool CGameMap::CanJumpTo(int x1, int y1, int x2, int y2, int height)
{
    return m_Cells && m_Cells->CanJumpTo(x1, y1, x2, y2, height);
}

TPoint CGameMap::GetExtendPos(int x1, int y1, int x2, int y2, int dist, int height)
{
    return m_Cells ? m_Cells->GetExtendPos(x1, y1, x2, y2, dist, height) : TPoint{};
}

TPoint CGameMap::LineNearToPos(int x1, int y1, int x2, int y2, int dist)
{
    return m_Cells ? m_Cells->LineNearToPos(x1, y1, x2, y2, dist) : TPoint{};
}

IMapInfoTable* CGameMap::GetMapTable()
{
    // A table given to InitGrid has precedence. The manager's table is asked for at each call and
    // not stored in m_Maps.
    if (m_Maps)
        return m_Maps;
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    return data ? data->GetMapTable() : nullptr;
}

const IMapInfo* CGameMap::GetMapInfo()
{
    // Only a found record is kept, so a miss is looked up again at the next call. Once found, the
    // record stays until InitGrid clears it, even if the manager's real map ID changes meanwhile.
    if (!m_MapInfo)
        if (IMapInfoTable* maps = GetMapTable())
            m_MapInfo = maps->Find(curGameWorldManager()->GetRealMapID());
    return m_MapInfo;
}

// Defines the CGameMap getter and calls the record's getter of the same name, so a name listed
// below must exist in both classes.
#define MS_MAP_VALUE(Name)                          \
    int CGameMap::Name()                            \
    {                                               \
        const IMapInfo* info = GetMapInfo();        \
        return info ? info->Name() : 0;             \
    }
MS_MAP_VALUE(GetCountry)
MS_MAP_VALUE(GetExistTime)
MS_MAP_VALUE(GetMapFBType)
MS_MAP_VALUE(GetAutoSize)
MS_MAP_VALUE(GetPeriod)
MS_MAP_VALUE(GetPeriodValue1)
MS_MAP_VALUE(GetPeriodHour1)
MS_MAP_VALUE(GetPeriodMinute1)
MS_MAP_VALUE(GetPeriodValue2)
MS_MAP_VALUE(GetPeriodHour2)
MS_MAP_VALUE(GetPeriodMinute2)
MS_MAP_VALUE(GetLocalReborn)
MS_MAP_VALUE(GetSkillReborn)
MS_MAP_VALUE(GetRebornMapID)
MS_MAP_VALUE(GetRebornMapX)
MS_MAP_VALUE(GetRebornMapY)
MS_MAP_VALUE(GetMapLV)
MS_MAP_VALUE(GetMapCanRide)
MS_MAP_VALUE(GetMapCanOutPet)
MS_MAP_VALUE(GetMapTreasureID)
MS_MAP_VALUE(GetInitAttackModel)
MS_MAP_VALUE(GetAttackModels)
#undef MS_MAP_VALUE

int CGameMap::GetCountryByMapID(int mapID)
{
    // Looked up afresh at each call; the kept record of this grid's own map is neither used nor
    // replaced.
    IMapInfoTable* maps = GetMapTable();
    const IMapInfo* info = maps ? maps->Find(mapID) : nullptr;
    return info ? info->GetCountry() : 0;
}

int CGameMap::GetMapFBTypeByMapID(int mapID)
{
    IMapInfoTable* maps = GetMapTable();
    const IMapInfo* info = maps ? maps->Find(mapID) : nullptr;
    return info ? info->GetMapFBType() : 0;
}

bool CGameMap::IsMapIDExist(int mapID)
{
    IMapInfoTable* maps = GetMapTable();
    return maps && maps->Exists(mapID);
}

int CGameMap::GetMaxFbCount()
{
    IMapFileLoader* loader = GameData_GetMapFileLoader();
    // The map list is searched by the manager's GetMapID, whereas GetMapInfo uses GetRealMapID;
    // the two must not be swapped.
    const tagMapListRecord* record = loader ? loader->FindByDataMapID(curGameWorldManager()->GetMapID()) : nullptr;
    return record ? record->GetMaxFbCount() : 0;
}

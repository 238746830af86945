/*
 * Keeps the object list of one cell or zone in step with three other things: the cell or zone mark
 * on the object, the grid's occupied flags and a change count shared by all grids. AddObj and
 * DeleteObj change the list first and touch the others only if that succeeded. Effect areas are
 * kept in a separate list that takes no part in this.
 */
#include "CGameMapObj.h"

#include "CGameMap.h"
#include "ChangeCount.h"
#include "GameObj.h"
#include "GridListing.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameDataRecords.h"
#include "foundation/LogFront.h"

namespace
{
ChangeCount s_ListingCount;
} // namespace

uint64_t GridListing::Count()
{
    return s_ListingCount.Get();
}

void GridListing::NoteChanged()
{
    s_ListingCount.Note();
}

CGameMapObj::~CGameMapObj()
{
    // The grid is not told, as its flags are reset or going away as well; only the objects must
    // drop their marks to this place.
    if (m_Objs.GetCount() != 0)
        GridListing::NoteChanged();
    for (int i = 0; i < m_Objs.GetCount(); ++i)
        m_Objs.GetAt(i)->ForgetGridPlace(this);
}

bool CGameMapObj::AddObj(GameObj* obj, int copyMapID, bool isZone)
{
    if (isZone)
    {
        if (CGameMapObj* listed = obj->GetCurZone())
        {
            if (IsDebugMarkerPresent())
                GetLog()->Error("GameWorldIndex:%d CGameMapObj::AddObj GetGameObjType:%d UID:%d Id:%d destZoneObj(%d,%d) && "
                                "Exist MapZoneObj(%d,%d)",
                                copyMapID, obj->GetGameObjType(), int(obj->GetUniqueID()), obj->GetID(), x, y, listed->x,
                                listed->y);
            return false;
        }
    }
    else if (obj->GetCurCell() && obj->GetCurCell() != this)
    {
        // An object stands in one cell: it leaves its cell before it enters another.
        return false;
    }
    if (!m_Objs.Add(obj->GetUniqueID(), obj))
        return false;
    GridListing::NoteChanged();
    // Only the step from none to one sets the flag; further objects find it set.
    if (m_Grid && m_Objs.GetCount() == 1)
        m_Grid->MarkOccupied(this, true);
    if (isZone)
        obj->SetCurZone(this);
    else
        obj->SetCurCell(this);
    return true;
}

bool CGameMapObj::DeleteObj(GameObj* obj, int copyMapID, bool isZone)
{
    const bool deleted = m_Objs.Delete(obj->GetUniqueID());
    if (deleted)
        GridListing::NoteChanged();
    // Tested together with deleted, so a failed delete on an empty place reports nothing.
    if (deleted && m_Grid && m_Objs.GetCount() == 0)
        m_Grid->MarkOccupied(this, false);
    if (isZone)
    {
        if (deleted)
            obj->SetCurZone(nullptr);
        else
            GetLog()->Error("GameWorldIndex:%d CGameMapObj::DeleteObj delete failed:GetGameObjType:%d UID %d MapZone(%d,%d)!",
                            copyMapID, obj->GetGameObjType(), int(obj->GetUniqueID()), x, y);
    }
    else if (deleted)
    {
        obj->SetCurCell(nullptr);
    }
    return deleted;
}

void CGameMapObj::AddEffect(const IPY_ZorvEffectRefreshData* effect)
{
    if (!effect)
        return;
    // Most of a large map's cells may have no effect, so the list is made with the first one. The
    // same record is registered on every cell of its area, up to 25 for radius 2, so no cell may
    // own it.
    if (!m_Effects)
        m_Effects = std::make_unique<AIndexList<const IPY_ZorvEffectRefreshData>>(false);
    m_Effects->AddEx(DWORD(effect->GetID()), effect);
}

int CGameMapObj::GetEffectID(int index)
{
    // The count is 0 without a list, so this test also keeps the access below from a null
    // m_Effects.
    if (index < 0 || index >= GetEffectCount())
    {
        GetLog()->SystemError("CGameMapObj::GetEffectID index = %d out of bound!", index);
        return 0;
    }
    return m_Effects->GetAt(index)->GetID();
}

bool CGameMapObj::HaveEffect(int effectID)
{
    return m_Effects && m_Effects->Find(DWORD(effectID)) != nullptr;
}

ScriptView* CGameMapObj::GetIPYObject()
{
    return m_Grid ? m_Grid->GetCellIPYObject(*this) : nullptr;
}

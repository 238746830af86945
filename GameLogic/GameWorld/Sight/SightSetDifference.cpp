// The set procedure's comparison of the list just built with the one before:
// what stayed in sight, what came into it and what left it, each told to a
// player's client in unique-ID order.
#include "SightRefresh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GameObj.h"
#include "GameObjRef.h"
#include "ListLayout.h"
#include "SightList.h"
#include "UniqueIDOrder.h"
#include "tagInSightObj.h"
#include "foundation/BaseType.h"
#include "foundation/GameDefine.h"

namespace
{
// The working room of the set-difference step, kept from one refresh to the
// next so that a refresh allocates nothing once the room has reached its usual
// size. A step is handed the room by exchange: one that ran inside another's
// announcements would start with empty room of its own.
struct SetDifferenceRoom
{
    // Unique ID in the high half, position in the previous list in the low
    // half, the top bit of which marks an entry that stayed in sight.
    std::vector<uint64_t> Before;
    // Unique ID in the high half, position in AppearObjs in the low half.
    std::vector<uint64_t> Appear;
    std::vector<GameObjRef> AppearObjs;
    std::vector<uint64_t> Scratch;

    void Swap(SetDifferenceRoom& other)
    {
        Before.swap(other.Before);
        Appear.swap(other.Appear);
        AppearObjs.swap(other.AppearObjs);
        Scratch.swap(other.Scratch);
    }
};
thread_local SetDifferenceRoom t_SetDifferenceRoom;

constexpr uint64_t kStayed = 0x80000000u;

uint64_t OrderKey(DWORD uniqueID, size_t low)
{
    return (uint64_t(uniqueID) << 32) | low;
}
} // namespace

// The set-difference step. The entries that stayed in sight are handled
// first, then those that came into sight, then those that left, each group in
// unique-ID order. The lists are ordered apart, through their keys: the
// current list keeps the order in which it was collected.
void SightRefresh::SetDifference()
{
    m_Self.m_DisappearList.clear();
    // Nothing of &m_Self step reaches anyone but a player's client: for another
    // viewer no record is sent and no entry changes.
    if (m_Self.GetGameObjType() != gotPlayer)
        return;
    SetDifferenceRoom room;
    room.Swap(t_SetDifferenceRoom);
    room.Before.clear();
    room.Appear.clear();
    room.AppearObjs.clear();

    // Split first: the announcements below must not change what the groups
    // are. Objects that came into sight are held by reference, as an
    // announcement may reorder the current list.
    for (int i = 0; i < m_Self.m_LastSight->GetCount(); ++i)
    {
        const DWORD uid = m_Self.m_LastSight->GetAt(i)->GetUniqueID();
        room.Before.push_back(OrderKey(uid, size_t(i) | (m_Self.m_CurSight->Contains(uid) ? kStayed : 0)));
    }
    for (int i = 0; i < m_Self.m_CurSight->GetCount(); ++i)
    {
        const tagInSightObj* now = m_Self.m_CurSight->GetAt(i);
        if (m_Self.m_LastSight->Contains(now->GetUniqueID()))
            continue;
        room.Appear.push_back(OrderKey(now->GetUniqueID(), room.AppearObjs.size()));
        room.AppearObjs.push_back(now->Obj);
    }
    UniqueIDOrder::Sort(room.Before, room.Scratch);
    UniqueIDOrder::Sort(room.Appear, room.Scratch);

    for (uint64_t key : room.Before)
    {
        if (!(key & kStayed))
            continue;
        tagInSightObj* before = m_Self.m_LastSight->GetAt(int(key & (kStayed - 1)));
        GameObj* obj = before->GetObj();
        const bool isPlayer = obj && obj->GetGameObjType() == gotPlayer;
        if (isPlayer && !before->Visible && obj->GetVisible())
            SendSeeOther(obj);
        else if (isPlayer && before->Visible && !obj->GetVisible())
            m_Self.m_DisappearList.push_back(before);
        else
            UpdateSightObjState(before);
    }
    // A script that an appear announcement calls may empty the viewer's
    // lists (its sight set to 0, the viewer gone) or take an object out of
    // the current one: what the list no longer holds is not announced, and
    // the positions in the previous list are read only while it is the list
    // they were taken in.
    const SightList& last = *m_Self.m_LastSight;
    const ListLayout lastLayout(last);
    const ListLayout curLayout(*m_Self.m_CurSight);
    LeftUnderID left;
    for (uint64_t key : room.Appear)
    {
        GameObj* obj = room.AppearObjs[size_t(key & 0xFFFFFFFFu)].Get();
        if (!curLayout.Holds(*m_Self.m_CurSight) && !m_Self.m_CurSight->Contains(DWORD(key >> 32)))
            continue;
        if (obj && !obj->IsEmpty() && obj->GetVisible())
        {
            SendGoneUnderSameID(left, *obj);
            SendSeeOther(obj);
        }
    }
    if (m_Self.m_LastSight == &last && lastLayout.Holds(last))
    {
        for (uint64_t key : room.Before)
        {
            if (key & kStayed)
                continue;
            tagInSightObj* before = m_Self.m_LastSight->GetAt(int(key & (kStayed - 1)));
            if (before->Visible)
                m_Self.m_DisappearList.push_back(before);
        }
        if (!m_Self.m_DisappearList.empty())
            SendDisappear(m_Self.m_DisappearList);
    }
    m_Self.m_DisappearList.clear();
    room.Swap(t_SetDifferenceRoom);
}

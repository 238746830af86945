// The records that tell a player's client that what it shows under an ID
// has left, before an object that arrives under the same ID is shown.
#include "SightRefresh.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "GameObj.h"
#include "SightList.h"
#include "tagInSightObj.h"
#include "foundation/BaseType.h"
#include "foundation/GameDefine.h"

namespace
{
// The key a client knows an object by: its kind and the ID its records carry
// (a map item's record carries 16 bits of it).
uint64_t ClientKey(int objType, int id)
{
    const DWORD shown = objType == gotItem ? DWORD(WORD(id)) : DWORD(id);
    return (uint64_t(BYTE(objType)) << 32) | shown;
}

// The entries of the previous list that left sight while the client shows
// them, as (client key, unique ID) in key order; kept from one refresh to the
// next and handed over by exchange, as the other rooms of the refresh.
thread_local std::vector<std::pair<uint64_t, DWORD>> t_LeftRoom;
} // namespace

SightRefresh::LeftUnderID::LeftUnderID()
{
    Entries.swap(t_LeftRoom);
    Entries.clear();
}

SightRefresh::LeftUnderID::~LeftUnderID()
{
    Entries.swap(t_LeftRoom);
}

// The appear records of a refresh go out before its disappear records. An
// object that comes into sight under the ID of one that left in the same
// refresh (a player logged in again on another slot, an object reused since
// the last refresh) would then be dropped by the client at once: the client
// is first told that the one it shows under that ID left. Only refreshes in
// which something comes into sight pay for the look at what left.
void SightRefresh::SendGoneUnderSameID(LeftUnderID& left, GameObj& arriving)
{
    if (!left.Gathered)
    {
        left.Gathered = true;
        for (int i = 0; i < m_Self.m_LastSight->GetCount(); ++i)
        {
            const tagInSightObj* before = m_Self.m_LastSight->GetAt(i);
            if (before->Visible && !m_Self.m_CurSight->Contains(before->GetUniqueID()))
                left.Entries.emplace_back(ClientKey(before->ObjType, before->ID), before->GetUniqueID());
        }
        std::sort(left.Entries.begin(), left.Entries.end());
    }
    if (left.Entries.empty())
        return;
    const uint64_t key = ClientKey(arriving.GetGameObjType(), arriving.GetID());
    auto at = std::lower_bound(left.Entries.begin(), left.Entries.end(), std::make_pair(key, DWORD(0)));
    std::vector<tagInSightObj*> gone;
    for (; at != left.Entries.end() && at->first == key; ++at)
        if (tagInSightObj* before = m_Self.m_LastSight->Lookup(at->second); before && before->Visible)
            gone.push_back(before);
    if (gone.empty())
        return;
    SendDisappear(gone);
    // Told once: the disappear records at the end of the refresh leave it out.
    for (tagInSightObj* before : gone)
        before->Visible = 0;
}

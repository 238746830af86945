#pragma once
// What the records that slots and packs send to the client share: the item's
// part of the two records that show an item (a slot's tagRolePackRefresh and
// a pack's tagRoleItemRefresh entries), and the sending itself.
#include <cstring>

#include "RoleItem.h"
#include "SingleItem.h"
#include "tagRoleItem.h"

template <class R>
void FillItemRefresh(R& out, const SingleItem& item)
{
    out.ItemTypeID = item.GetItemTypeID();
    out.IsLocked = item.GetIsLocked();
    out.Count = item.GetCount();
    out.IsBind = item.GetIsBind();
    out.GearScore = item.GetGearScore();
    out.RemainHour = item.GetRemainHour();
    out.IsSuite = item.GetIsSuite();
    // The text as stored: the client sees what the record will save.
    out.UserData = item.GetUserData();
    if (const tagRoleItem* record = item.GetRoleItem())
        std::memcpy(out.GUID, record->GUID, sizeof out.GUID);
}

// Sends one of the pack records to the owner player's client.
template <class R>
void SendRecordToOwner(GameObj* owner, const R& record, const char* where)
{
    std::string bytes;
    record.Write(bytes);
    RoleItem::SendToOwner(owner, bytes, where);
}

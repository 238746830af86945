#pragma once
// One item object of the game: its saved record (owned by the map's item
// factory, null while the item lies in the factory's pool) joined to the
// item-type record of the shared item table.
#include <string>

#include "foundation/BaseType.h"

struct tagRoleItem;
struct IPY_Item;

class SingleItem
{
public:
    SingleItem();
    SingleItem(const SingleItem&) = delete;
    SingleItem& operator=(const SingleItem&) = delete;

    tagRoleItem* GetRoleItem() const { return m_RoleItem; }
    void SetRoleItem(tagRoleItem* record) { m_RoleItem = record; }
    // Forgets the item type, zeroes the record when there is one.
    void ResetData();
    // Binds the item type of that ID (and writes the ID into the record).
    void Assign(DWORD itemTypeID);
    // Looks the item type up again after the shared item table was reloaded.
    void RefreshItemData();
    // True without item type, without record, with item type ID 0, or when the
    // item-type record reports itself empty.
    bool IsEmpty() const;
    const IPY_Item* GetItemData() const { return m_ItemType; }

    // Saved fields: 0 or the empty text without a record; setters do nothing then.
    void SetPlayerID(DWORD id);
    WORD GetCount() const;
    BYTE GetItemPlaceType() const;
    void SetItemPlaceType(BYTE type);
    WORD GetItemPlaceIndex() const;
    void SetItemPlaceIndex(WORD index);
    BYTE GetIsBind() const;
    void SetIsBind(BYTE v);
    DWORD GetGearScore() const;
    void SetGearScore(DWORD v);
    BYTE GetIsLocked() const;
    void SetIsLocked(BYTE v);
    WORD GetRemainHour() const;
    void SetRemainHour(WORD v);
    BYTE GetIsSuite() const;
    void SetIsSuite(BYTE v);
    std::string GetGUID() const;
    // Zeroes the 40-byte field, then copies at most 40 bytes.
    void SetGUID(const std::string& guid);
    std::string GetCreateTime() const;
    // Zeroes the 30-byte field, then copies at most 30 bytes.
    void SetCreateTime(const std::string& text);
    std::string GetUserData() const;

    // Item-type properties; defaults without an item type.
    DWORD GetItemTypeID() const;
    std::string GetName() const;

private:
    tagRoleItem* m_RoleItem = nullptr;
    const IPY_Item* m_ItemType = nullptr;
    DWORD m_ItemID = 0;
};

#pragma once
// One item object of the game: its saved record (owned by the map's item
// factory, null while the item lies in the factory's pool) joined to the
// item-type record of the shared item table. The item holds a share in that
// record: a reload of the table while the item exists leaves the item on the
// record it had (never on freed memory) until RefreshItemData binds it to the
// new one.
//
// Items are pooled: an item given back to its factory is handed out again as
// another item. A holder that may outlive its item's turn keeps a
// SingleItemRef, which answers null once the item has been given back.
#include <memory>
#include <string>

#include "foundation/BaseType.h"

class ItemFactory;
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
    // Fills the record from saved bytes (at most `length` of them) and binds
    // the item type that the record names. Returns the bytes read; 0 without
    // a record, or when the bytes do not hold a whole record (the record is
    // then left zeroed and no item type is bound).
    int ReadData(const BYTE* data, int length);
    // Gives the item back to the item factory of the current map.
    void Clear();
    // Looks the item type up again after the shared item table was reloaded.
    void RefreshItemData();
    // True without item type, without record, with item type ID 0, or when the
    // item-type record reports itself empty.
    bool IsEmpty() const;
    // Valid while the item keeps this item type.
    const IPY_Item* GetItemData() const { return m_ItemType.get(); }

    // Saved fields: 0 or the empty text without a record; setters do nothing then.
    void SetPlayerID(DWORD id);
    WORD GetCount() const;
    // Stores the low 16 bits; a count of 0 or below gives the item back to
    // the factory.
    void SetCount(int count);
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

    // The factory that handed the item out (null before its first turn, and
    // for an item that no factory made), and the count of its turns: it
    // changes whenever the factory hands the item out or takes it back.
    ItemFactory* GetFactory() const { return m_Factory; }
    DWORD GetSerial() const { return m_Serial; }

private:
    friend class ItemFactory;

    tagRoleItem* m_RoleItem = nullptr;
    std::shared_ptr<const IPY_Item> m_ItemType;
    DWORD m_ItemID = 0;
    ItemFactory* m_Factory = nullptr;
    DWORD m_Serial = 0;
};

// A hold on one turn of a pooled item: Get answers the item while that turn
// lasts and null once the item has been given back to its factory (and
// perhaps handed out again as another item). Items live as long as their
// factory, so a hold must not outlive the factory either.
class SingleItemRef
{
public:
    SingleItemRef() = default;
    explicit SingleItemRef(SingleItem* item) : m_Item(item), m_Serial(item ? item->GetSerial() : 0) {}

    SingleItem* Get() const { return m_Item && m_Item->GetSerial() == m_Serial ? m_Item : nullptr; }

private:
    SingleItem* m_Item = nullptr;
    DWORD m_Serial = 0;
};

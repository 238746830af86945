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

#include "GameObjRef.h"
#include "ItemAttrKeyValue.h"
#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"
#include "foundation/GameDataRecords.h"
#include "foundation/ScriptViewHolder.h"

class GameObj;
class ItemFactory;
class RoleItem;
struct tagRoleItem;

class SingleItem
{
public:
    SingleItem();
    // The attributes go with the item; the record stays the factory's.
    ~SingleItem();
    SingleItem(const SingleItem&) = delete;
    SingleItem& operator=(const SingleItem&) = delete;

    // The item's script view, made on the first request; it goes when the
    // factory takes the item back, so that a pooled item's next turn is
    // another object to a script that kept it.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    tagRoleItem* GetRoleItem() const { return m_RoleItem; }
    void SetRoleItem(tagRoleItem* record) { m_RoleItem = record; }
    // Deletes the user attributes, forgets the item type, zeroes the record
    // when there is one.
    void ClearData();
    // Binds the item type of that ID (and writes the ID into the record).
    void Assign(DWORD itemTypeID);
    // Makes this item a copy of the other: its own record takes the other's
    // saved fields, it takes the other's user attributes and binds the same
    // item type. Each item keeps a record of its own, so giving one of them
    // back never leaves the other on a deleted record. Nothing without a
    // record on either side.
    void Assign(const SingleItem& other);
    // Fills the record from saved bytes (at most `length` of them), rebuilds
    // the user attributes from its user data and binds the item type that
    // the record names. Returns the bytes read; 0 without a record, or when
    // the bytes do not hold a whole record (the record is then left zeroed
    // and no item type is bound).
    int ReadData(const BYTE* data, int length);
    // Gives the item back to the item factory of the current map.
    void Clear();
    // Looks the item type up again after the shared item table was reloaded.
    void RefreshItemData();
    // True without item type, without record, with item type ID 0, or when the
    // item-type record reports itself empty.
    bool IsEmpty() const;
    // Valid while the item keeps this item type.
    const IPY_Item* GetItemType() const { return m_ItemType.get(); }

    // Saved fields: 0 or the empty text without a record; setters do nothing then.
    DWORD GetPlayerID() const;
    void SetPlayerID(DWORD id);
    WORD GetCount() const;
    // A count of 0 or below gives the item back to the factory. The saved
    // count holds 16 bits: a larger count is stored as 65535 with a warning,
    // never as its low bits.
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
    // The saved hours hold 16 bits: a value outside 0 .. 65535 is stored as
    // the nearest end, with a warning.
    void SetRemainHour(int hours);
    BYTE GetIsSuite() const;
    void SetIsSuite(BYTE v);
    std::string GetGUID() const;
    // Zeroes the 40-byte field, then copies at most 40 bytes.
    void SetGUID(const std::string& guid);
    std::string GetCreateTime() const;
    // Zeroes the 30-byte field, then copies at most 30 bytes.
    void SetCreateTime(const std::string& text);
    std::string GetUserData() const;
    // Stores a new user-data text and rebuilds the attributes from it. An
    // empty one (length 0) empties the stored text but keeps the attributes,
    // which the next rebuild of the text writes back.
    void SetUserData(const char* data, int length);

    // ---- User attributes ----
    // Even types hold one value, odd types a list; an operation on a type of
    // the wrong kind answers 0 or false and changes nothing. Every change
    // rebuilds the stored user-data text.
    void SetUserAttr(int32_t type, int32_t value);
    int32_t GetUserAttr(int32_t type);
    bool AddUserAttr(int32_t type, int32_t value);
    bool DelUserAttr(int32_t type, int32_t value);
    // Empties the attribute's values; it stays in the text ([] or ['0']).
    void ClearUserAttr(int32_t type);
    int32_t GetUserAttrCount(int32_t type);
    int32_t GetUserAttrByIndex(int32_t type, int32_t index);
    bool UpdataUserAttrByIndex(int32_t type, int32_t index, int32_t value);
    int GetUserAttrListCount() const { return m_UserAttrs.GetCount(); }

    // Writes the attributes into the record as the user-data text:
    // {'type':['value',...],...} in ascending key order (the CRC-32 of the
    // type's decimal text), a single value written as a list of one.
    void RefreshUserData();
    // Rebuilds the attributes from the stored text through the scripts'
    // "ParseItemUserData", which answers a dictionary from type text to a
    // list of value texts. The stored text is left as it is.
    void ParseUserData();
    // The record's saved bytes, its user-data text rebuilt first; empty
    // without a record.
    std::string GetItemData();

    // Item-type properties, the item type's answers: 0 without an item type,
    // but for GetName (the empty text), GetPackCount (1) and GetEffectByIndex
    // (null; an effect stays valid while the item keeps its item type). Beside
    // those below, every getter of MS_ITEM_TYPE_PROPERTIES
    // (foundation/GameDataRecords.h), such as GetLV, GetCanSell or IsBothHands.
    DWORD GetItemTypeID() const;
    std::string GetName() const;
    int32_t GetEffectCount() const;
    const IPY_ZorvEffect* GetEffectByIndex(int32_t index) const;
    int32_t GetPackCount() const;
    int32_t JobCanUse(int32_t job) const;
    int32_t GetAddSkill(int32_t index) const;
    int32_t GetAddSkillCount() const;
#define MS_ITEM_TYPE_GETTER(getter, column) int32_t getter() const;
    MS_ITEM_TYPE_PROPERTIES(MS_ITEM_TYPE_GETTER)
#undef MS_ITEM_TYPE_GETTER

    // The factory that handed the item out (null before its first turn, and
    // for an item that no factory made), and the count of its turns: it
    // changes whenever the factory hands the item out or takes it back.
    ItemFactory* GetFactory() const { return m_Factory; }
    // The pack slot that holds the item in this turn (the last one that took
    // it), or null: a slot that lets go of an item gives it back to the
    // factory only while it is still the item's holder.
    RoleItem* GetHolder() const { return m_Holder; }
    void SetHolder(RoleItem* slot) { m_Holder = slot; }
    DWORD GetSerial() const { return m_Serial; }
    // The map item the item lies in, or null: it is told of every change of
    // the item's emptiness, which decides whether players see it.
    void SetMapItem(GameObj* mapItem);

private:
    friend class ItemFactory;

    // The item's emptiness may have changed: its map item renews its facts.
    void TellMapItem();
    // The attribute of that type, or null.
    ItemAttrKeyValue* FindUserAttr(int32_t type);
    // Finds or makes the attribute of that type and adds the value; false,
    // logged with `failLine`, when a new attribute cannot be made.
    bool AddAttrValue(int32_t type, int32_t value, const char* failLine);

    tagRoleItem* m_RoleItem = nullptr;
    std::shared_ptr<const IPY_Item> m_ItemType;
    DWORD m_ItemID = 0;
    ItemFactory* m_Factory = nullptr;
    DWORD m_Serial = 0;
    RoleItem* m_Holder = nullptr;
    GameObjRef m_MapItem;
    AIndexList<ItemAttrKeyValue> m_UserAttrs{true};
    ScriptViewHolder<SingleItem> m_View;
};

// The durability value of an item of that type as the client shows it: in
// thousandths, rounded up (a remainder adds 1), unless the type wears by
// whole points (endure reduce type 7), which shows the value as it is. 0,
// logged, for a type the item table lacks.
int32_t GetClientDurgValueByItemID(int32_t itemTypeID, int32_t value);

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

#pragma once
// One slot of a player's pack: its pack type, its index in the pack and the
// item it holds (none while empty; items belong to the map's item factory).
// Every change made through a slot tells the owner player's client.
//
// A slot keeps a checked hold on its item: an item given back to the factory
// by another road reads as an empty slot, never as the item's next turn. An
// item stands in one slot at a time. An item that a slot lets go of (cleared,
// the slots remade or deleted) goes back to the factory unless another slot
// has taken it since, so that no item is lost to the pool. A wiped or
// replaced item is the exception: it stays in use, the caller's to place
// again or to give back.
#include <memory>
#include <string>

#include "SingleItem.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class GameObj;
class Player;
class RoleItem;

// What a slot calls when it is cleared; the item manager gives the item back.
using RoleItemClearFunc = bool (*)(void* obj, RoleItem* slot);

struct RoleItemClearHandler
{
    RoleItemClearFunc Func = nullptr;
    void* Obj = nullptr;
};

// What every slot of a pack has alike, kept once by the pack as it was when
// the pack made its slots: a slot answers to the owner and calls the handler
// that it was made with.
struct RoleItemCommon
{
    GameObj* Owner = nullptr;
    RoleItemClearHandler ClearHandler;
};

class RoleItem
{
public:
    // `common` outlives the slot (the pack that makes the slots keeps it).
    // Allocates nothing: a pack makes its whole row of slots at once.
    RoleItem(const RoleItemCommon& common, WORD placeType, WORD placeIndex) noexcept;
    // The item goes back to the factory unless another slot holds it.
    ~RoleItem();
    RoleItem(const RoleItem&) = delete;
    RoleItem& operator=(const RoleItem&) = delete;

    // The slot's script view, made on the first request; it goes with the slot.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    bool IsEmpty() const { return GetItem() == nullptr; }
    SingleItem* GetItem() const { return m_Item.Get(); }
    GameObj* GetOwner() const { return m_Common->Owner; }
    WORD GetPlaceType() const { return m_PlaceType; }
    WORD GetPlaceIndex() const { return m_PlaceIndex; }

    // ---- Placing items ----
    // The slot takes the item; a slot that held it forgets it (its client is
    // not told), and the item this slot held before is forgotten, not given
    // back: a swap by two assignments keeps both items. With refresh the
    // client is told (Sync_Item with flag 1). The item is then marked as the
    // owner's, at this slot's place. An item that is back in its factory is
    // refused with an error line, and the slot stays as it was.
    void AssignItem(SingleItem* item, bool refresh);
    // Moves the other slot's item into this empty slot; false when the other
    // slot is null or empty, or this one is not empty.
    bool PutIn(RoleItem* other);
    // Swaps the items of two slots; false when the other slot is null.
    bool Switch(RoleItem* other);
    // Calls the clear handler with this slot, when one is set (the item
    // manager gives the item back).
    void Clear();
    // Empties the slot without giving its item back: the item stays in use,
    // the caller's to place in another slot or to give back. Tells the
    // client.
    void Wipe();
    // Lets go of the item without telling the client: for the pack. The item
    // goes back to the factory unless another slot holds it now.
    void Release();
    // Forgets the item without giving it back and without telling the
    // client: for the pack's wipe.
    void Forget();
    // Tells the client the slot's state: its item, or that it is empty (with
    // the flag). Nothing for a slot of pack type 0.
    void Sync_Item(int refreshFlag);

    // ---- The item's saved fields, each change told to the client ----
    void SetCount(int count);
    void SetIsLocked(BYTE locked);
    void SetRemainHour(int hours);
    void SetItemPlaceType(WORD type);
    void SetItemPlaceIndex(WORD index);
    void SetIsBind(BYTE bind);
    void SetGearScore(DWORD score);
    void SetIsSuite(BYTE suite);
    void SetUserAttr(int32_t type, int32_t value);
    void ClearUserAttr(int32_t type);
    bool AddUserAttr(int32_t type, int32_t value);
    bool DelUserAttr(int32_t type, int32_t value);
    bool UpdataUserAttrByIndex(int32_t type, int32_t index, int32_t value);
    // Without telling the client.
    void SetPlayerID(DWORD id);
    void SetGUID(const std::string& guid);
    void SetCreateTime(const std::string& text);

    // ---- Reading: 0, or no text, on an empty slot ----
    // The owner's ID, not the item's saved one.
    DWORD GetPlayerID() const;
    DWORD GetItemTypeID() const;
    int GetCount() const;
    // The item's saved place, not the slot's.
    int GetItemPlaceType() const;
    int GetItemPlaceIndex() const;
    int GetIsBind() const;
    DWORD GetGearScore() const;
    int GetIsLocked() const;
    int GetIsDeadLocked() const { return GetIsLocked(); }
    int GetRemainHour() const;
    int GetIsSuite() const;
    int32_t GetUserAttr(int32_t type) const;
    int32_t GetUserAttrCount(int32_t type) const;
    int32_t GetUserAttrByIndex(int32_t type, int32_t index) const;
    // The item's item-type properties: those below and every getter of
    // MS_ITEM_TYPE_SLOT_PROPERTIES (foundation/GameDataRecords.h); 0 on an
    // empty slot, GetPackCount too, and a null effect.
    int32_t GetEffectCount() const;
    const IPY_ZorvEffect* GetEffectByIndex(int32_t index) const;
    int32_t GetPackCount() const;
    int32_t JobCanUse(int32_t job) const;
    int32_t GetAddSkill(int32_t index) const;
    int32_t GetAddSkillCount() const;
#define MS_ITEM_TYPE_GETTER(getter, column) int32_t getter() const;
    MS_ITEM_TYPE_SLOT_PROPERTIES(MS_ITEM_TYPE_GETTER)
#undef MS_ITEM_TYPE_GETTER
    // Null on an empty slot. The text stays with the slot until the next of
    // these four calls on it or until the slot goes.
    const char* GetName();
    const char* GetGUID();
    const char* GetCreateTime();
    std::string GetUserData() const;
    // The item's saved bytes as Base64; null on an empty slot.
    const char* GetB64ItemData();

    // The player that owns a slot or pack, looked up by its index; null
    // (logged with `where`) when the owner is missing or not found, null
    // without a line for an owner that is not a player.
    static Player* FindOwnerPlayer(GameObj* owner, const char* where);
    // Sends a packet to the owner player's client, when there is one.
    static void SendToOwner(GameObj* owner, const std::string& packet, const char* where);

private:
    // Takes the item without giving back the one held before.
    void Take(SingleItem* item, bool refresh);
    // Forgets the item; gives it back when this slot is still its holder.
    void Drop();
    // Keeps the text for the caller of a text getter and answers it.
    const char* HoldText(std::string text);

    SingleItemRef m_Item;
    const RoleItemCommon* m_Common;
    WORD m_PlaceType;
    WORD m_PlaceIndex;
    // Made by the first text getter that answers a text: few slots are ever
    // asked for one, and every player holds hundreds of slots.
    std::unique_ptr<std::string> m_Text;
    ScriptViewHolder<RoleItem> m_View;
};

// A player holds a few hundred slots (340 in the sample configuration): each
// byte here is a few hundred bytes of every player in a crowd.
static_assert(sizeof(RoleItem) <= 48, "a pack slot grew past 48 bytes");

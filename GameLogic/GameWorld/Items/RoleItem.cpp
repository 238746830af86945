/*
 * Joins a slot to the item it holds and keeps the owner player's client informed of both. Changes
 * go to the item first and then out as a packet, either a small one for a single value or the
 * whole slot through Sync_Item; reads are passed to the item and answer 0, null or an empty text
 * on an empty slot. Items move between slots through Take, which makes the slot the item's holder.
 * Drop gives an item back while Forget merely lets go of it, and both respect an item that
 * meanwhile names another slot as its holder.
 */
#include "RoleItem.h"

#include <cstring>

#include "GameObj.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "ItemRefresh.h"
#include "Player.h"
#include "PlayerManager.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/Base64.h"
#include "foundation/PlayerDefine.h"
#include "tagRoleItem.h"
#include "tagRoleItemClear.h"
#include "tagRoleItemCount.h"
#include "tagRoleItemLock.h"
#include "tagRoleItemRemainHour.h"
#include "tagRolePackRefresh.h"

// The text is a temporary that lives until the end of the full expression, so the macro may only
// stand directly as a call argument; a pointer kept from it would dangle.
#define ROLEITEM_WHERE (std::string(__FILE__) + " : " + std::to_string(__LINE__)).c_str()

RoleItem::RoleItem(const RoleItemCommon& common, WORD placeType, WORD placeIndex) noexcept
    : m_Common(&common), m_PlaceType(placeType), m_PlaceIndex(placeIndex)
{
}

RoleItem::~RoleItem()
{
    // Drop sends no packet and runs no clear handler, so destroying a slot gives its item back
    // silently.
    Drop();
}

Player* RoleItem::FindOwnerPlayer(GameObj* owner, const char* where)
{
    if (!owner)
    {
        LogObjectError(0, 0, "m_Owner = NULL, %s", where);
        return nullptr;
    }
    // An owner of another kind is no error: it has no client, so the caller gets null without a
    // log entry.
    if (owner->GetGameObjType() != gotPlayer)
        return nullptr;
    // The player is looked up in the player manager by the owner's index instead of casting the
    // owner, so an owner the manager does not know ends in a log entry and no packet.
    Player* player = curGameWorldManager()->GetPlayerManager()->GetPlayerByIndex(owner->GetIndex());
    if (!player)
        LogObjectError(reinterpret_cast<uintptr_t>(owner), owner->GetID(), "SessionId = %u, PlayerId = %u, curPlayer = NULL, %s",
                       0u, static_cast<unsigned>(owner->GetID()), where);
    return player;
}

void RoleItem::SendToOwner(GameObj* owner, const std::string& packet, const char* where)
{
    if (Player* player = FindOwnerPlayer(owner, where))
        player->PushSend(packet.data(), static_cast<int>(packet.size()), 0, 1);
}

void RoleItem::Take(SingleItem* item, bool refresh)
{
    // The former reference is simply overwritten, so a caller that still needs the item held
    // before must have read or released it by now.
    m_Item = SingleItemRef(item);
    if (item)
        item->SetHolder(this);
    // The packet takes its place from the slot, not from the item, so it is right although the
    // item's own place is written only below. With a null item it tells the client that the slot
    // is empty.
    if (refresh)
        Sync_Item(1);
    if (!item)
        return;
    // The item records its new owner and place here, so they follow it on every move; without an
    // owner the player ID becomes 0.
    item->SetPlayerID(GetPlayerID());
    item->SetItemPlaceType(static_cast<BYTE>(m_PlaceType));
    item->SetItemPlaceIndex(m_PlaceIndex);
}

void RoleItem::Drop()
{
    SingleItem* item = GetItem();
    // The slot is emptied before the item is cleared, so it already reads as empty while the item
    // goes back.
    m_Item = SingleItemRef();
    // Only the holder may give the item back. If another slot has taken it over, clearing it here
    // would pull it out from under that slot.
    if (item && item->GetHolder() == this)
        item->Clear();
}

void RoleItem::Release()
{
    Drop();
}

void RoleItem::Forget()
{
    SingleItem* item = GetItem();
    m_Item = SingleItemRef();
    // Held by nobody now: no slot that once held it gives it back.
    if (item && item->GetHolder() == this)
        item->SetHolder(nullptr);
}

void RoleItem::AssignItem(SingleItem* item, bool refresh)
{
    // An item its factory has taken back has no record and may be handed out
    // again as another item: placed, it would have two owners and no save.
    if (item && item->GetFactory() && !item->GetRoleItem())
    {
        GameObj* owner = GetOwner();
        LogObjectError(reinterpret_cast<uintptr_t>(owner), owner ? owner->GetID() : 0,
                       "RoleItem::AssignItem the item was given back to its factory, not placed: m_ItemPlaceType = %d, "
                       "m_ItemPlaceIndex=%d",
                       m_PlaceType, m_PlaceIndex);
        return;
    }
    // An item stands in one slot: the slot that held it lets go of it.
    RoleItem* previous = item ? item->GetHolder() : nullptr;
    // The former slot is emptied without a packet. The test on its item skips a holder that has
    // moved on to another item, which must not lose that one.
    if (previous && previous != this && previous->GetItem() == item)
        previous->Forget();
    // The item held before is forgotten, not given back: it stays in use, the
    // caller's to place again (the other half of a swap) or to give back.
    if (GetItem() != item)
        Forget();
    // Assigning the item the slot already holds comes here without a Forget and just writes owner
    // and place again; a null item leaves the slot empty.
    Take(item, refresh);
}

bool RoleItem::PutIn(RoleItem* other)
{
    // A slot cannot be put into itself either: it is full or empty, and one of the two tests
    // refuses it.
    if (!other || !IsEmpty() || other->IsEmpty())
        return false;
    SingleItem* item = other->GetItem();
    Take(item, true);
    // Take has already made this slot the holder, so the other one only loses its reference. That
    // must happen before its Sync_Item, which would otherwise show the item in both places.
    other->m_Item = SingleItemRef();
    other->Sync_Item(1);
    return true;
}

bool RoleItem::Switch(RoleItem* other)
{
    if (!other)
        return false;
    // Both items are read before the first Take, because it overwrites this slot's reference.
    // Either may be null: if this slot holds A and the other nothing, this one is shown empty and
    // the other one shows A.
    SingleItem* mine = GetItem();
    SingleItem* theirs = other->GetItem();
    Take(theirs, true);
    other->Take(mine, true);
    return true;
}

void RoleItem::Clear()
{
    // The slot itself does nothing here: what clearing means is decided by the handler in the
    // shared common data, and without one the item stays where it is.
    const RoleItemClearHandler& handler = m_Common->ClearHandler;
    if (handler.Func)
        handler.Func(handler.Obj, this);
}

void RoleItem::Wipe()
{
    // Forget rather than Drop: the item leaves the slot but stays in use, so it must be placed or
    // given back elsewhere.
    Forget();
    Sync_Item(0);
}

void RoleItem::Sync_Item(int refreshFlag)
{
    // Place type 0 means nothing is sent, whatever the slot holds.
    if (m_PlaceType == 0)
        return;
    SingleItem* item = GetItem();
    std::string packet;
    if (!item)
    {
        tagRoleItemClear clear;
        clear.ItemPlaceType = static_cast<BYTE>(m_PlaceType);
        clear.ItemPlaceIndex = static_cast<BYTE>(m_PlaceIndex);
        // The flag travels only in the clear packet; while the slot holds an item, the refresh is
        // the same for 0 and 1.
        clear.RefreshFlag = static_cast<BYTE>(refreshFlag);
        clear.Write(packet);
    }
    else
    {
        tagRolePackRefresh refresh;
        refresh.ItemPlaceType = static_cast<BYTE>(m_PlaceType);
        refresh.ItemPlaceIndex = static_cast<BYTE>(m_PlaceIndex);
        FillItemRefresh(refresh, *item);
        refresh.Write(packet);
    }
    SendToOwner(GetOwner(), packet, ROLEITEM_WHERE);
}

void RoleItem::SetCount(int count)
{
    SingleItem* item = GetItem();
    if (!item)
    {
        GameObj* owner = GetOwner();
        LogObjectError(reinterpret_cast<uintptr_t>(owner), owner ? owner->GetID() : 0,
                       "m_Item = NULL!m_ItemPlaceType = %d, m_ItemPlaceIndex=%d", m_PlaceType, m_PlaceIndex);
        return;
    }
    // A count of 0 or less is a removal: it goes through the clear handler, and no count packet is
    // sent.
    if (count <= 0)
    {
        Clear();
        return;
    }
    item->SetCount(count);
    tagRoleItemCount packet;
    packet.ItemPlaceType = static_cast<BYTE>(m_PlaceType);
    packet.ItemPlaceIndex = static_cast<BYTE>(m_PlaceIndex);
    // What the item holds now: the client and the saved item agree.
    packet.Count = item->GetCount();
    SendRecordToOwner(GetOwner(), packet, ROLEITEM_WHERE);
}

void RoleItem::SetIsLocked(BYTE locked)
{
    SingleItem* item = GetItem();
    if (!item)
        return;
    item->SetIsLocked(locked);
    tagRoleItemLock packet;
    packet.ItemPlaceType = static_cast<BYTE>(m_PlaceType);
    packet.ItemPlaceIndex = static_cast<BYTE>(m_PlaceIndex);
    packet.IsLocked = locked;
    SendRecordToOwner(GetOwner(), packet, ROLEITEM_WHERE);
}

void RoleItem::SetRemainHour(int hours)
{
    SingleItem* item = GetItem();
    if (!item)
        return;
    item->SetRemainHour(hours);
    tagRoleItemRemainHour packet;
    packet.ItemPlaceType = static_cast<BYTE>(m_PlaceType);
    packet.ItemPlaceIndex = static_cast<BYTE>(m_PlaceIndex);
    // Read back from the item, as the count is, so the client gets the value that was stored and
    // not the one asked for.
    packet.RemainHour = item->GetRemainHour();
    SendRecordToOwner(GetOwner(), packet, ROLEITEM_WHERE);
}

void RoleItem::SetItemPlaceType(WORD type)
{
    if (SingleItem* item = GetItem())
    {
        item->SetItemPlaceType(static_cast<BYTE>(type));
        // Sent while m_PlaceType still has its former value, so the packet names the former place.
        Sync_Item(0);
    }
    // An empty slot takes the new type as well, and the next Take writes it into the item.
    m_PlaceType = type;
}

void RoleItem::SetItemPlaceIndex(WORD index)
{
    if (SingleItem* item = GetItem())
    {
        item->SetItemPlaceIndex(index);
        Sync_Item(0);
    }
    m_PlaceIndex = index;
}

void RoleItem::SetIsBind(BYTE bind)
{
    if (SingleItem* item = GetItem())
    {
        item->SetIsBind(bind);
        // There is no small packet for this value, so the whole slot is sent again; the same holds
        // for the gear score, the suite flag and the user attributes below.
        Sync_Item(0);
    }
}

void RoleItem::SetGearScore(DWORD score)
{
    if (SingleItem* item = GetItem())
    {
        item->SetGearScore(score);
        Sync_Item(0);
    }
}

void RoleItem::SetIsSuite(BYTE suite)
{
    if (SingleItem* item = GetItem())
    {
        item->SetIsSuite(suite);
        Sync_Item(0);
    }
}

void RoleItem::SetUserAttr(int32_t type, int32_t value)
{
    if (SingleItem* item = GetItem())
    {
        item->SetUserAttr(type, value);
        // Sent whatever the item made of the change, unlike in AddUserAttr, DelUserAttr and
        // UpdataUserAttrByIndex, which send only when the item reports success.
        Sync_Item(0);
    }
}

void RoleItem::ClearUserAttr(int32_t type)
{
    if (SingleItem* item = GetItem())
    {
        item->ClearUserAttr(type);
        Sync_Item(0);
    }
}

bool RoleItem::AddUserAttr(int32_t type, int32_t value)
{
    SingleItem* item = GetItem();
    if (!item || !item->AddUserAttr(type, value))
        return false;
    Sync_Item(0);
    return true;
}

bool RoleItem::DelUserAttr(int32_t type, int32_t value)
{
    SingleItem* item = GetItem();
    if (!item || !item->DelUserAttr(type, value))
        return false;
    Sync_Item(0);
    return true;
}

bool RoleItem::UpdataUserAttrByIndex(int32_t type, int32_t index, int32_t value)
{
    SingleItem* item = GetItem();
    if (!item || !item->UpdataUserAttrByIndex(type, index, value))
        return false;
    Sync_Item(0);
    return true;
}

void RoleItem::SetPlayerID(DWORD id)
{
    if (SingleItem* item = GetItem())
        item->SetPlayerID(id);
}

void RoleItem::SetGUID(const std::string& guid)
{
    if (SingleItem* item = GetItem())
        item->SetGUID(guid);
}

void RoleItem::SetCreateTime(const std::string& text)
{
    if (SingleItem* item = GetItem())
        item->SetCreateTime(text);
}

DWORD RoleItem::GetPlayerID() const
{
    GameObj* owner = GetOwner();
    return owner ? static_cast<DWORD>(owner->GetID()) : 0;
}

DWORD RoleItem::GetItemTypeID() const
{
    const SingleItem* item = GetItem();
    return item ? item->GetItemTypeID() : 0;
}

int RoleItem::GetCount() const
{
    const SingleItem* item = GetItem();
    return item ? item->GetCount() : 0;
}

int RoleItem::GetItemPlaceType() const
{
    const SingleItem* item = GetItem();
    // Answers from the item and not from m_PlaceType: an empty slot of place type 2 gives 0.
    return item ? item->GetItemPlaceType() : 0;
}

int RoleItem::GetItemPlaceIndex() const
{
    const SingleItem* item = GetItem();
    return item ? item->GetItemPlaceIndex() : 0;
}

int RoleItem::GetIsBind() const
{
    const SingleItem* item = GetItem();
    return item ? item->GetIsBind() : 0;
}

DWORD RoleItem::GetGearScore() const
{
    const SingleItem* item = GetItem();
    return item ? item->GetGearScore() : 0;
}

int RoleItem::GetIsLocked() const
{
    const SingleItem* item = GetItem();
    return item ? item->GetIsLocked() : 0;
}

int RoleItem::GetRemainHour() const
{
    const SingleItem* item = GetItem();
    return item ? item->GetRemainHour() : 0;
}

int RoleItem::GetIsSuite() const
{
    const SingleItem* item = GetItem();
    return item ? item->GetIsSuite() : 0;
}

int32_t RoleItem::GetUserAttr(int32_t type) const
{
    SingleItem* item = GetItem();
    return item ? item->GetUserAttr(type) : 0;
}

int32_t RoleItem::GetUserAttrCount(int32_t type) const
{
    SingleItem* item = GetItem();
    return item ? item->GetUserAttrCount(type) : 0;
}

int32_t RoleItem::GetUserAttrByIndex(int32_t type, int32_t index) const
{
    SingleItem* item = GetItem();
    return item ? item->GetUserAttrByIndex(type, index) : 0;
}

const IPY_ZorvEffect* RoleItem::GetEffectByIndex(int32_t index) const
{
    const SingleItem* item = GetItem();
    return item ? item->GetEffectByIndex(index) : nullptr;
}

int32_t RoleItem::JobCanUse(int32_t job) const
{
    const SingleItem* item = GetItem();
    return item ? item->JobCanUse(job) : 0;
}

int32_t RoleItem::GetAddSkill(int32_t index) const
{
    const SingleItem* item = GetItem();
    return item ? item->GetAddSkill(index) : 0;
}

// The getters without an argument: the item's answer, 0 on an empty slot.
#define MS_ITEM_TYPE_GETTER(getter, column)                                                                         \
    int32_t RoleItem::getter() const                                                                                \
    {                                                                                                               \
        const SingleItem* item = GetItem();                                                                         \
        return item ? item->getter() : 0;                                                                           \
    }
// The body ignores the column argument, which is there because the property list passes two
// arguments for each entry. An entry added to that list gets its slot getter here and needs a
// declaration in RoleItem and a getter of the same name in SingleItem.
MS_ITEM_TYPE_GETTER(GetEffectCount, EffectIDs)
MS_ITEM_TYPE_GETTER(GetPackCount, PackCount)
MS_ITEM_TYPE_GETTER(GetAddSkillCount, AddSkills)
MS_ITEM_TYPE_SLOT_PROPERTIES(MS_ITEM_TYPE_GETTER)
#undef MS_ITEM_TYPE_GETTER

const char* RoleItem::GetName()
{
    const SingleItem* item = GetItem();
    if (!item)
        return nullptr;
    // The pointer leads into the slot's one text buffer, so copy the text before asking the same
    // slot for another.
    return HoldText(item->GetName());
}

const char* RoleItem::GetGUID()
{
    const SingleItem* item = GetItem();
    if (!item)
        return nullptr;
    return HoldText(item->GetGUID());
}

const char* RoleItem::GetCreateTime()
{
    const SingleItem* item = GetItem();
    if (!item)
        return nullptr;
    return HoldText(item->GetCreateTime());
}

std::string RoleItem::GetUserData() const
{
    const SingleItem* item = GetItem();
    // Returned by value, so later text getters of the slot do not disturb it.
    return item ? item->GetUserData() : std::string();
}

const char* RoleItem::GetB64ItemData()
{
    SingleItem* item = GetItem();
    if (!item)
        return nullptr;
    // Base64 text has no zero bytes, so a plain C string can carry the item's data whole.
    return HoldText(Base64EncodeStr(item->GetItemData()));
}

const char* RoleItem::HoldText(std::string text)
{
    // The buffer is made on first use, so a slot whose texts nobody asks for carries just a null
    // pointer. It is shared by the getters that return const char*: after GetName and then
    // GetGUID, the pointer from GetName is no longer valid.
    if (!m_Text)
        m_Text = std::make_unique<std::string>(std::move(text));
    else
        *m_Text = std::move(text);
    return m_Text->c_str();
}

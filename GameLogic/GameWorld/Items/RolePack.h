#pragma once
// One pack of a player: a row of slots made once from the pack configuration,
// and how many of them, from index 0, the player may use. The pack tells the
// owner player's client of itself as a whole.
//
// The row is one block of slots side by side, made whole by InitItems: every
// player has hundreds of slots, and an allocation each would add the
// allocator's overhead and a pointer to every one. A slot's address holds
// until the next InitItems or until the pack goes.
#include "RoleItem.h"
#include "foundation/ScriptViewHolder.h"

class RolePack
{
public:
    RolePack(GameObj* owner, int32_t packType);
    // The pack's view goes, then the slots (see InitItems).
    ~RolePack();
    RolePack(const RolePack&) = delete;
    RolePack& operator=(const RolePack&) = delete;

    // The pack's script view, made on the first request; it goes with the pack.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the views of the pack and of its slots (the slots stay for the
    // next owner): a script that kept one is refused from now on.
    void ResetViews()
    {
        m_View.Reset();
        for (int32_t i = 0; i < m_SlotCount; ++i)
            m_Slots[i].ResetView();
    }

    // The handler of the slots made from now on; the slots made before keep
    // the one they were made with.
    void SetClearHandler(RoleItemClearHandler handler) { m_ClearHandler = handler; }
    // Makes `count` new slots and sets the usable count to 0. The old slots
    // go first, in index order, and their items back to the factory; no
    // slot is listed while they go. Slot indexes and counts are 16-bit in
    // the saved and sent records: a count above 65535 is refused with a line
    // and the pack keeps its slots and items.
    static constexpr int32_t kMaxItemCount = 0xFFFF;
    void InitItems(int32_t count);
    // Null outside the slots.
    RoleItem* GetAt(int32_t index) const
    {
        return static_cast<uint32_t>(index) < static_cast<uint32_t>(m_SlotCount) ? m_Slots + index : nullptr;
    }
    int32_t GetMaxCount() const { return m_SlotCount; }
    int32_t GetCount() const { return m_CanUseCount; }
    // The usable count, at most the number of slots.
    void SetCount(int32_t count);
    int32_t GetPackType() const { return m_PackType; }
    GameObj* GetOwner() const { return m_Owner; }

    // Every slot's item goes back to the factory; usable count 0; the client
    // is not told.
    void ClearItems();
    // Empties the slots from `begin` to `end` (their items stay in use, the
    // caller's, as with RoleItem::Wipe) and tells the client the range. A range outside the usable
    // slots is logged and the slots of it that exist are emptied all the same.
    void WipePack(int32_t begin, int32_t end);
    // Sends the items of the usable slots.
    void Sync_Refresh();
    // Sends the usable count.
    void Sync_PackCanUseCount();

private:
    // Ends every slot in index order and frees the block; the pack lists no
    // slot from the start.
    void DestroySlots();

    RoleItem* m_Slots = nullptr;   // owning: m_SlotCount slots in one block
    int32_t m_SlotCount = 0;
    GameObj* m_Owner;
    int32_t m_PackType;
    int32_t m_CanUseCount = 0;
    RoleItemClearHandler m_ClearHandler;
    // The owner and handler that the slots were made with; every slot points
    // here, so it changes only while the pack has no slot.
    RoleItemCommon m_SlotCommon;
    ScriptViewHolder<RolePack> m_View;
};

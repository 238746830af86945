#include "RolePack.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "ShareDefine/ServerCommon.h"
#include "foundation/CountCap.h"
#include "foundation/LogFront.h"
#include "tagRolePackCanUseCount.h"
#include "tagRolePackRefreshEx.h"
#include "tagRolePackWipe.h"
#include "ItemRefresh.h"

#define ROLEPACK_WHERE (std::string(__FILE__) + " : " + std::to_string(__LINE__)).c_str()

RolePack::RolePack(GameObj* owner, int32_t packType)
    : m_Owner(owner), m_PackType(packType)
{
}

RolePack::~RolePack()
{
    // The order the pack's members always went in: its view, then the slots.
    m_View.Reset();
    DestroySlots();
}

void RolePack::InitItems(int32_t count)
{
    // Checked before a slot goes: a refused count keeps the pack whole.
    if (!CountWithinCap("RolePack::InitItems", count, kMaxItemCount))
        return;
    // A slot that goes gives its item back.
    DestroySlots();
    m_CanUseCount = 0;
    m_SlotCommon = RoleItemCommon{m_Owner, m_ClearHandler};
    if (count <= 0)
        return;
    // Making a slot allocates nothing and cannot fail: once the block is
    // there, the whole row is made.
    auto* slots = static_cast<RoleItem*>(::operator new(sizeof(RoleItem) * static_cast<size_t>(count)));
    for (int32_t i = 0; i < count; ++i)
        new (slots + i) RoleItem(m_SlotCommon, static_cast<WORD>(m_PackType), static_cast<WORD>(i));
    m_Slots = slots;
    m_SlotCount = count;
}

void RolePack::DestroySlots()
{
    // Unlisted first, so that no slot sees itself or the others listed while
    // it gives its item back.
    RoleItem* slots = std::exchange(m_Slots, nullptr);
    const int32_t count = std::exchange(m_SlotCount, 0);
    for (int32_t i = 0; i < count; ++i)
        std::destroy_at(slots + i);
    ::operator delete(slots);
}

void RolePack::SetCount(int32_t count)
{
    m_CanUseCount = count > m_SlotCount ? m_SlotCount : count;
}

void RolePack::ClearItems()
{
    m_CanUseCount = 0;
    for (int32_t i = 0; i < m_SlotCount; ++i)
        if (SingleItem* item = m_Slots[i].GetItem())
        {
            // Whoever else may name the item, it leaves this pack now.
            item->SetHolder(&m_Slots[i]);
            m_Slots[i].Release();
        }
}

void RolePack::WipePack(int32_t begin, int32_t end)
{
    if (begin < 0 || end < 0 || begin >= m_CanUseCount || end >= m_CanUseCount || end < begin)
        GetLog()->Warning("Valid ItemIndex: ItemCount = %d, nItemBeginIndex = %d, nItemEndIndex = %d", m_CanUseCount,
                          begin, end);
    for (int32_t i = begin < 0 ? 0 : begin; i <= end && i < m_SlotCount; ++i)
        m_Slots[i].Forget();
    tagRolePackWipe packet;
    packet.PackType = static_cast<BYTE>(m_PackType);
    packet.ItemBeginIndex = static_cast<WORD>(begin);
    packet.ItemEndIndex = static_cast<WORD>(end);
    SendRecordToOwner(m_Owner, packet, ROLEPACK_WHERE);
}

void RolePack::Sync_Refresh()
{
    tagRolePackRefreshEx packet;
    packet.PackType = static_cast<BYTE>(m_PackType);
    for (int32_t i = 0; i < m_CanUseCount && i < m_SlotCount; ++i)
    {
        const SingleItem* item = m_Slots[i].GetItem();
        if (!item)
            continue;
        tagRoleItemRefresh entry;
        entry.ItemPlaceIndex = static_cast<BYTE>(item->GetItemPlaceIndex());
        FillItemRefresh(entry, *item);
        packet.Items.push_back(std::move(entry));
    }
    SendRecordToOwner(m_Owner, packet, ROLEPACK_WHERE);
}

void RolePack::Sync_PackCanUseCount()
{
    tagRolePackCanUseCount packet;
    packet.PackType = static_cast<BYTE>(m_PackType);
    packet.CanUseCount = static_cast<WORD>(m_CanUseCount);
    SendRecordToOwner(m_Owner, packet, ROLEPACK_WHERE);
}

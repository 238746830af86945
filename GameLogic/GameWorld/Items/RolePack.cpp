#include "RolePack.h"

#include <string>

#include "ShareDefine/ServerCommon.h"
#include "foundation/CountCap.h"
#include "foundation/LogFront.h"
#include "tagRolePackCanUseCount.h"
#include "tagRolePackRefreshEx.h"
#include "tagRolePackWipe.h"
#include "ItemRefresh.h"

#define ROLEPACK_WHERE (std::string(__FILE__) + " : " + std::to_string(__LINE__)).c_str()

RolePack::RolePack(GameObj* owner, int32_t packType)
    : m_Items(true, 10), m_Owner(owner), m_PackType(packType)
{
}

void RolePack::InitItems(int32_t count)
{
    // Checked before a slot is deleted: a refused count keeps the pack whole.
    if (!CountWithinCap("RolePack::InitItems", count, kMaxItemCount))
        return;
    // Deleting a slot gives its item back.
    m_Items.Clear();
    m_CanUseCount = 0;
    for (int32_t i = 0; i < count; ++i)
        m_Items.Add(new RoleItem(m_Owner, static_cast<WORD>(m_PackType), static_cast<WORD>(i), m_ClearHandler), false);
}

void RolePack::SetCount(int32_t count)
{
    m_CanUseCount = count > m_Items.GetCount() ? m_Items.GetCount() : count;
}

void RolePack::ClearItems()
{
    m_CanUseCount = 0;
    for (int32_t i = 0; i < m_Items.GetCount(); ++i)
        if (RoleItem* slot = m_Items.GetAt(i))
            if (SingleItem* item = slot->GetItem())
            {
                // Whoever else may name the item, it leaves this pack now.
                item->SetHolder(slot);
                slot->Release();
            }
}

void RolePack::WipePack(int32_t begin, int32_t end)
{
    if (begin < 0 || end < 0 || begin >= m_CanUseCount || end >= m_CanUseCount || end < begin)
        GetLog()->Warning("Valid ItemIndex: ItemCount = %d, nItemBeginIndex = %d, nItemEndIndex = %d", m_CanUseCount,
                          begin, end);
    for (int32_t i = begin < 0 ? 0 : begin; i <= end && i < m_Items.GetCount(); ++i)
        if (RoleItem* slot = m_Items.GetAt(i))
            slot->Forget();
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
    for (int32_t i = 0; i < m_CanUseCount && i < m_Items.GetCount(); ++i)
    {
        const RoleItem* slot = m_Items.GetAt(i);
        const SingleItem* item = slot ? slot->GetItem() : nullptr;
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

/*
 * Maintains one trader's slot values and money, where -1 marks an empty slot, and tells both
 * clients when a slot is emptied.
 */
#include "TradeList.h"

#include <algorithm>

#include "Player.h"
#include "PlayerSends.h"
#include "tagTradeItemBack.h"
#include "foundation/CountCap.h"

void TradeList::SetTradeListCount(int count)
{
    if (!CountWithinCap("TradeList::SetTradeListCount", count, kMaxTradeListCount))
        return;
    // Former slot values are all replaced. A count of -3 is raised to 0 before the unsigned
    // conversion, which would otherwise ask for a huge vector.
    m_Slots.assign(static_cast<size_t>(std::max(count, 0)), -1);
}

int TradeList::GetTradeItem(int index) const
{
    if (index < 0 || index >= GetTradeItemCount())
        return -1;
    return m_Slots[static_cast<size_t>(index)];
}

bool TradeList::DeleteByIndex(int index)
{
    if (index < 0 || index >= GetTradeItemCount())
        return false;
    int32_t& slot = m_Slots[static_cast<size_t>(index)];
    if (slot != -1)
        --m_PutInCount;
    slot = -1;
    Player* partner = m_Owner.GetActionControl().GetActionPlayer();
    // The slot is already empty here, so false for a missing partner does not mean that nothing
    // changed.
    if (!partner)
        return false;
    tagTradeItemBack record;
    record.PlayerID = static_cast<DWORD>(m_Owner.GetID());
    // At most 256 slots exist, so the highest index, 255, still fits the byte.
    record.TradeIndex = static_cast<BYTE>(index);
    const std::string bytes = record.GetBuffer();
    PlayerSends::ToClient(*partner, bytes);
    PlayerSends::ToClient(m_Owner, bytes);
    return true;
}

void TradeList::Clear()
{
    std::fill(m_Slots.begin(), m_Slots.end(), -1);
    m_Gold = 0;
    m_GoldPaper = 0;
    m_Silver = 0;
    m_SilverPaper = 0;
    m_PutInCount = 0;
}

/*
 * Sizes and resets the result entries of an item service and turns them into packets for the
 * owner's client. A change of count wipes everything, so SetCount comes before the entries, result
 * and index are filled in. A notify method then copies the held values into its packet, and
 * SendToOwner pushes the bytes. Sending resets nothing, so the same result can be sent again.
 */
#include "IdentifyManager.h"

#include "GameLogic/GameWorld/Player/Player.h"
#include "tagGamblingResult.h"
#include "tagIdentifyResult.h"
#include "tagStoneBreakResult.h"
#include "foundation/LogFront.h"

namespace
{
// The result records carry their number of entries in one byte: a holder
// never has more entries than its records can name.
constexpr int32_t kMaxEntries = 0xFF;
} // namespace

IdentifyManager::IdentifyManager(Player* owner) : m_Owner(owner)
{
    Clear();
}

void IdentifyManager::SetCount(int32_t count)
{
    if (count > kMaxEntries)
    {
        GetLog()->Warning("IdentifyManager::SetCount count %d is more than a result record holds, %d made", count,
                          kMaxEntries);
        count = kMaxEntries;
    }
    // Compared after the cap, so asking for 300 twice keeps the 255 entries of the first call.
    // This return also skips Clear: a new result with the same number of entries still shows the
    // old values unless the caller clears them.
    if (count == GetCount())
        return;
    m_Items.Clear();
    for (int32_t i = 0; i < count; ++i)
        m_Items.Add(new IdentifyItem());
    Clear();
}

void IdentifyManager::Clear()
{
    m_Result = -1;
    m_IdentifyIndex = -1;
    m_IdentifyCount = 0;
    m_CanContinue = 0;
    for (int i = 0; i < m_Items.GetCount(); ++i)
        m_Items.GetAt(i)->Clear();
}

void IdentifyManager::NotifyIdentifyResult()
{
    tagIdentifyResult packet;
    // The casts keep the low byte, so an index or result still at -1 goes out as 255.
    packet.IdentifyIndex = static_cast<BYTE>(m_IdentifyIndex);
    packet.Result = static_cast<BYTE>(m_Result);
    packet.CanContinue = static_cast<BYTE>(m_CanContinue);
    for (int i = 0; i < m_Items.GetCount(); ++i)
    {
        // Rate, IsBind, MoneyType, Money and Count are not copied into this packet; setting them
        // does not change what is sent here.
        const IdentifyItem* item = m_Items.GetAt(i);
        tagIdentifyResultItem entry;
        entry.ID = static_cast<DWORD>(item->GetID());
        entry.StarLV = static_cast<BYTE>(item->GetStarLV());
        entry.SoulProperty = static_cast<WORD>(item->GetSoulProperty());
        entry.Property = static_cast<BYTE>(item->GetProperty());
        entry.HoleCount = static_cast<BYTE>(item->GetHoleCount());
        packet.Items.push_back(entry);
    }
    std::string bytes;
    packet.Write(bytes);
    SendToOwner(bytes);
}

namespace
{
// A gambling or stone-break result: the same layout under two heads.
template <class Record>
std::string ItemCountResult(int32_t identifyIndex, int32_t result, const AList<IdentifyItem>& items)
{
    Record packet;
    packet.IdentifyIndex = static_cast<BYTE>(identifyIndex);
    packet.Result = static_cast<BYTE>(result);
    for (int i = 0; i < items.GetCount(); ++i)
    {
        // Both record types take this entry type in their Items, which is what lets one template
        // serve them; a Record with another entry type would not fit.
        tagGamblingResultItem entry;
        entry.ID = static_cast<DWORD>(items.GetAt(i)->GetID());
        // Only 16 bits of the count are sent: 65537 arrives as 1.
        entry.Count = static_cast<WORD>(items.GetAt(i)->GetCount());
        packet.Items.push_back(entry);
    }
    std::string bytes;
    packet.Write(bytes);
    return bytes;
}
} // namespace

void IdentifyManager::NotifyGamblingResult()
{
    SendToOwner(ItemCountResult<tagGamblingResult>(m_IdentifyIndex, m_Result, m_Items));
}

void IdentifyManager::NotifyStoneBreakResult()
{
    SendToOwner(ItemCountResult<tagStoneBreakResult>(m_IdentifyIndex, m_Result, m_Items));
}

void IdentifyManager::SendToOwner(const std::string& packet)
{
    if (m_Owner)
        m_Owner->PushSend(packet.data(), static_cast<int>(packet.size()), 0, 1);
}

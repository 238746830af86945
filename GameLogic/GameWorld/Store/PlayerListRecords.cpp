/*
 * Collects script-supplied entries in two list records and sends each list to the player's client
 * on request. Both add methods ask HasRoom first, then append one entry; the sync methods
 * serialise the list as it stands.
 */
#include "PlayerListRecords.h"

#include "Player.h"
#include "PlayerSends.h"
#include "foundation/LogFront.h"

namespace
{
// False, with a warning, when the list holds all that its count can say.
template <class List>
bool HasRoom(const List& items, const char* where, int playerID)
{
    // With 254 entries there is room for the 255th; at 255 the new entry is refused and the list
    // stays as it is.
    if (items.size() < static_cast<size_t>(PlayerListRecords::MaxEntries))
        return true;
    GetLog()->Warning("Player::%s player id = %d list full (%d entries), entry refused", where, playerID,
                      PlayerListRecords::MaxEntries);
    return false;
}
} // namespace

void PlayerListRecords::AddScreenDirection(int32_t value1, int32_t value2)
{
    if (!HasRoom(m_ScreenDirection.Items, "AddScreenDirection", m_Player.GetID()))
        return;
    tagScreenDirectionItem entry;
    // The cast wraps: 65537 is kept as 1, and -1 as 65535.
    entry.Value1 = static_cast<WORD>(value1);
    entry.Value2 = static_cast<WORD>(value2);
    m_ScreenDirection.Items.push_back(entry);
}

void PlayerListRecords::Sync_ScreenDirection()
{
    // Sends the whole list each time, not just the entries added since the last call.
    PlayerSends::ToClient(m_Player, m_ScreenDirection.GetBuffer());
}

void PlayerListRecords::AddFBEventInfo(int32_t value1, int32_t value2, int32_t value3)
{
    if (!HasRoom(m_FBEventList.Items, "AddFBEventInfo", m_Player.GetID()))
        return;
    tagFBEventInfo entry;
    entry.Value1 = value1;
    entry.Value2 = value2;
    entry.Value3 = value3;
    m_FBEventList.Items.push_back(entry);
}

void PlayerListRecords::Sync_FBEventList()
{
    PlayerSends::ToClient(m_Player, m_FBEventList.GetBuffer());
}

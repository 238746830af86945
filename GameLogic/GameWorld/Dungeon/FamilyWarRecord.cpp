/*
 * Keeps a war's score and sends it as one packet. Each side is a list keyed by player ID that
 * gains a record when a player is first asked for. Both Notify methods take their bytes from
 * GetResultPack, which joins this score with the family names of the current world copy and
 * returns an empty string when there is none. They therefore have to run while the right copy is
 * current.
 */
#include "FamilyWarRecord.h"

#include <vector>

#include "FamilyVS.h"
#include "GameFB.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "MapCopyPlayerManager.h"
#include "Player.h"
#include "tagFamilyWarResult.h"

namespace
{
// Asking is enough to create: a lookup for a player who never fought adds a zero record, which
// then counts and is sent.
PlayerFamilyWarRecord* GetOrAdd(AIndexList<PlayerFamilyWarRecord>& side, DWORD playerID)
{
    PlayerFamilyWarRecord* record = side.Find(playerID);
    if (!record)
    {
        record = new PlayerFamilyWarRecord(playerID);
        side.AddEx(playerID, record);
    }
    return record;
}

// The side's records in key order (ascending player ID), as many as the
// record's count byte can describe.
void CopySide(AIndexList<PlayerFamilyWarRecord>& side, std::vector<tagPlayerFamilyWarResult>& out)
{
    // The limit applies to the packet alone. With 300 records on a side, 255 are copied and the
    // list keeps all 300.
    const int32_t count = side.GetCount() < tagFamilyWarResult::MaxSideCount ? side.GetCount()
                                                                             : tagFamilyWarResult::MaxSideCount;
    out.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        out.push_back(side.GetAt(i)->GetResult());
}
} // namespace

void FamilyWarRecord::Clear()
{
    m_FlagTake = 0;
    m_WinnerID = 0;
    m_OccuptNorth = 0;
    m_OccuptMiddle = 0;
    m_OccuptSouth = 0;
    // Pointers handed out by GetAttackerPlayer and GetDefendPlayer are dead after these two calls,
    // as the lists own the records.
    m_Attackers.Clear();
    m_Defenders.Clear();
    m_WinnerName.clear();
    m_OccuptTick = 0;
    m_TotalOccuptTime = 0;
}

PlayerFamilyWarRecord* FamilyWarRecord::GetAttackerPlayer(DWORD playerID)
{
    return GetOrAdd(m_Attackers, playerID);
}

PlayerFamilyWarRecord* FamilyWarRecord::GetDefendPlayer(DWORD playerID)
{
    return GetOrAdd(m_Defenders, playerID);
}

std::string FamilyWarRecord::GetResultPack()
{
    // Looked up on every call, since the current copy changes as the manager moves from one copy
    // to the next.
    GameWorld* world = curGameWorldManager()->GetCurGameWorld();
    if (!world)
        return std::string();
    // The families are those of the copy being processed, whichever copy's
    // war this record belongs to.
    FamilyVS* vs = world->GetGameFB()->GetFamilyVS();
    tagFamilyWarResult pack;
    pack.FamilyName = vs->GetFamilyName();
    pack.VSFamilyName = vs->GetVSFamilyName();
    pack.WinnerName = m_WinnerName;
    pack.OccuptNorth = m_OccuptNorth;
    pack.OccuptMiddle = m_OccuptMiddle;
    pack.OccuptSouth = m_OccuptSouth;
    pack.FlagTake = m_FlagTake;
    CopySide(m_Attackers, pack.Attackers);
    CopySide(m_Defenders, pack.Defenders);
    std::string bytes;
    pack.Write(bytes);
    return bytes;
}

void FamilyWarRecord::NotifyAllRecord()
{
    // Built once, as every receiver gets the same bytes.
    const std::string bytes = GetResultPack();
    if (bytes.empty())
        return;
    // The current copy needs no null check here: a non-empty result means GetResultPack has just
    // found it.
    MapCopyPlayerManager* players = curGameWorldManager()->GetCurGameWorld()->GetMapCopyPlayerManager();
    for (int32_t i = 0; i < players->GetPlayerCount(); ++i)
    {
        Player* player = players->GetPlayerByIndex(i);
        if (!player || player->IsEmpty() || !player->GetInitOK())
            continue;
        player->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, 1);
    }
}

void FamilyWarRecord::NotifyPlayerRecord(Player* player)
{
    // The player is checked first, so no packet is built for one who cannot receive it.
    if (!player || player->IsEmpty() || !player->GetInitOK())
        return;
    if (!curGameWorldManager()->GetCurGameWorld())
        return;
    const std::string bytes = GetResultPack();
    if (bytes.empty())
        return;
    player->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, 1);
}

/*
 * Holds the state of one dungeon copy: its step and ticks, key-value dictionaries, the players
 * known to it, the billboard and the family war. The billboard has two parts: a store by player ID
 * that owns the entries, and a ranking of pointers that SortFbBillBoardPlayer rebuilds. Scores may
 * change between sorts, but places do not, so sort before broadcasting. The methods that send
 * packets take the map copy from the manager's current world, not from this object, and so must
 * run while its copy is current.
 */
#include "GameFB.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "FamilyVS.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "MapCopyPlayerManager.h"
#include "Player.h"
#include "foundation/LogFront.h"
#include "tagFBBillboard.h"
#include "tagGFbInfoRefresh.h"
#include "tagGMapFamilyWarEnd.h"
#include "tagGRegisterFBInfo.h"

namespace
{
// More points first: negative when a has more points than b.
int ComparePoint(const GameFBBillBoard* a, const GameFBBillBoard* b)
{
    if (a->GetPoint() > b->GetPoint())
        return -1;
    if (a->GetPoint() == b->GetPoint())
        return 0;
    return 1;
}

// A partition sort around the middle entry. Entries with equal points end in
// the order this procedure leaves them, and scripts and clients see that
// order: keep it step for step rather than trading it for a library sort.
void SortByPoint(std::vector<GameFBBillBoard*>& entries, int lo, int hi)
{
    // The left part is sorted by recursion and the right part by going round again with a new lo.
    // Points 10, 30, 20 become 30, 10, 20 in the first round and 30, 20, 10 in the second.
    do
    {
        // The pointer is kept, not the index, because the swaps below may move the pivot entry.
        const GameFBBillBoard* pivot = entries[static_cast<size_t>((lo + hi) / 2)];
        int i = lo;
        int j = hi;
        do
        {
            // Both scans stop at an entry equal to the pivot, which keeps them inside the range
            // without a bounds check.
            while (ComparePoint(entries[static_cast<size_t>(i)], pivot) < 0)
                ++i;
            while (ComparePoint(entries[static_cast<size_t>(j)], pivot) > 0)
                --j;
            // Equal entries are swapped too: IDs 1, 2, 3 with the same points end as 3, 2, 1.
            // Testing i < j instead would leave i and j unmoved when they meet, and the loop would
            // not end.
            if (i <= j)
            {
                std::swap(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j)
            SortByPoint(entries, lo, j);
        lo = i;
    } while (lo < hi);
}
} // namespace

GameFB::GameFB()
{
    Clear();
}

GameFB::~GameFB()
{
    // The family war goes first, then the stores and lists.
    m_FamilyVS.reset();
}

void GameFB::Clear()
{
    m_PlayerLogoffTick = 0;
    // The static dictionary is left out of this method on purpose of its callers' use: its values
    // last until ClearStaticGameFBDict.
    m_Dict.Clear();
    m_BillBoard.Clear();
    // The ranking only points at the entries; forgetting them reads none.
    m_SortBillBoard.Clear();
    m_IsSafeClose = 0;
    m_FBStep = 0;
    // The players' own dictionaries go with their entries.
    m_LoginPlayers.Clear();
    // An existing war is emptied in place, so pointers to it stay valid; a missing one is not
    // created.
    if (m_FamilyVS)
        m_FamilyVS->Clear();
    m_FBStepTick = 0;
}

void GameFB::AddFBPlayer(DWORD playerID)
{
    // A second add keeps the first entry and its dictionary. An entry made by SetPlayerGameFBDict
    // counts as well, so adding that player afterwards ends here.
    if (m_LoginPlayers.Find(playerID))
    {
        GetLog()->LogicError("GameFB::AddFBPlayer(): have a player id = %d", static_cast<int32_t>(playerID));
        return;
    }
    m_LoginPlayers.AddEx(playerID, new tagLoginFBPlayer(playerID));
}

bool GameFB::HaveFBPlayer(DWORD playerID)
{
    // True also for a player who was never added by AddFBPlayer but had a value set.
    return m_LoginPlayers.Find(playerID) != nullptr;
}

bool GameFB::DeleteLoginFBPlayer(DWORD playerID)
{
    return m_LoginPlayers.DeleteKey(playerID);
}

int32_t GameFB::GetPlayerGameFBDictByKey(DWORD playerID, const std::string& key)
{
    tagLoginFBPlayer* player = m_LoginPlayers.Find(playerID);
    // An unknown player reads as 0 and is not added by the read.
    return player ? GetGameWorldDictValue(player->Dict, key) : 0;
}

void GameFB::SetPlayerGameFBDict(DWORD playerID, const std::string& key, int32_t value)
{
    tagLoginFBPlayer* player = m_LoginPlayers.Find(playerID);
    // Writing a value registers the player, unlike reading one.
    if (!player)
    {
        player = new tagLoginFBPlayer(playerID);
        m_LoginPlayers.AddEx(playerID, player);
    }
    SetGameWorldDictValue(player->Dict, key, value);
}

void GameFB::ClearPlayerGameFBDict(DWORD playerID)
{
    // Only the values go; the player stays known to the copy, so HaveFBPlayer is still true.
    if (tagLoginFBPlayer* player = m_LoginPlayers.Find(playerID))
        player->Dict.Clear();
}

void GameFB::ClearAllPlayerGameFBDict()
{
    // This drops the entries themselves, not just their values: afterwards HaveFBPlayer is false
    // for everyone until they are added again.
    m_LoginPlayers.Clear();
}

int32_t GameFB::GetGameFBDictByKey(const std::string& key)
{
    return GetGameWorldDictValue(m_Dict, key);
}

void GameFB::SetGameFBDict(const std::string& key, int32_t value)
{
    SetGameWorldDictValue(m_Dict, key, value);
}

void GameFB::ClearGameFBDict()
{
    m_Dict.Clear();
}

int32_t GameFB::GetStaticGameFBDictByKey(const std::string& key)
{
    return GetGameWorldDictValue(m_StaticDict, key);
}

void GameFB::SetStaticGameFBDict(const std::string& key, int32_t value)
{
    SetGameWorldDictValue(m_StaticDict, key, value);
}

void GameFB::ClearStaticGameFBDict()
{
    m_StaticDict.Clear();
}

GameFBBillBoard* GameFB::GetFbBillBoardPlayer(DWORD playerID)
{
    GameFBBillBoard* entry = m_BillBoard.Find(playerID);
    if (!entry)
    {
        // The new entry is in the store only. It enters the ranking, and gets its place, at the
        // next sort.
        entry = new GameFBBillBoard(playerID);
        m_BillBoard.AddEx(playerID, entry);
    }
    return entry;
}

GameFBBillBoard* GameFB::FindFbBillBoardPlayer(DWORD playerID)
{
    // Unlike GetFbBillBoardPlayer this returns null for an unknown player and adds nothing.
    return m_BillBoard.Find(playerID);
}

bool GameFB::DeleteFbBillBoardPlayer(DWORD playerID)
{
    GameFBBillBoard* entry = m_BillBoard.Find(playerID);
    if (!entry)
        return false;
    // The ranking must never hold a deleted entry. The others keep the places
    // of the last sort until the next one.
    for (int32_t i = 0; i < m_SortBillBoard.GetCount(); ++i)
        if (m_SortBillBoard.GetAt(i) == entry)
        {
            m_SortBillBoard.Delete(i);
            break;
        }
    // The store deletes the entry last, once the ranking no longer points at it.
    return m_BillBoard.DeleteKey(playerID);
}

void GameFB::SortFbBillBoardPlayer()
{
    m_SortBillBoard.Clear();
    // Ascending player ID first: the sort starts from the entries' key order.
    std::vector<GameFBBillBoard*> ranked;
    ranked.reserve(static_cast<size_t>(m_BillBoard.GetCount()));
    for (int32_t i = 0; i < m_BillBoard.GetCount(); ++i)
        ranked.push_back(m_BillBoard.GetAt(i));
    // An empty list must not reach the sort: hi would be -1 and the pivot would be read from a
    // vector without entries.
    if (ranked.size() >= 2)
        SortByPoint(ranked, 0, static_cast<int>(ranked.size()) - 1);
    for (size_t p = 0; p < ranked.size(); ++p)
    {
        // Places count from 1, so the leader at p = 0 gets 1.
        ranked[p]->SetBillboardIndex(static_cast<int32_t>(p) + 1);
        m_SortBillBoard.Add(ranked[p], false);
    }
}

void GameFB::Broadcast_FbBillboard(int32_t count)
{
    GameWorld* world = curGameWorldManager()->GetCurGameWorld();
    if (!world)
    {
        GetLog()->Fatal("GameFB::Broadcast_FbBillboard, No GameWorld");
        return;
    }
    // The list of leaders is filled once and shared; the receiver's own place and points are
    // overwritten for each player below.
    tagFBBillboard pack;
    // The smallest limit wins: a count of 10 with 4 ranked entries shows 4. A count of 0 or less
    // sends an empty list, still with each player's own place.
    const int32_t shown = std::min({count, m_SortBillBoard.GetCount(), int32_t(tagFBBillboard::MaxPlayerCount)});
    for (int32_t i = 0; i < shown; ++i)
        pack.Players.push_back(m_SortBillBoard.GetAt(i)->GetEntry());

    MapCopyPlayerManager* players = world->GetMapCopyPlayerManager();
    std::string bytes;
    for (int32_t i = 0; i < players->GetPlayerCount(); ++i)
    {
        Player* player = players->GetPlayerByIndex(i);
        if (!player)
            continue;
        // Find rather than GetFbBillBoardPlayer, so that sending adds no entries. A player without
        // an entry gets no packet.
        const GameFBBillBoard* own = m_BillBoard.Find(static_cast<DWORD>(player->GetID()));
        if (!own)
            continue;
        pack.MyBillboardIndex = static_cast<WORD>(own->GetBillboardIndex());
        pack.MyPoint = static_cast<WORD>(own->GetPoint());
        // The same string serves every player, so the previous packet has to be emptied out first.
        bytes.clear();
        pack.Write(bytes);
        player->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, 1);
    }
}

FamilyVS* GameFB::GetFamilyVS()
{
    if (!m_FamilyVS)
        m_FamilyVS = std::make_unique<FamilyVS>();
    return m_FamilyVS.get();
}

void GameFB::SendToFamilyVSListMapFamilyWarEnd(int32_t value)
{
    // GetFamilyVS makes the war when there is none, so vs is not null here.
    FamilyVS* vs = GetFamilyVS();
    tagGMapFamilyWarEnd pack;
    pack.Value = static_cast<DWORD>(value);
    pack.FamilyID = vs->GetFamilyID();
    pack.VSFamilyID = vs->GetVSFamilyID();
    const std::string bytes = pack.GetBuffer();
    curGameWorldManager()->SendServerPacket(bytes.data(), static_cast<int32_t>(bytes.size()));
}

namespace
{
// What both registration records carry of the current copy: the data map,
// this map server's line and the copy's line. False, with the line that says
// so, when no copy is current.
struct FBRegistration
{
    DWORD MapID = 0;
    WORD LineID = 0;
    DWORD CopyLineID = 0;
};

// The output is written only when a copy is current, so callers must return on false before using
// it.
bool CurrentFBRegistration(FBRegistration& out)
{
    GameWorldManager* manager = curGameWorldManager();
    GameWorld* world = manager->GetCurGameWorld();
    if (!world)
    {
        GetLog()->Fatal("GameFB::GameServer_RegisterFBInfo, No GameWorld");
        return false;
    }
    out.MapID = static_cast<DWORD>(manager->GetMapID());
    const IGameLogic* logic = manager->GetGameLogic();
    // Without game logic the line is sent as 0; the map and copy line are still filled in.
    out.LineID = static_cast<WORD>(logic ? logic->GetLineID() : 0);
    out.CopyLineID = static_cast<DWORD>(world->GetLineID());
    return true;
}
} // namespace

void GameFB::GameServer_RegisterFBInfo(int32_t value, const std::string& text)
{
    // Nothing is logged as registered or sent unless a current copy was found.
    FBRegistration reg;
    if (!CurrentFBRegistration(reg))
        return;
    tagGRegisterFBInfo pack;
    pack.MapID = reg.MapID;
    pack.LineID = reg.LineID;
    pack.CopyLineID = reg.CopyLineID;
    pack.Value = static_cast<WORD>(value);
    pack.Data = text;
    GetLog()->Info("Line ID = %d, When Register FB!", static_cast<int32_t>(reg.LineID));
    const std::string bytes = pack.GetBuffer();
    curGameWorldManager()->SendServerPacket(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void GameFB::GameServer_FbInfoRefresh(int32_t value)
{
    FBRegistration reg;
    if (!CurrentFBRegistration(reg))
        return;
    // Carries the same map and line fields as the registration, so both name the copy alike, but
    // has no text.
    tagGFbInfoRefresh pack;
    pack.MapID = reg.MapID;
    pack.LineID = reg.LineID;
    pack.CopyLineID = reg.CopyLineID;
    pack.Value = static_cast<WORD>(value);
    const std::string bytes = pack.GetBuffer();
    curGameWorldManager()->SendServerPacket(bytes.data(), static_cast<int32_t>(bytes.size()));
}

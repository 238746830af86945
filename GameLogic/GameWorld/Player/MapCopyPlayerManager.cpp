/*
 * Keeps the players of one map copy findable by ID and by name, and runs the copy's exam
 * broadcasts over the ID list. That list may carry an unsorted tail after an add; a lookup by ID
 * puts it in order, which moves positions. m_PlayersByIDSorted records which state holds, and
 * m_PlayerListVersion grows when positions may have changed, so a position is good only for the
 * version it was taken at. Code that uses m_PlayersByID.Find or DeleteKey must call NoteLookup
 * afterwards to keep both true.
 */
#include "MapCopyPlayerManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "GameWorld.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerNameIndex.h"
#include "PlayerConnection.h"
#include "tagExamBillboard.h"
#include "tagExamState.h"
#include "foundation/LogFront.h"

namespace
{
// The exam kind of a copy's exam in the exam state packet.
constexpr BYTE kCopyExam = 2;
} // namespace

MapCopyPlayerManager::MapCopyPlayerManager()
    : m_PlayersByID(false), m_PlayersByName(false), m_ActivePlayers(false, 10)
{
}

MapCopyPlayerManager::~MapCopyPlayerManager() = default;

void MapCopyPlayerManager::AddPlayer(Player* player)
{
    // The world is set before the duplicate checks, so a player refused below has it as well.
    player->SetGameWorld(curGameWorldManager()->GetGameWorldByIndex(m_GameWorldIndex));
    const std::string name = player->GetName();
    GetLog()->Error("FB Add Player playerIndex = %d, GameWorldIndex = %d, accid = %s, playerid = %d, playerName = %s",
                    player->GetIndex(), m_GameWorldIndex, player->GetAccID().c_str(), static_cast<int32_t>(player->GetID()),
                    name.c_str());
    // A taken name ends the add before either index is changed.
    if (m_PlayersByName.Find(name))
    {
        GetLog()->Error("MapCopyPlayerManager::AddPlayer duplicate player name = %s", name.c_str());
        return;
    }
    m_PlayersByName.Add(name, player);
    // The lookup puts the list in ID order; the new player may end it.
    const bool found = m_PlayersByID.Find(player->GetID()) != nullptr;
    // Must come before the sorted flag is used below, as the lookup has just ordered the list.
    NoteLookup();
    if (found)
    {
        GetLog()->Error("MapCopyPlayerManager::AddPlayer duplicate player id = %d", static_cast<int32_t>(player->GetID()));
        return;
    }
    // With the list in order, comparing against its last ID is enough: after 3 and 7, adding 9
    // keeps the order, while adding 5 gives 3, 7, 5 and clears the flag. The IDs are compared
    // unsigned.
    const int32_t count = m_PlayersByID.GetCount();
    if (count > 0 && DWORD(player->GetID()) < DWORD(m_PlayersByID.GetAt(count - 1)->GetID()))
        m_PlayersByIDSorted = false;
    m_PlayersByID.AddUnsorted(player->GetID(), player);
    ++m_PlayerListVersion;
}

void MapCopyPlayerManager::DeletePlayer(Player* player)
{
    const std::string name = player->GetName();
    GetLog()->Error("FB delete Player playerIndex = %d, GameWorldIndex = %d, accid = %s, playerid = %d, playerName = %s",
                    player->GetIndex(), m_GameWorldIndex, player->GetAccID().c_str(), static_cast<int32_t>(player->GetID()),
                    name.c_str());
    // Deleting by key counts as a lookup, so an unsorted tail raises the version here and again
    // below.
    const bool deleted = m_PlayersByID.DeleteKey(player->GetID());
    NoteLookup();
    ++m_PlayerListVersion;
    if (!deleted)
        GetLog()->Error("MapCopyPlayerManager::DeletePlayer delete playe id = %d failed!", static_cast<int32_t>(player->GetID()));
    // Tried even when the ID was not found, so a failure in one index does not leave the entry in
    // the other. The player is passed along with the name to identify the entry.
    if (!RemovePlayerNameEntry(m_PlayersByName, name, player))
        GetLog()->Error("MapCopyPlayerManager::DeletePlayer delete playe name = %s failed!", name.c_str());
}

// Gives the list position of each asked player, in the order asked, or -1 for one that is not in
// this copy. The list is not reordered on any path, so the version stays as it is and positions
// taken earlier remain good.
void MapCopyPlayerManager::FindPlayerPositions(const std::vector<Player*>& players,
                                               std::vector<int32_t>& positions)
{
    positions.resize(players.size());
    // A list in ID order is searched (the search does not sort it then); a
    // few players of a list with an unsorted tail are looked for one by one,
    // many by one walk of the list.
    constexpr size_t kFewPlayers = 8;
    // Compares pointers instead of IDs, which needs no order and costs one pass per player.
    auto walkFor = [this](const Player* player) {
        for (int32_t i = 0; i < m_PlayersByID.GetCount(); ++i)
            if (m_PlayersByID.GetAt(i) == player)
                return i;
        return -1;
    };
    // With an unsorted tail, 8 players are walked for singly, while 9 go through the map below.
    if (m_PlayersByIDSorted || players.size() <= kFewPlayers)
    {
        for (size_t i = 0; i < players.size(); ++i)
        {
            if (!m_PlayersByIDSorted)
            {
                positions[i] = walkFor(players[i]);
                continue;
            }
            // Another copy's player is not under its ID here.
            const int32_t at = m_PlayersByID.FindIndex(DWORD(players[i]->GetID()));
            // The ID alone is not enough: the entry found must be this very object.
            positions[i] = at >= 0 && m_PlayersByID.GetAt(at) == players[i] ? at : -1;
        }
        return;
    }
    std::unordered_map<const Player*, int32_t> where;
    where.reserve(players.size());
    // A player asked for twice gets one map entry, and both of its places in the result are filled
    // from it.
    for (const Player* player : players)
        where.emplace(player, -1);
    for (int32_t i = 0; i < m_PlayersByID.GetCount(); ++i)
    {
        auto it = where.find(m_PlayersByID.GetAt(i));
        // The first position wins, as in the single walk.
        if (it != where.end() && it->second < 0)
            it->second = i;
    }
    for (size_t i = 0; i < players.size(); ++i)
        positions[i] = where[players[i]];
}

// Call after the lookup, while the flag still tells how the list stood before it. A list already
// in order leaves the version alone.
void MapCopyPlayerManager::NoteLookup()
{
    // A lookup sorts a list with an unsorted tail: positions move.
    if (!m_PlayersByIDSorted)
        ++m_PlayerListVersion;
    m_PlayersByIDSorted = true;
}

Player* MapCopyPlayerManager::FindPlayerByID(DWORD playerID)
{
    Player* found = m_PlayersByID.Find(playerID);
    NoteLookup();
    return found;
}

Player* MapCopyPlayerManager::FindPlayerByName(const std::string& name)
{
    return m_PlayersByName.Find(name);
}

void MapCopyPlayerManager::AddActivePlayer(Player* player)
{
    m_ActivePlayers.Add(player, false);
}

void MapCopyPlayerManager::ClearActivePlayers()
{
    m_ActivePlayers.Clear();
}

bool MapCopyPlayerManager::UpdatePlayerNameIndex(const std::string& oldName, const std::string& newName)
{
    return MovePlayerNameEntry(m_PlayersByName, oldName, newName);
}

// Walks the list by index without a lookup, so its order is untouched. Players that are not yet
// initialised are passed over.
int32_t MapCopyPlayerManager::BroadcastToInitPlayers(const char* data, int length)
{
    for (int32_t i = 0; i < m_PlayersByID.GetCount(); ++i)
    {
        Player* player = m_PlayersByID.GetAt(i);
        if (player->GetInitOK())
            player->PushSend(data, length, 0, psdClient);
    }
    // The size of the whole list, not the number of sends: 5 listed players with 3 initialised
    // give 5.
    return m_PlayersByID.GetCount();
}

void MapCopyPlayerManager::BroadcastExamState(BYTE state)
{
    tagExamState record;
    record.ExamType = kCopyExam;
    record.State = state;
    std::string bytes;
    record.Write(bytes);
    BroadcastToInitPlayers(bytes.data(), static_cast<int>(bytes.size()));
}

void MapCopyPlayerManager::Broadcast_BeginExam()
{
    BroadcastExamState(1);
}

void MapCopyPlayerManager::Broadcast_EndExam()
{
    BroadcastExamState(0);
}

void MapCopyPlayerManager::Broadcast_SubjectToAllPlayer()
{
    // Notes the tick of this sending; the question packet is then built once and shared by all
    // receivers.
    m_SendSubjectTick = curGameWorldManager()->GetTick();
    const std::string bytes = m_PlayerExam.GetSubjectPack();
    BroadcastToInitPlayers(bytes.data(), static_cast<int>(bytes.size()));
}

void MapCopyPlayerManager::SortExamPlayerAndBroadcastAll(int32_t limit)
{
    // Ranks a copy of the pointers, since sorting the list itself would break its ID order and
    // move positions.
    std::vector<Player*> ranked;
    ranked.reserve(static_cast<size_t>(m_PlayersByID.GetCount()));
    for (int32_t i = 0; i < m_PlayersByID.GetCount(); ++i)
        ranked.push_back(m_PlayersByID.GetAt(i));
    // Equal marks keep the order of the copy's list.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](Player* a, Player* b) { return a->GetPlayerExam()->GetMark() > b->GetPlayerExam()->GetMark(); });
    tagExamBillboard billboard;
    for (size_t place = 0; place < ranked.size(); ++place)
    {
        PlayerExam* exam = ranked[place]->GetPlayerExam();
        // Every player gets a place, counted from 0, even beyond the limit: marks of 70, 90, 90 in
        // list order give places 2, 0, 1.
        exam->SetBillboardIndex(static_cast<int32_t>(place));
        // Compared as signed 64-bit, so a negative limit lists nobody, just as 0 does, instead of
        // turning into a huge unsigned number.
        if (static_cast<int64_t>(place) < limit)
            billboard.People.push_back({ranked[place]->GetName(), static_cast<WORD>(exam->GetMark())});
    }
    std::string bytes;
    billboard.Write(bytes);
    // Sent to the copy's initialised players, including those whose names are not on the board.
    BroadcastToInitPlayers(bytes.data(), static_cast<int>(bytes.size()));
}

/*
 * Keeps the map's players in a pool of reusable slots and finds them through three indexes: by ID,
 * by name and by account. AddPlayer hands out a cleared slot, RegistPlayer enters the loaded
 * player in the indexes and pushes out whoever holds one of its keys, and RegistFBPlayer puts it
 * into a world copy. DeletePlayerByIndex undoes all of this and frees the slot, while ReturnPlayer
 * frees one that was never registered. A player without an ID counts as empty, and a count of used
 * slots is kept in step with handing out and giving back.
 */
#include "PlayerManager.h"

#include <cerrno>
#include <cstdlib>
#include <random>

#include "CGameMap.h"
#include "GameFB.h"
#include "GameWorld.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerNameIndex.h"
#include "tagGMapPlayerPos.h"
#include "tagGWorldNotifyCode.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"

namespace
{
// The open state in which a copy that its last player leaves is closed or
// reset.
constexpr BYTE kCopyClosing = 2;
} // namespace

PlayerManager::PlayerManager()
    : m_PlayersByID(false), m_PlayersByName(false), m_PlayersByAccID(false)
{
}

// Lets go of what the players hold; the player objects themselves are deleted by FreeAll, not by
// this call.
PlayerManager::~PlayerManager()
{
    Clear();
}

Player* PlayerManager::AddPlayer(DWORD sessionID, int32_t /*kind*/)
{
    Player* player = m_PlayerPool.GetEmpty();
    if (!player)
    {
        // The pool grows by a whole batch when no slot is free, so a login seldom has to allocate.
        for (int32_t i = 0; i < GrowCount; ++i)
        {
            Player* made = new Player();
            // The index is the slot's place in the pool, taken before the player is added: with
            // 200 players there, the next one gets 200. GetPlayerByIndex and DeletePlayerByIndex
            // depend on this match.
            made->SetIndex(m_PlayerPool.Count());
            made->GetConnection().SetArrivalList(&m_PacketArrivals);
            m_PlayerPool.AddElement(made);
        }
        player = m_PlayerPool.GetEmpty();
    }
    if (!player)
    {
        GetLog()->Error("PlayerManager::AddPlayer alloc failed!");
        return nullptr;
    }
    // This has to be asked before Clear, which would wipe the ID that shows the slot is still in
    // use.
    if (!player->IsEmpty())
    {
        GetLog()->Error("PlayerManager::AddPlayer player->IsEmpty() == false!");
        return nullptr;
    }
    // Counted from the moment the slot is handed out, so a player that is still loading is
    // included.
    ++m_UsedCount;
    player->Clear();
    // Set after Clear, so that the new session is not wiped with the old state.
    player->SetSessionID(sessionID);
    return player;
}

// Touches neither the indexes nor a world copy. A registered player must leave through
// DeletePlayerByIndex instead, or the indexes would keep pointing at a slot that is free for
// reuse.
void PlayerManager::ReturnPlayer(Player* player)
{
    if (!player)
        return;
    player->Clear();
    m_PlayerPool.Free(player);
    --m_UsedCount;
}

// Free slots are answered too, so a caller has to ask IsEmpty before treating the result as a
// player.
Player* PlayerManager::GetPlayerByIndex(int32_t index) const
{
    if (index < 0 || index >= m_PlayerPool.Count())
        return nullptr;
    return m_PlayerPool.GetAt(index);
}

Player* PlayerManager::FindPlayerByID(DWORD playerID)
{
    return m_PlayersByID.Find(playerID);
}

Player* PlayerManager::FindPlayerByName(const std::string& name)
{
    return m_PlayersByName.Find(name);
}

Player* PlayerManager::FindPlayerByAccID(const std::string& accID)
{
    return m_PlayersByAccID.Find(accID);
}

void PlayerManager::RegistPlayer(Player* player)
{
    if (!player)
        return;
    const std::string name = player->GetName();
    const std::string accID = player->GetAccID();
    const DWORD id = static_cast<DWORD>(player->GetID());
    GetLog()->Info("PlayerManager::RegistPlayer playerIndex = %d,, playerID = %d, accid = %s", player->GetIndex(),
                   player->GetID(), accID.c_str());
    // Registered again: its old entries go, whatever it was called then.
    ForgetEntries(player);
    // With its own entries gone, the player cannot be found here and push itself out. The three
    // lookups may meet three different players, and each is removed in turn. One old player that
    // shares all three keys goes at the name, and the later lookups no longer find it.
    if (Player* old = m_PlayersByName.Find(name))
        PushOut(old, player, "name");
    if (Player* old = m_PlayersByID.Find(id))
        PushOut(old, player, "id");
    if (Player* old = m_PlayersByAccID.Find(accID))
        PushOut(old, player, "accid");
    // Added only after the old holders are gone, so that a key leads to one player.
    m_PlayersByName.AddUnsorted(name, player);
    m_PlayersByID.AddUnsorted(id, player);
    m_PlayersByAccID.AddUnsorted(accID, player);
}

void PlayerManager::PushOut(Player* old, Player* newcomer, const char* key)
{
    LogObjectWarning(old->GetSessionID(), old->GetID(),
                     "PlayerManager::RegistPlayer same %s as player index = %d, saved and removed for player index = %d",
                     key, old->GetIndex(), newcomer->GetIndex());
    // Whatever the old player holds goes to the database server before its
    // object is cleared.
    old->PushSaveData(PushOutSaveReason);
    const int32_t index = old->GetIndex();
    if (old->IsEmpty())
    {
        // An emptied player cannot be deleted by index: its entries go here.
        ForgetEntries(old);
        return;
    }
    DeletePlayerByIndex(index);
}

// Compares the player, not its keys, so entries made under a former name or ID are found as well.
// Each loop runs from the back because a deletion shifts the later entries down: removing entry 5
// moves entry 6 into its place, and that one has already been looked at.
void PlayerManager::ForgetEntries(Player* player)
{
    for (int i = m_PlayersByName.GetCount() - 1; i >= 0; --i)
        if (m_PlayersByName.GetAt(i) == player)
            m_PlayersByName.DeleteAt(i);
    for (int i = m_PlayersByID.GetCount() - 1; i >= 0; --i)
        if (m_PlayersByID.GetAt(i) == player)
            m_PlayersByID.DeleteAt(i);
    for (int i = m_PlayersByAccID.GetCount() - 1; i >= 0; --i)
        if (m_PlayersByAccID.GetAt(i) == player)
            m_PlayersByAccID.DeleteAt(i);
}

void PlayerManager::DeletePlayerByIndex(int32_t index)
{
    Player* player = GetPlayerByIndex(index);
    if (!player)
        return;
    // Read now because the copy is still needed after Clear has reset the player.
    const int32_t copyIndex = player->GetCopyMapID();
    if (player->IsEmpty())
        return;
    const DWORD id = static_cast<DWORD>(player->GetID());
    const std::string name = player->GetName();
    const std::string accID = player->GetAccID();
    // A key that is not found is logged but does not stop the removal; the slot must be freed in
    // any case.
    if (!m_PlayersByID.DeleteKey(id))
        GetLog()->Error("PlayerManager::DeletePlayerByIndex m_PlayersByID delete %d failed!", player->GetID());
    if (!RemovePlayerNameEntry(m_PlayersByName, name, player))
        GetLog()->Error("PlayerManager::DeletePlayerByIndex m_PlayersByName delete %s failed!", name.c_str());
    if (!m_PlayersByAccID.DeleteKey(accID))
        GetLog()->Error("PlayerManager::DeletePlayerByIndex m_PlayersByAccID delete %s failed!", accID.c_str());
    GetLog()->Error("PlayerManager::DeletePlayerByIndex(%d) ID(%d), curPlayer->GetFBRegistered() = %d fbIndex = %d",
                    index, player->GetID(), player->GetFBRegistered() ? 1 : 0, copyIndex);
    GameWorldManager* manager = curGameWorldManager();
    GameWorld* copy = nullptr;
    // Only a player that RegistFBPlayer has put into a copy is taken out of one. Otherwise `copy`
    // stays null and the closing step below is skipped.
    if (player->GetFBRegistered())
    {
        copy = manager->GetGameWorldByIndex(copyIndex);
        if (copy)
            copy->GetMapCopyPlayerManager()->DeletePlayer(player);
    }
    player->Clear();
    m_PlayerPool.Free(player);
    // Asked after the player has left the copy, so the last one out sees a count of 0. With two
    // players in a closing copy, the first to go leaves 1 and nothing happens; the second triggers
    // the close.
    if (copy && copy->GetMapCopyPlayerManager()->GetPlayerCount() == 0 && copy->GetOpenState() == kCopyClosing)
    {
        const std::string where = std::string(__FILE__) + " : " + std::to_string(__LINE__);
        // An auto-sized copy is handed back to the manager to be closed; any other copy stays in
        // place and is only reset.
        if (copy->GetMap()->GetAutoSize() != 0)
        {
            GetLog()->Info("%s, Free FB", where.c_str());
            manager->OnCloseFB(copyIndex);
        }
        else
        {
            GetLog()->Info("%s, On Close FB", where.c_str());
            copy->Clear();
        }
    }
    // Lowered before the online count is tested, so that the departure of the last player is
    // noticed.
    --m_UsedCount;
    if (OnlineCount() == 0 && s_OnAllPlayersLeft)
        s_OnAllPlayersLeft();
}

bool PlayerManager::UpdatePlayerNameIndex(const std::string& oldName, const std::string& newName)
{
    return MovePlayerNameEntry(m_PlayersByName, oldName, newName);
}

void PlayerManager::RegistFBPlayer(Player* player)
{
    GameWorldManager* manager = curGameWorldManager();
    GameWorld* world = manager->GetGameWorldByIndex(player->GetCopyMapID());
    if (!world)
    {
        const int32_t count = manager->GetGameWorldCount();
        if (count <= 0)
            return;
        // Seeded once per thread. The remainder keeps the draw within the copies: with 4 of them,
        // a draw of 10 gives index 2.
        static thread_local std::mt19937 random{std::random_device{}()};
        const int32_t index = static_cast<int32_t>(random() % static_cast<uint32_t>(count));
        world = manager->GetGameWorldByIndex(index);
        if (!world)
            return;
        // Stored with the player, so that DeletePlayerByIndex later looks for it in the copy it
        // was really put into.
        player->SetCopyMapID(index);
    }
    GetLog()->Info("PlayerManager::RegistFBPlayer curGameWorldIndex = %d", world->GetCopyMapID());
    const int32_t realMapID = manager->GetRealMapID();
    IGameData* data = manager->GetGameDataPtr();
    // Without a map record the player joins no copy and its registered flag is not set here, which
    // is the flag DeletePlayerByIndex goes by.
    if (!data || !data->GetMapTable()->Find(realMapID))
    {
        GetLog()->Error("curPlayer %d Login , RegistFBPlayer Error = %d", player->GetID(), realMapID);
        return;
    }
    // A player arriving by change of map into a dungeon that nobody has
    // entered yet opens an auto-sized copy for the first time.
    if (!player->GetIsFirstLoginInMap() && world->GetGameFB()->GetLoginFBPlayerCount() == 0 &&
        world->GetMap()->GetAutoSize() != 0)
        world->SetFBFirstOpen(1);
    player->SetFBRegistered(true);
    world->GetMapCopyPlayerManager()->AddPlayer(player);
}

// Goes through RegistPlayer, so clashes are settled as at a login: if slots 3 and 7 hold the same
// name, slot 7 stays, and the player in slot 3 is saved and removed.
void PlayerManager::RebuildIndexes()
{
    m_PlayersByID.Clear();
    m_PlayersByName.Clear();
    m_PlayersByAccID.Clear();
    for (int32_t i = 0; i < m_PlayerPool.Count(); ++i)
    {
        Player* player = m_PlayerPool.GetAt(i);
        if (player && !player->IsEmpty())
            RegistPlayer(player);
    }
}

bool PlayerManager::IsPlayerCanLogin()
{
    // Counts taken slots, those still loading included. With a maximum of 2000 and a reserve of
    // 50, a login passes at 1949 and is refused at 1950.
    const int32_t inUse = m_PlayerPool.Count() - m_PlayerPool.EmptyCount();
    return inUse < GetMaxPlayerCount() - m_LoginReserve;
}

int32_t PlayerManager::GetMaxPlayerCount()
{
    // A maximum other than 0 set on the manager overrides the setting. The setting is not kept
    // once read, so a changed value counts from the next call.
    if (m_MaxPlayerCount != 0)
        return m_MaxPlayerCount;
    const std::string text = curGameWorldManager()->GetConfigEx()->GetString("edtMapPlayerCount", "2000");
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on failure but does not reset it on success, so an old ERANGE would make
    // a good number look bad.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    // The whole text must be a number that fits 32 bits: "2000x" fails because reading stops at
    // the x, and "3000000000" fails the range test.
    if (end == begin || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
    {
        const std::string message = "'" + text + "' is not a valid integer value";
        GetLog()->ConfigError("edtMapPlayerCount value config error:%s", message.c_str());
        // As long as the reserve is not negative, a maximum of 0 makes IsPlayerCanLogin refuse
        // every login until the setting can be read.
        return 0;
    }
    return static_cast<int32_t>(value);
}

void PlayerManager::BroadcastCountry_NotifyCode(int32_t firstValue, int32_t secondValue, const std::string& msgKey,
                                                const std::vector<tagNotifyStr>& params, int32_t lastValue)
{
    tagGWorldNotifyCode record;
    // The first and last values travel in one byte each, so they must lie between 0 and 255; a
    // larger one keeps its low 8 bits, and 300 would arrive as 44.
    record.FirstValue = static_cast<BYTE>(firstValue);
    record.LastValue = static_cast<BYTE>(lastValue);
    record.SecondValue = static_cast<DWORD>(secondValue);
    record.MsgKey = msgKey;
    record.Params = params;
    std::string bytes;
    record.Write(bytes);
    curGameWorldManager()->SendServerPacket(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void PlayerManager::GameServer_QueryPlayerResult(DWORD srcPlayerID, BYTE queryType, DWORD queryID,
                                                 const std::string& callName, const char* result, int resultLen)
{
    tagGMapPlayerPos record;
    record.SrcPlayerID = srcPlayerID;
    record.QueryType = queryType;
    record.QueryID = queryID;
    record.CallName = callName;
    // Copied by length, so zero bytes inside the result survive. Without a result the field stays
    // empty, and the answer is still sent.
    if (result && resultLen > 0)
        record.Result.assign(result, static_cast<size_t>(resultLen));
    std::string bytes;
    record.Write(bytes);
    curGameWorldManager()->SendServerPacket(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void PlayerManager::FreeAll()
{
    // Clear comes first: it empties the indexes and the players while the objects still exist, so
    // nothing points at a deleted one.
    Clear();
    m_PlayerPool.DeleteAll();
}

// Empties the manager in one go. Unlike DeletePlayerByIndex, it does not take players out of their
// world copies or call s_OnAllPlayersLeft, and it sends no save data, unlike PushOut.
void PlayerManager::Clear()
{
    m_PlayersByID.Clear();
    m_PlayersByName.Clear();
    m_PlayersByAccID.Clear();
    for (int32_t i = 0; i < m_PlayerPool.Count(); ++i)
    {
        Player* player = m_PlayerPool.GetAt(i);
        if (!player)
            continue;
        // Emptiness is read before the clear: an object without a player ID
        // is not in use, but may still hold what was loaded into it (items
        // among them), so it lets go of it now, while the shared data those
        // refer to are still loaded. Clearing a free object changes nothing.
        const bool inUse = !player->IsEmpty();
        player->Clear();
        if (inUse)
        {
            m_PlayerPool.Free(player);
            --m_UsedCount;
        }
    }
}

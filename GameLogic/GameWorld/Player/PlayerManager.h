#pragma once
// Every Player object of one map (all its copies): a pool that only grows, in
// which a player's position is its index, and the lookup indexes of the
// registered players by ID, name and account ID. It decides whether one more
// login may be accepted, and sends the scripts' world notices and answers to
// the GameServer's player queries.
#include <string>
#include <vector>

#include "PacketArrivalList.h"
#include "tagNotifyStr.h"
#include "foundation/AAutoQueue.h"
#include "foundation/AIndexList.h"
#include "foundation/AIndexListPro.h"
#include "foundation/BaseType.h"

class Player;

class PlayerManager
{
public:
    PlayerManager();
    ~PlayerManager();
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    // A free, cleared Player bound to the session (0: no connection, as for a
    // mirror); the pool grows by 20 when none is free. Null when none can be
    // had. The kind of entry (2 for a mirror or an arrival by change of map)
    // is the caller's: the pool hands out the same Players for every kind.
    Player* AddPlayer(DWORD sessionID, int32_t kind = 0);
    // Gives back a Player taken with AddPlayer that was never registered: it
    // is cleared and is the next one handed out.
    void ReturnPlayer(Player* player);
    // The Player at that position of the pool (it may be empty); null outside.
    Player* GetPlayerByIndex(int32_t index) const;
    int32_t GetPlayerCount() const { return m_PlayerPool.Count(); }
    // The Players handed out by the pool and not given back.
    int32_t GetHeldCount() const { return m_PlayerPool.Count() - m_PlayerPool.EmptyCount(); }
    Player* FindPlayerByID(DWORD playerID);
    Player* FindPlayerByName(const std::string& name);
    Player* FindPlayerByAccID(const std::string& accID);

    // Enters the player in the three indexes. A player registered before
    // under the same name, ID or account is pushed out first: its save goes
    // to the database server, then it is deleted, so that nothing it held is
    // lost. Registering a player again (after a change of name, say) only
    // moves its own entries.
    void RegistPlayer(Player* player);
    // Enters the player in its copy (the copy of its copy index; a copy drawn
    // at random, and made the player's, when no copy has that index).
    void RegistFBPlayer(Player* player);
    // Takes the player of that pool index out of the indexes and its copy,
    // clears it and returns it to the pool; a copy left empty in its closing
    // state is closed or reset.
    void DeletePlayerByIndex(int32_t index);
    // Moves a player's name entry to a new name: false when no player has the
    // old name, or when the new name is taken (the old entry is gone all the
    // same, and the player is found under neither name).
    bool UpdatePlayerNameIndex(const std::string& oldName, const std::string& newName);
    // Empties the indexes and enters every player in use again.
    void RebuildIndexes();
    int32_t OnlineCount() const { return m_PlayersByID.GetCount(); }
    Player* OnlineAt(int32_t index) const { return m_PlayersByID.GetAt(index); }

    bool IsPlayerCanLogin();
    // The login capacity: the scripts' value, else "edtMapPlayerCount" of the
    // map's settings table, read on every call.
    int32_t GetMaxPlayerCount();
    void SetMaxPlayerCount(int32_t count) { m_MaxPlayerCount = count; }
    int32_t GetLoginReserve() const { return m_LoginReserve; }
    // Places a login leaves free for arrivals by change of map; at least 1.
    void SetLoginReserve(int32_t value) { m_LoginReserve = value < 1 ? 1 : value; }
    int32_t GetIdlePlayerTick() const { return m_IdlePlayerTick; }
    void SetIdlePlayerTick(int32_t ms) { m_IdlePlayerTick = ms; }
    int32_t GetUsedCount() const { return m_UsedCount; }
    // The players whose packets arrived and wait for the pass.
    PacketArrivalList& GetPacketArrivals() { return m_PacketArrivals; }

    // The scripts' world notice (tagGWorldNotifyCode) to the GameServer: the
    // first value, the second value, the message key, the parameters and
    // the last value (-1 goes as 255).
    void BroadcastCountry_NotifyCode(int32_t firstValue, int32_t secondValue, const std::string& msgKey,
                                     const std::vector<tagNotifyStr>& params, int32_t lastValue = -1);
    // Answers a player-position query of the GameServer (tagGMapPlayerPos)
    // with the query's fields and the scripts' result.
    void GameServer_QueryPlayerResult(DWORD srcPlayerID, BYTE queryType, DWORD queryID, const std::string& callName,
                                      const char* result, int resultLen);

    // Runs when the last player has left the map: the real-time backup step
    // (null: nothing).
    using AllLeftFunc = void (*)();
    static void SetOnAllPlayersLeft(AllLeftFunc func) { s_OnAllPlayersLeft = func; }

    // Empties the indexes and returns every player in use to the pool.
    void Clear();
    // Deletes every Player object of the pool and empties the indexes; the
    // pool starts again from index 0. A player still in use is first cleared
    // and returned as Clear does, so that nothing is left naming a deleted
    // player.
    void FreeAll();

private:
    static constexpr int32_t GrowCount = 20;
    // The reason byte of the save of a player pushed out by a registration:
    // the reason of a logout, as the player leaves the map.
    static constexpr BYTE PushOutSaveReason = 1;

    // Saves a registered player that another registration displaces, then
    // deletes it.
    void PushOut(Player* old, Player* newcomer, const char* key);
    // Removes every index entry of this player object, whatever key it was
    // entered under.
    void ForgetEntries(Player* player);

    static inline AllLeftFunc s_OnAllPlayersLeft = nullptr;

    int32_t m_UsedCount = 0;
    // Before the pool: the pool's players leave the list as they go.
    PacketArrivalList m_PacketArrivals;
    AAutoQueue<Player> m_PlayerPool;
    AIndexList<Player> m_PlayersByID;                      // not owning
    AIndexListPro<std::string, Player> m_PlayersByName;    // not owning
    AIndexListPro<std::string, Player> m_PlayersByAccID;   // not owning
    int32_t m_MaxPlayerCount = 0;
    int32_t m_LoginReserve = 30;
    int32_t m_IdlePlayerTick = 5000;
};

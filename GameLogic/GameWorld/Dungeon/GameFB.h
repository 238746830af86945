#pragma once
// The dungeon ("FB") state of one world copy: a passive store that the
// dungeon's scripts drive. It holds the script step and its tick, the players
// registered in the dungeon with a value store each, the dungeon's own value
// stores, a billboard that ranks players by points, and the copy's family war.
// The server gives the stored numbers no meaning of its own.
#include <memory>
#include <string>

#include "foundation/AIndexList.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"
#include "GameFBBillBoard.h"
#include "tagGameWorldDict.h"
#include "tagLoginFBPlayer.h"

class FamilyVS;

class GameFB
{
public:
    GameFB();
    ~GameFB();
    GameFB(const GameFB&) = delete;
    GameFB& operator=(const GameFB&) = delete;

    // Resets the dungeon for its next opening; the static store stays.
    void Clear();

    // The script view, made on the first request and deleted with the
    // dungeon state; Clear keeps it.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    int32_t GetFBStep() const { return m_FBStep; }
    void SetFBStep(int32_t step) { m_FBStep = step; }
    int32_t GetFBStepTick() const { return m_FBStepTick; }
    void SetFBStepTick(int32_t tick) { m_FBStepTick = tick; }
    int32_t GetPlayerLogoffTick() const { return m_PlayerLogoffTick; }
    void SetPlayerLogoffTick(int32_t tick) { m_PlayerLogoffTick = tick; }
    int32_t GetIsSafeClose() const { return m_IsSafeClose; }
    void SetIsSafeClose(int32_t value) { m_IsSafeClose = value; }

    // Registered players. A second registration of the same player is
    // logged and changes nothing.
    void AddFBPlayer(DWORD playerID);
    bool HaveFBPlayer(DWORD playerID);
    // False when the player is not registered.
    bool DeleteLoginFBPlayer(DWORD playerID);
    int32_t GetLoginFBPlayerCount() const { return m_LoginPlayers.GetCount(); }

    // The registered players' stores; a set registers the player first when
    // needed, a read of a missing player or key gives 0.
    int32_t GetPlayerGameFBDictByKey(DWORD playerID, const std::string& key);
    void SetPlayerGameFBDict(DWORD playerID, const std::string& key, int32_t value);
    void ClearPlayerGameFBDict(DWORD playerID);
    // Removes every registration with its store.
    void ClearAllPlayerGameFBDict();

    // The dungeon's store, emptied by Clear.
    int32_t GetGameFBDictByKey(const std::string& key);
    void SetGameFBDict(const std::string& key, int32_t value);
    void ClearGameFBDict();
    // The static store: it outlives Clear.
    int32_t GetStaticGameFBDictByKey(const std::string& key);
    void SetStaticGameFBDict(const std::string& key, int32_t value);
    void ClearStaticGameFBDict();

    // The player's entry, made (unranked) when missing.
    GameFBBillBoard* GetFbBillBoardPlayer(DWORD playerID);
    GameFBBillBoard* FindFbBillBoardPlayer(DWORD playerID);
    // Deletes the entry and drops it from the ranking; false when missing.
    bool DeleteFbBillBoardPlayer(DWORD playerID);
    // Ranks every entry by points, most first, and gives each its place.
    void SortFbBillBoardPlayer();
    int32_t GetFbSortBillBoardCount() const { return m_SortBillBoard.GetCount(); }
    // Null outside 0 .. count - 1.
    GameFBBillBoard* GetFbSortBillBoardByIndex(int32_t index) const { return m_SortBillBoard.GetAt(index); }
    // Sends the first `count` ranked entries (at most 255) to every player of
    // the current world copy that has an entry, each with its own place and
    // points.
    void Broadcast_FbBillboard(int32_t count);

    // The copy's family war, made on the first request and kept.
    FamilyVS* GetFamilyVS();
    // Tells the GameServer that the copy's family war has ended: the script's
    // value and the two families (tagGMapFamilyWarEnd). Needs no current copy.
    void SendToFamilyVSListMapFamilyWarEnd(int32_t value);
    // Register the current world copy at the GameServer as a dungeon copy
    // (tagGRegisterFBInfo), or refresh that registration without a text
    // (tagGFbInfoRefresh): the data map, this map server's line, the copy's
    // line and the script's value cut to 16 bits. Without a current copy
    // nothing is sent.
    void GameServer_RegisterFBInfo(int32_t value, const std::string& text);
    void GameServer_FbInfoRefresh(int32_t value);

private:
    int32_t m_FBStep = 0;
    int32_t m_FBStepTick = 0;
    std::unique_ptr<FamilyVS> m_FamilyVS;
    AIndexList<tagLoginFBPlayer> m_LoginPlayers{true};
    int32_t m_PlayerLogoffTick = 0;
    int32_t m_IsSafeClose = 0;
    GameWorldDictStore m_Dict{true};
    GameWorldDictStore m_StaticDict{true};
    AIndexList<GameFBBillBoard> m_BillBoard{true};
    // The entries of m_BillBoard in rank order as of the last sort.
    AList<GameFBBillBoard> m_SortBillBoard{false, 10};
    ScriptViewHolder<GameFB> m_View;
};

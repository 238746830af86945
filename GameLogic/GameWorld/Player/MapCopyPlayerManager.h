#pragma once
// The players of one world copy, by ID and by name. The map's player manager
// enters a player here when it registers it and takes it out when it deletes
// it; every walk over the copy's players follows the ID list. The list also
// holds the copy's question-and-answer exam and sends its packets, the
// billboard included, to the copy's players.
#include <string>
#include <vector>

#include "PlayerExam.h"
#include "foundation/AIndexList.h"
#include "foundation/AIndexListPro.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class Player;

class MapCopyPlayerManager
{
public:
    MapCopyPlayerManager();
    ~MapCopyPlayerManager();
    MapCopyPlayerManager(const MapCopyPlayerManager&) = delete;
    MapCopyPlayerManager& operator=(const MapCopyPlayerManager&) = delete;

    // Makes this copy the player's world and lists the player. A name already
    // listed adds nothing; an ID already listed adds the name entry only.
    void AddPlayer(Player* player);
    void DeletePlayer(Player* player);
    Player* FindPlayerByID(DWORD playerID);
    Player* FindPlayerByName(const std::string& name);
    int32_t GetPlayerCount() const { return m_PlayersByID.GetCount(); }
    // The player at a position of the ID list as it stands, without sorting.
    Player* GetPlayerByIndex(int32_t index) const { return m_PlayersByID.GetAt(index); }
    // The position of each player in the ID list as it stands (-1: not a
    // player of this copy), without sorting the list.
    void FindPlayerPositions(const std::vector<Player*>& players, std::vector<int32_t>& positions);
    // Changes whenever a player of the ID list may have changed position.
    unsigned GetPlayerListVersion() const { return m_PlayerListVersion; }
    // As PlayerManager::UpdatePlayerNameIndex, on this copy's names.
    bool UpdatePlayerNameIndex(const std::string& oldName, const std::string& newName);
    void SetCopyMapID(int32_t id) { m_GameWorldIndex = id; }
    int32_t GetCopyMapID() const { return m_GameWorldIndex; }
    int32_t GetMaxPlayerCount() const { return m_MaxPlayerCount; }
    void SetMaxPlayerCount(int32_t count) { m_MaxPlayerCount = count; }

    // The players due for processing on the player controller's current tick.
    void AddActivePlayer(Player* player);
    void ClearActivePlayers();
    int32_t GetActivePlayerCount() const { return m_ActivePlayers.GetCount(); }
    Player* GetActivePlayerByIndex(int32_t index) const { return m_ActivePlayers.GetAt(index); }

    // Sends the bytes to the client of every player of the copy whose login
    // initialisation is finished; answers the number of players listed.
    int32_t BroadcastToInitPlayers(const char* data, int length);

    // ---- The copy's exam ----
    PlayerExam* GetExam() { return &m_PlayerExam; }
    DWORD GetSendSubjectTick() const { return m_SendSubjectTick; }
    void SetSendSubjectTick(DWORD tick) { m_SendSubjectTick = tick; }
    // The exam state packet of the copy's exam (kind 2): begin 1, end 0.
    void Broadcast_BeginExam();
    void Broadcast_EndExam();
    // The copy's current question, stamped with the pass's time.
    void Broadcast_SubjectToAllPlayer();
    // Ranks the copy's players by their own exam marks, highest first, gives
    // each its place from 0 and sends the billboard of the first `limit`.
    void SortExamPlayerAndBroadcastAll(int32_t limit);

    // The list's script view, made on the first request.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    void BroadcastExamState(BYTE state);
    // After a lookup of the ID list, which sorts it when it is not in order.
    void NoteLookup();

    ScriptViewHolder<MapCopyPlayerManager> m_View;
    AIndexList<Player> m_PlayersByID;                    // not owning
    // The ID list stands in ID order (no player added out of order since the
    // last lookup), and a count that changes whenever its positions may have.
    bool m_PlayersByIDSorted = true;
    unsigned m_PlayerListVersion = 0;
    int32_t m_MaxPlayerCount = 0;
    AIndexListPro<std::string, Player> m_PlayersByName;  // not owning
    AList<Player> m_ActivePlayers;                       // not owning
    DWORD m_SendSubjectTick = 0;
    PlayerExam m_PlayerExam;
    int32_t m_GameWorldIndex = -1;
};

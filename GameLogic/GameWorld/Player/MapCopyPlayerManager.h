#pragma once
// The players of one world copy, by ID and by name. The map's player manager
// enters a player here when it registers it and takes it out when it deletes it.
#include <string>

#include "foundation/AIndexList.h"
#include "foundation/AIndexListPro.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"

class Player;

class MapCopyPlayerManager
{
public:
    MapCopyPlayerManager();
    ~MapCopyPlayerManager();
    MapCopyPlayerManager(const MapCopyPlayerManager&) = delete;
    MapCopyPlayerManager& operator=(const MapCopyPlayerManager&) = delete;

    // Makes this copy the player's world and lists the player.
    void AddPlayer(Player* player);
    void DeletePlayer(Player* player);
    Player* FindPlayerByID(DWORD playerID);
    Player* FindPlayerByName(const std::string& name);
    int32_t GetPlayerCount() const { return m_PlayersByID.GetCount(); }
    // The player at a position of the ID list as it stands, without sorting.
    Player* GetPlayerByIndex(int32_t index) const { return m_PlayersByID.GetAt(index); }
    void SetCopyMapID(int32_t id) { m_GameWorldIndex = id; }
    int32_t GetCopyMapID() const { return m_GameWorldIndex; }
    int32_t GetMaxPlayerCount() const { return m_MaxPlayerCount; }
    void SetMaxPlayerCount(int32_t count) { m_MaxPlayerCount = count; }

    // The players due for processing on the player controller's current tick.
    void AddActivePlayer(Player* player);
    void ClearActivePlayers();
    int32_t GetActivePlayerCount() const { return m_ActivePlayers.GetCount(); }
    Player* GetActivePlayerByIndex(int32_t index) const { return m_ActivePlayers.GetAt(index); }

private:
    AIndexList<Player> m_PlayersByID;                    // not owning
    int32_t m_MaxPlayerCount = 0;
    AIndexListPro<std::string, Player> m_PlayersByName;  // not owning
    AList<Player> m_ActivePlayers;                       // not owning
    int32_t m_GameWorldIndex = -1;
};

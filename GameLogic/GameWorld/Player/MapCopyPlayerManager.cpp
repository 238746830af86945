#include "MapCopyPlayerManager.h"

#include "GameWorld.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "foundation/LogFront.h"

MapCopyPlayerManager::MapCopyPlayerManager()
    : m_PlayersByID(false), m_PlayersByName(false), m_ActivePlayers(false, 10)
{
}

MapCopyPlayerManager::~MapCopyPlayerManager() = default;

void MapCopyPlayerManager::AddPlayer(Player* player)
{
    player->SetGameWorld(curGameWorldManager()->GetGameWorldByIndex(m_GameWorldIndex));
    const std::string name = player->GetName();
    GetLog()->Error("FB Add Player playerIndex = %d, GameWorldIndex = %d, accid = %s, playerid = %d, playerName = %s",
                    player->GetIndex(), m_GameWorldIndex, player->GetAccID().c_str(), static_cast<int32_t>(player->GetID()),
                    name.c_str());
    if (m_PlayersByName.Find(name))
    {
        GetLog()->Error("MapCopyPlayerManager::AddPlayer duplicate player name = %s", name.c_str());
        return;
    }
    m_PlayersByName.Add(name, player);
    if (m_PlayersByID.Find(player->GetID()))
    {
        GetLog()->Error("MapCopyPlayerManager::AddPlayer duplicate player id = %d", static_cast<int32_t>(player->GetID()));
        return;
    }
    m_PlayersByID.AddUnsorted(player->GetID(), player);
}

void MapCopyPlayerManager::DeletePlayer(Player* player)
{
    const std::string name = player->GetName();
    GetLog()->Error("FB delete Player playerIndex = %d, GameWorldIndex = %d, accid = %s, playerid = %d, playerName = %s",
                    player->GetIndex(), m_GameWorldIndex, player->GetAccID().c_str(), static_cast<int32_t>(player->GetID()),
                    name.c_str());
    if (!m_PlayersByID.DeleteKey(player->GetID()))
        GetLog()->Error("MapCopyPlayerManager::DeletePlayer delete playe id = %d failed!", static_cast<int32_t>(player->GetID()));
    if (!m_PlayersByName.DeleteKey(name))
        GetLog()->Error("MapCopyPlayerManager::DeletePlayer delete playe name = %s failed!", name.c_str());
}

Player* MapCopyPlayerManager::FindPlayerByID(DWORD playerID)
{
    return m_PlayersByID.Find(playerID);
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

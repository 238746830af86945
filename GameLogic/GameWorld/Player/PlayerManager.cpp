#include "PlayerManager.h"

#include <cerrno>
#include <cstdlib>
#include <random>

#include "GameWorld.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"

PlayerManager::PlayerManager()
    : m_PlayersByID(false), m_PlayersByName(false), m_PlayersByAccID(false)
{
}

PlayerManager::~PlayerManager()
{
    Clear();
}

Player* PlayerManager::AddPlayer(DWORD sessionID, int32_t /*kind*/)
{
    Player* player = m_PlayerPool.GetEmpty();
    if (!player)
    {
        for (int32_t i = 0; i < GrowCount; ++i)
        {
            Player* made = new Player();
            made->SetIndex(m_PlayerPool.Count());
            m_PlayerPool.AddElement(made);
        }
        player = m_PlayerPool.GetEmpty();
    }
    if (!player)
    {
        GetLog()->Error("PlayerManager::AddPlayer alloc failed!");
        return nullptr;
    }
    if (!player->IsEmpty())
    {
        GetLog()->Error("PlayerManager::AddPlayer player->IsEmpty() == false!");
        return nullptr;
    }
    ++m_UsedCount;
    player->Clear();
    player->SetSessionID(sessionID);
    return player;
}

void PlayerManager::ReturnPlayer(Player* player)
{
    if (!player)
        return;
    player->Clear();
    m_PlayerPool.Free(player);
    --m_UsedCount;
}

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
    m_PlayersByName.Add(player->GetName(), player);
    m_PlayersByID.AddUnsorted(player->GetID(), player);
    m_PlayersByAccID.Add(player->GetAccID(), player);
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
        static thread_local std::mt19937 random{std::random_device{}()};
        const int32_t index = static_cast<int32_t>(random() % static_cast<uint32_t>(count));
        world = manager->GetGameWorldByIndex(index);
        if (!world)
            return;
        player->SetCopyMapID(index);
    }
    GetLog()->Info("PlayerManager::RegistFBPlayer curGameWorldIndex = %d", world->GetCopyMapID());
    const int32_t realMapID = manager->GetRealMapID();
    IGameData* data = manager->GetGameDataPtr();
    if (!data || !data->GetMapTable()->Find(realMapID))
    {
        GetLog()->Error("curPlayer %d Login , RegistFBPlayer Error = %d", player->GetID(), realMapID);
        return;
    }
    player->SetFBRegistered(true);
    world->GetMapCopyPlayerManager()->AddPlayer(player);
}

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
    const int32_t inUse = m_PlayerPool.Count() - m_PlayerPool.EmptyCount();
    return inUse < GetMaxPlayerCount() - m_LoginReserve;
}

int32_t PlayerManager::GetMaxPlayerCount()
{
    if (m_MaxPlayerCount != 0)
        return m_MaxPlayerCount;
    const std::string text = curGameWorldManager()->GetConfigEx()->GetString("edtMapPlayerCount", "2000");
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
    {
        const std::string message = "'" + text + "' is not a valid integer value";
        GetLog()->ConfigError("edtMapPlayerCount value config error:%s", message.c_str());
        return 0;
    }
    return static_cast<int32_t>(value);
}

void PlayerManager::Clear()
{
    m_PlayersByID.Clear();
    m_PlayersByName.Clear();
    m_PlayersByAccID.Clear();
    for (int32_t i = 0; i < m_PlayerPool.Count(); ++i)
    {
        Player* player = m_PlayerPool.GetAt(i);
        if (!player || player->IsEmpty())
            continue;
        player->Clear();
        m_PlayerPool.Free(player);
        --m_UsedCount;
    }
}

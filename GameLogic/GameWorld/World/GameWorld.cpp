/*
 * Runs one copy of a map: it starts the NPCs, areas and init scripts, drives the process script
 * and the flying objects on each tick, and looks up the objects inside. Init comes before Process,
 * and the copy ID must be set before anything that depends on the line ID. The tick table, the
 * mail and the GameFB belong to the world; the last two are made when first asked for.
 */
#include "GameWorld.h"

#include <cstdint>

#include "GameFB.h"
#include "GameNPC.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CountCap.h"
#include "foundation/Base64.h"
#include "foundation/GameDataLib.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

GameWorld::GameWorld()
    : m_FlyObjManager(this)
{
}

// Defined here, where GameFB is a complete type, as the owning pointer needs in order to delete
// it.
GameWorld::~GameWorld() = default;

void GameWorld::Init(DWORD tick)
{
    // NPCs and effect areas are set up before the init scripts, which can then rely on them.
    m_NPCManager.Init();
    m_Map.AddEffectAreas();
    GetLog()->Info("GameWorld::Init, fb %d, npcCount = %d", m_GameWorldIndex, m_NPCManager.GetNPCCount());
    ScriptLoader* loader = GetClientScriptLoader();
    loader->RunInitScript("InitNPC", tick);
    loader->RunInitScript("InitPlayer", tick);
    loader->RunInitScript("InitItem", tick);
    loader->RunInitScript("InitGameWorld", tick);
    const int32_t realMapID = curGameWorldManager()->GetRealMapID();
    const IMapInfo* record = curGameWorldManager()->GetGameDataPtr()->GetMapTable()->Find(realMapID);
    // The scripts have already run by now; without a map record only the opening below is skipped.
    if (!record)
    {
        GetLog()->ConfigError("GetMapID() Error = %d", realMapID);
        return;
    }
    // Only a map of FB type 0 opens by itself; for other types m_OpenState is left as it is.
    if (record->GetMapFBType() == 0)
        m_OpenState = 1;
}

void GameWorld::Process(DWORD tick)
{
    GetClientScriptLoader()->RunGameSysScript("GameWorldProcess", tick);
    m_FlyObjManager.Process(tick);
}

void GameWorld::Clear()
{
    m_OpenState = 0;
    m_PropertyID = 0;
    // The GameFB is emptied but not deleted, so pointers from GetGameFB stay valid.
    if (m_GameFB)
        m_GameFB->Clear();
}

bool GameWorld::IsEmpty() const
{
    // Only players count: a copy that still holds NPCs is empty.
    return m_PlayerList.GetPlayerCount() == 0;
}

// The type picks the list to search, since players and NPCs are kept apart; other types give null.
GameObj* GameWorld::FindGameObj(int32_t id, int32_t type)
{
    switch (type)
    {
    case gotPlayer:
        return m_PlayerList.FindPlayerByID(static_cast<DWORD>(id));
    case gotNPC:
        return m_NPCManager.FindNPCByID(id);
    default:
        return nullptr;
    }
}

int32_t GameWorld::GetLineID() const
{
    return GameData_GetMapFileLoader()->GetLineID(curGameWorldManager()->GetRealMapID(), m_CopyMapID);
}

Player* GameWorld::CreateMirrorPlayer(const std::string& data, WORD x, WORD y)
{
    GameWorldManager* manager = curGameWorldManager();
    PlayerManager* players = manager->GetPlayerManager();
    Player* player = players->AddPlayer(0, 2);
    if (!player)
    {
        GetLog()->SystemError("GameWorld::CreateMirrorPlayer  failed!");
        return nullptr;
    }
    const int32_t dataMapID = manager->GetMapID();
    const int32_t realMapID = manager->GetRealMapID();
    // The line follows from m_CopyMapID, whereas the player is also given m_GameWorldIndex, so
    // SetCopyMapID must have run first.
    const int32_t lineID = GetLineID();
    player->SetIsFirstLoginInMap(true);
    player->SetBackupSkip(0);
    const std::string body = Base64DecodeStr(data);
    // The size is limited before the cast, as a larger value would not fit the int parameter.
    const int length = body.size() > size_t(INT32_MAX) ? INT32_MAX : static_cast<int>(body.size());
    if (!player->InitFromSaveData(reinterpret_cast<const BYTE*>(body.data()), length, x, y, dataMapID, realMapID,
                                  m_GameWorldIndex, lineID))
    {
        // Refused before anything was registered: the Player goes back as it was.
        players->ReturnPlayer(player);
        return nullptr;
    }
    LogObjectWarning(0, 0, "玩家CreateMirrorPlayer dataMapID = %d, mapID = %d, mapCopyID = %d, lineID = %d, id = %d",
                     dataMapID, realMapID, m_GameWorldIndex, lineID, player->GetID());
    return player;
}

void GameWorld::SetCopyMapID(int32_t id)
{
    // The world and its four holders each keep the ID, so it must be changed through here for them
    // to agree.
    m_CopyMapID = id;
    m_PlayerList.SetCopyMapID(id);
    m_Map.SetCopyMapID(id);
    m_NPCManager.SetCopyMapID(id);
    m_MapItemManager.SetCopyMapID(id);
}

void GameWorld::SetTickTypeCount(int32_t count)
{
    // A count refused by the cap leaves the old table in place.
    if (!CountWithinCap("GameWorld::SetTickTypeCount", count, GameObj::kMaxTickTypeCount))
        return;
    // An accepted count drops all earlier values: 3 gives types 0 to 2, each at 0, and a negative
    // count gives an empty table.
    m_TickTable.assign(count > 0 ? count : 0, 0);
}

int32_t GameWorld::GetTickByType(int32_t type) const
{
    if (type < 0 || type >= static_cast<int32_t>(m_TickTable.size()))
        return -1;
    return m_TickTable[type];
}

void GameWorld::SetTickByType(int32_t type, int32_t value)
{
    if (type < 0 || type >= static_cast<int32_t>(m_TickTable.size()))
        return;
    m_TickTable[type] = value;
}

int32_t GameWorld::ClearAllTick()
{
    std::fill(m_TickTable.begin(), m_TickTable.end(), 0);
    // Returns the number of slots in the table, including those that were 0 before.
    return static_cast<int32_t>(m_TickTable.size());
}

Mail* GameWorld::GetMail()
{
    // Made once and kept by the world, so callers must not delete the pointer.
    if (!m_Mail)
        m_Mail = std::make_unique<Mail>();
    return m_Mail.get();
}

GameFB* GameWorld::GetGameFB()
{
    if (!m_GameFB)
        m_GameFB = std::make_unique<GameFB>();
    return m_GameFB.get();
}

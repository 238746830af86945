#include "GameControlerManager.h"

#include "DataSaveControler.h"
#include "LoginControler.h"
#include "MapServerLoginControler.h"
#include "PlayerControler.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerLogin.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/ProfileBracket.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"

GameControlerManager::~GameControlerManager()
{
    // The holders only point at controllers that the controller list owns.
    m_GameControlers.Clear();
    m_Controlers.Clear();
}

void GameControlerManager::Init()
{
    m_MapServerLoginControler = new MapServerLoginControler();
    m_Controlers.Add(m_MapServerLoginControler);
    m_LoginControler = new LoginControler();
    m_Controlers.Add(m_LoginControler);
    m_DataSaveControler = new DataSaveControler();
    m_Controlers.Add(m_DataSaveControler);
    m_DataSaveControler->SetRegistration(m_MapServerLoginControler);
    // The backup that a crash left goes to the GameServer once the map has
    // registered, before any backup of this run can be written over it.
    m_MapServerLoginControler->SetRestoreStreamData([save = m_DataSaveControler] { save->RestoreStreamData(); });
    // A login with "chkSaveOnLogin" and the last player's leaving back up the
    // map they happen on.
    PlayerLogin::SetBackupNow([] {
        if (DataSaveControler* save = DataSaveControler::OfMap(GetGameWorldUniverse()->GetCurGameWorldManager()))
            save->BackupNow();
    });
    PlayerManager::SetOnAllPlayersLeft([] {
        if (DataSaveControler* save = DataSaveControler::OfMap(GetGameWorldUniverse()->GetCurGameWorldManager()))
            save->RealTimeBackup();
    });
}

void GameControlerManager::InitGameControlers()
{
    // A player that arrived by change of map starts on this map in the view
    // pass of its copy's player controller.
    PlayerControler::SetChangeMapInitHook([](Player& player) { player.ChangeMapInit(); });
    m_GameControlers.Clear();
    const int32_t count = curGameWorldManager()->GetGameWorldCount();
    for (int32_t i = 0; i < count; ++i)
    {
        auto* holder = new GameControler();
        holder->Init(i, m_Controlers);
        m_GameControlers.Add(holder);
    }
    for (int32_t i = 0; i < m_Controlers.GetCount(); ++i)
        m_Controlers.GetAt(i)->OnInit(this);
}

void GameControlerManager::ProcessServerControlers(DWORD now)
{
    // The three exist from Init on; the pass runs only after it.
    {
        ProfileBracket b("m_MapServerLoginControler");
        m_MapServerLoginControler->OnProcess(now);
    }
    {
        ProfileBracket b("m_LoginControler");
        m_LoginControler->OnProcess(now);
    }
    ProfileBracket b("m_DataSaveControler");
    m_DataSaveControler->OnProcess(now);
}

void GameControlerManager::ProcessPlayerPackets(DWORD /*now*/)
{
}

void GameControlerManager::ProcessGameWorld(DWORD now)
{
    GameControler* holder = GetGameControler(curGameWorldManager()->GetCurGameWorldIndex());
    if (!holder)
    {
        GetLog()->Fatal("GameControlerManager::ProcessGameWorld curGameWorldControler == NULL");
        return;
    }
    holder->Process(now);
}

void GameControlerManager::DeInit()
{
    for (int32_t i = 0; i < m_Controlers.GetCount(); ++i)
    {
        GetLog()->Info("Stop GameControlers(%d)...", i);
        m_Controlers.GetAt(i)->OnReset();
    }
    GameWorldManager* manager = curGameWorldManager();
    GetLog()->Info("Clear GameWorld...");
    manager->Reset();
    GetLog()->Info("Clear GameData...");
    if (IGameData* data = manager->GetGameDataPtr())
        data->Clear();
}

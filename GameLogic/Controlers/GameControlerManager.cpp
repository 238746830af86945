#include "GameControlerManager.h"

#include <algorithm>

#include "DataSaveControler.h"
#include "GameServerPackBinding.h"
#include "LoginControler.h"
#include "MapServerLoginControler.h"
#include "MergeLogicPack.h"
#include "PlayerControler.h"
#include "PlayerRelayedPackets.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PacketArrivalList.h"
#include "GameLogic/GameWorld/Player/PlayerLogin.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/ProfileBracket.h"
#include "ShareDefine/PythonPacketParse.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/PlayerDefine.h"

GameControlerManager::~GameControlerManager()
{
    // The holders only point at controllers that the controller list owns.
    m_GameControlers.Clear();
    m_Controlers.Clear();
}

void GameControlerManager::Init()
{
    // The bytes of a refused packet are written masked by the table of the
    // dispatcher that refused it.
    m_ServerPacketParse.OnPackError = [this](int32_t playerIndex, const BYTE* data, int32_t length) {
        OnError(playerIndex, PythonPacketParse::PacketHexStr(data, length));
    };
    GameServerPackBinding::Bind(m_ServerToServerPacketParse, GetGameWorldUniverse()->GetCurGameWorldManager(),
                                [this](int32_t playerIndex, const BYTE* data, int32_t length) {
                                    OnError(playerIndex, data, length);
                                });
    m_MapServerLoginControler = new MapServerLoginControler();
    m_Controlers.Add(m_MapServerLoginControler);
    m_LoginControler = new LoginControler(m_MapServerLoginControler);
    m_Controlers.Add(m_LoginControler);
    m_DataSaveControler = new DataSaveControler();
    m_Controlers.Add(m_DataSaveControler);
    m_DataSaveControler->SetRegistration(m_MapServerLoginControler);
    // The backup that a crash left goes to the GameServer once the map has
    // registered, before any backup of this run can be written over it.
    m_MapServerLoginControler->SetRestoreStreamData([save = m_DataSaveControler] { save->RestoreStreamData(); });
    // What may end the start is checked before the shared data are asked for.
    m_MapServerLoginControler->SetCheckBeforeRegistering([save = m_DataSaveControler] { save->CheckBackups(); });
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

void GameControlerManager::ProcessPlayerPackets(DWORD now)
{
    GameWorld* world = curGameWorldManager()->GetCurGameWorld();
    if (!world)
        return;
    MapCopyPlayerManager* players = world->GetMapCopyPlayerManager();
    PacketArrivalList& arrivals = curGameWorldManager()->GetPlayerManager()->GetPacketArrivals();
    m_ArrivalsTaken.clear();
    arrivals.TakeAll(m_ArrivalsTaken);
    if (m_ArrivalsTaken.empty())
        return;
    m_Arrived.clear();
    m_ArrivalsKept.clear();
    m_ArrivalPlayers.clear();
    for (PlayerConnection* connection : m_ArrivalsTaken)
        m_ArrivalPlayers.push_back(connection->GetOwner());
    PlaceArrivals(players, 0);

    // One holder for every packet of the call: each pop replaces its data.
    MMORPG::MMORPGPacket curPack;
    // The walk meets the players by position; `next` is the position it
    // reaches next. A packet's handling may move players in the list (a
    // logout without save takes one out): positions are then looked up again,
    // and a player that moved behind the walk waits for the next pass, as it
    // would in a walk over every player.
    int32_t next = 0;
    unsigned version = players->GetPlayerListVersion();
    for (size_t i = 0; i < m_Arrived.size(); ++i)
    {
        if (players->GetPlayerListVersion() != version)
        {
            m_ArrivalPlayers.clear();
            for (size_t j = i; j < m_Arrived.size(); ++j)
                m_ArrivalPlayers.push_back(m_Arrived[j].Who);
            m_Arrived.resize(i);
            PlaceArrivals(players, i);
            version = players->GetPlayerListVersion();
            if (i >= m_Arrived.size())
                break;
        }
        const ArrivedPlayer arrived = m_Arrived[i];
        Player* curPlayer = arrived.Who;
        if (arrived.Position < next || curPlayer->GetIsLoginOff())
        {
            // A logged-off player's packets stay queued, and it stays listed.
            m_ArrivalsKept.push_back(&curPlayer->GetConnection());
            continue;
        }
        next = arrived.Position + 1;
        ProcessQueuedPackets(curPlayer, curPack, now);
    }
    // Players of other copies, and those left for later: listed again while
    // packets wait for them (a player cleared in the meantime has none).
    size_t keep = 0;
    for (PlayerConnection* connection : m_ArrivalsKept)
        if (connection->GetRecvPacketCount() != 0)
            m_ArrivalsKept[keep++] = connection;
    m_ArrivalsKept.resize(keep);
    arrivals.AddBatch(m_ArrivalsKept);
}

void GameControlerManager::PlaceArrivals(MapCopyPlayerManager* players, size_t first)
{
    players->FindPlayerPositions(m_ArrivalPlayers, m_ArrivalPositions);
    for (size_t i = 0; i < m_ArrivalPlayers.size(); ++i)
    {
        if (m_ArrivalPositions[i] < 0)
            m_ArrivalsKept.push_back(&m_ArrivalPlayers[i]->GetConnection());
        else
            m_Arrived.push_back(ArrivedPlayer{m_ArrivalPositions[i], m_ArrivalPlayers[i]});
    }
    std::sort(m_Arrived.begin() + static_cast<std::ptrdiff_t>(first), m_Arrived.end(),
              [](const ArrivedPlayer& a, const ArrivedPlayer& b) { return a.Position < b.Position; });
}

void GameControlerManager::ProcessQueuedPackets(Player* curPlayer, MMORPG::MMORPGPacket& curPack, DWORD now)
{
    PlayerConnection& connection = curPlayer->GetConnection();
    // A pop that finds the queue empty ends the player's turn: it is the
    // count asked again.
    while (connection.PopRecvPacket(curPack))
    {
        if (curPack.SessionID() != curPlayer->GetSessionID())
        {
            GetLog()->Error("curPack.SessionID() != curPlayer->GetSessionID() curPack.SessionID() = 0x%08x "
                            "curPlayer->GetSessionID() = 0x%08x",
                            curPack.SessionID(), curPlayer->GetSessionID());
            continue;
        }
        const BYTE* data = reinterpret_cast<const BYTE*>(curPack.GetData());
        const int32_t length = curPack.GetLength();
        const int32_t playerIndex = curPack.GetPlayerIndex();
        switch (curPack.GetPackType())
        {
        case 1:
            if (!m_ServerPacketParse.OnRecvPacket(playerIndex, now, data, length))
                OnError(playerIndex, PythonPacketParse::PacketHexStr(data, length));
            break;
        case 6:
            if (!m_ServerToServerPacketParse.OnRecvPacket(playerIndex, now, data, length))
                OnError(playerIndex, data, length);
            break;
        case 14:
            MergeLogicPack::OnRecvMergeLogicPack(*this, curPlayer, curPack, now);
            break;
        default:
            OnRecvSpecialPacket(curPlayer, curPack);
            break;
        }
    }
}

void GameControlerManager::OnError(int32_t playerIndex, const BYTE* data, int32_t length)
{
    OnError(playerIndex, ServerPythonPacketParse::PacketHexStr(data, length));
}

void GameControlerManager::OnError(int32_t playerIndex, const std::string& hex)
{
    GetLog()->Error("GameControlerManager::OnError, PlayerIndex = %d, data = %s", playerIndex, hex.c_str());
    Player* player = curGameWorldManager()->GetPlayerManager()->GetPlayerByIndex(playerIndex);
    if (!player)
        return;
    GetLog()->Error("%s|%s ip = %s", player->GetAccID().c_str(), "Pack Error Kick",
                    player->GetScriptAccess().GetIP().c_str());
    player->Kick(disMapServerError);
}

void GameControlerManager::OnRecvSpecialPacket(Player* player, const MMORPG::MMORPGPacket& packet)
{
    PlayerRelayedPackets::OnRecvSpecialPacket(*player, packet);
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

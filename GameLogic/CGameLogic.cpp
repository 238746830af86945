#include "CGameLogic.h"

#include <mutex>

#include <optional>

#include "ServerQueueDispatch.h"
#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/Controlers/GameControler.h"
#include "GameLogic/Controlers/MapItemControler.h"
#include "GameLogic/Controlers/MapServerLoginControler.h"
#include "GameLogic/Controlers/NPCControler.h"
#include "GameLogic/Controlers/PlayerControler.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "ShareDefine/MapServerSetting.h"
#include "ShareDefine/ProfileBracket.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/TextHelpers.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/IThreadManager.h"
#include "foundation/LogFront.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/PkTimerProxy.h"
#include "foundation/SysClock.h"
#include "posix/ConsoleTitle.h"

namespace
{
// The packet kind of a client packet of a player's session.
constexpr BYTE kClientPack = 1;

IMapServerNetProxy* NetProxy()
{
    IGameServerProcess* process = GetGameServerProcess();
    return process ? process->GetNetProxy() : nullptr;
}

IGameLogic* MakeGameLogic(GameWorldManager* manager)
{
    return new CGameLogic(manager);
}

int GameLogicThreadRoutine(void* logic, int value)
{
    return static_cast<CGameLogic*>(logic)->RunLogicPass(value);
}

// What the pass sends goes to the link in batches, handed on when the pass
// ends, however it ends.
class SendBatchScope
{
public:
    SendBatchScope() : m_Proxy(NetProxy())
    {
        if (m_Proxy)
            m_Proxy->BeginSendBatch();
    }
    ~SendBatchScope()
    {
        if (m_Proxy)
            m_Proxy->EndSendBatch();
    }
    SendBatchScope(const SendBatchScope&) = delete;
    SendBatchScope& operator=(const SendBatchScope&) = delete;

private:
    IMapServerNetProxy* m_Proxy;
};

// A timer asked once per pass; a missing one never fires.
bool IsUp(TickManager& ticks, int tick, DWORD now)
{
    TickObj* obj = ticks.GetTick(tick);
    return obj && obj->IsTimeUp(now);
}
} // namespace

CGameLogic::CGameLogic(GameWorldManager* manager)
    : m_Manager(manager)
{
    m_TickManager.SetTick(tkWorldProcess, 1000);
    m_TickManager.SetTick(tkClosedWorldProcess, 2000);
}

CGameLogic::~CGameLogic() = default;

void CGameLogic::InstallFactory()
{
    GameWorldManager::SetGameLogicFactory(&MakeGameLogic);
}

void CGameLogic::Init(const std::string& backupFolder, const std::string& mapArg)
{
    m_GameControlerManager.Init();
    // The backup path is the backup folder and the map argument, built only
    // by the save controller once it has found the argument a plain file
    // name: a map argument that would leave the folder sets no path at all.
    m_BackupPath.clear();
    if (DataSaveControler* save = m_GameControlerManager.GetDataSaveControler())
        if (save->SetBackupFile(backupFolder, mapArg))
            m_BackupPath = save->GetBackupFile();
}

int32_t CGameLogic::RunLogicPass(int32_t value)
{
    // The console's commands act on the map between passes, never during one.
    std::lock_guard<std::recursive_mutex> passLock(m_Manager->GetLogicPassLock());
    const SendBatchScope batch;
    const DWORD now = SysClock::GetTick();
    // Until a player has come the map only needs a slow pass.
    if (!m_Manager->GetHavePlayerLogin() && now - m_LastPassTime <= m_IdleInterval)
        return static_cast<int32_t>(m_IdleInterval >> 1);

    // Settings asked for on another thread are applied here, between passes.
    m_Manager->BindLogicThread();
    m_Manager->ApplyPendingSetting();

    // Packets move on every call, so that the network queues never wait for
    // a whole frame.
    ForwardQueuedPackets();
    DrainClientPackets();
    if (now - m_LastPassTime <= m_FrameInterval)
        return kFramePending;

    UpdateShareView(now);
    UpdateConsoleTitle(now);
    m_Manager->SetTick(now);
    m_FPSCounter.Tick();
    m_LastPassTime = now;
    {
        ProfileBracket bracket("ProcessServerPacket");
        ProcessServerPacket();
    }
    m_SysDataLoader.StartWhenDataLoaded();
    if (m_SysDataLoader.TakeInitAllMapCopies())
        m_InitAllMapCopies = true;
    {
        ProfileBracket bracket("GameLogicThread::Process");
        m_GameControlerManager.ProcessServerControlers(now);
    }
    ProcessTimers(now);

    // Each tick is asked once per pass and its answer shared by every copy:
    // asked per copy, only the first copy would ever see it fire.
    const bool fire = IsUp(m_TickManager, tkWorldProcess, now);
    m_ClosedFire = IsUp(m_TickManager, tkClosedWorldProcess, now);
    for (int32_t i = 0; i < m_Manager->GetGameWorldCount(); ++i)
    {
        m_Manager->SetCurGameWorldIndex(i);
        ProcessWorldPass(value, m_Manager->GetGameWorldByIndex(i), fire, now);
    }
    m_InitAllMapCopies = false;
    m_Manager->SetCurGameWorldIndex(-1);
    return kFullPass;
}

CGameLogic::WorldUpdate CGameLogic::DecideWorldUpdate(bool initOK, bool firstOpen, bool open, bool initRequest,
                                                      bool closedFire, bool fire)
{
    if (initOK && firstOpen)
        return WorldUpdate::Update;
    if (initOK && !open && !initRequest)
        return closedFire ? WorldUpdate::Update : WorldUpdate::SkipCopy;
    return fire ? WorldUpdate::Update : WorldUpdate::NoUpdate;
}

void CGameLogic::ProcessWorldPass(int32_t /*value*/, GameWorld* world, bool fire, DWORD now)
{
    if (!world)
        return;
    const WorldUpdate update = DecideWorldUpdate(m_Manager->GetInitOK(), world->GetFBFirstOpen() != 0,
                                                 world->GetOpenState() != 0, m_InitAllMapCopies, m_ClosedFire, fire);
    if (update == WorldUpdate::SkipCopy)
        return;
    if (update == WorldUpdate::Update)
        world->Process(now);
    if (m_InitAllMapCopies)
        world->Init(now);
    {
        ProfileBracket bracket("GameLogicThread::ProcessPacket");
        m_GameControlerManager.ProcessPlayerPackets(now);
    }
    {
        ProfileBracket bracket("GameLogicThread::ProcessGameWorld");
        m_GameControlerManager.ProcessGameWorld(now);
    }

    // Under a long receive queue the NPC background scripts go first, then
    // the players' state scripts; packets are still routed.
    int32_t players = world->GetMapCopyPlayerManager()->GetActivePlayerCount();
    int32_t npcs = world->GetNPCManager()->GetActiveNPCCount();
    const int32_t items = world->GetMapItemManager()->GetMapItemCount();
    IMapServerNetProxy* proxy = NetProxy();
    const int waiting = proxy ? proxy->GetRecvPacketCount() : 0;
    if (waiting >= m_NoNPCPackCount)
        npcs = 0;
    if (waiting >= m_NoPlayerStatePackCount)
        players = 0;
    ProfileBracket bracket("GameLogicThread::ProcessWorldPythonLogic");
    GetClientScriptLoader()->Process(players, npcs, items);
    GetServerScriptLoader()->Process(players, npcs, items);
}

void CGameLogic::DrainClientPackets()
{
    IMapServerNetProxy* proxy = NetProxy();
    if (!proxy)
        return;
    PlayerManager* players = m_Manager->GetPlayerManager();
    // The players that packets came for are handed to the pass in one batch.
    m_ArrivalBatch.clear();
    while (MMORPG::MMORPGPacket* packet = proxy->PopRecvPacket())
    {
        Player* player = players->GetPlayerByIndex(packet->GetPlayerIndex());
        // An empty pool slot holds no player: a login or a GameServer packet
        // whose index names one is the server queue's like one that names none.
        const bool live = player && !player->IsEmpty();
        if (live)
            player->GetConnection().PushRecvPacket(packet, m_ArrivalBatch);
        else if (packet->GetPackType() != kClientPack)
            proxy->PushServerPacket(packet);
        else
            proxy->FreePacket(packet);
    }
    players->GetPacketArrivals().AddBatch(m_ArrivalBatch);
}

void CGameLogic::ForwardQueuedPackets()
{
    IMapServerNetProxy* proxy = NetProxy();
    if (!proxy)
        return;
    while (proxy->GetQueuedPacketCount() != 0)
    {
        if (!proxy->PopQueuedPacket(m_PassPacket))
            break;
        const MMORPG::MMORPGPacket& p = m_PassPacket;
        proxy->SendData(p.GetHeadByte8(), p.GetHeadByte7(), p.GetSessionID(), p.GetPlayerIndex(), p.GetPackType(),
                        p.GetData(), p.GetLength());
    }
}

void CGameLogic::ProcessServerPacket()
{
    IMapServerNetProxy* proxy = NetProxy();
    if (!proxy)
        return;
    while (proxy->GetServerPacketCount() != 0)
    {
        if (!proxy->PopServerPacket(m_PassPacket))
            break;
        ProcessSpecialPacket(m_PassPacket);
    }
}

void CGameLogic::UpdateConsoleTitle(DWORD now)
{
    if (now - m_TitleTime <= kTitleInterval)
        return;
    m_TitleTime = now;
    if (m_MultiMap)
        return;
    m_ConsoleTitle = FormatStr("%s, ID:%d, fps:%d, %d/%d (%s-%s)", m_Manager->GetMapName().c_str(),
                               m_Manager->GetRealMapID(), static_cast<int>(GetFPS()),
                               m_Manager->GetPlayerManager()->OnlineCount(),
                               m_Manager->GetConfigEx()->GetInt("edtMapPlayerCount", 2000), __DATE__, __TIME__);
    SetConsoleTitle(m_ConsoleTitle);
}

void CGameLogic::UpdateShareView(DWORD now)
{
    ShareViewUpdater::LogicValues values;
    values.FPS = static_cast<int32_t>(GetFPS());
    values.ConsoleHandle = m_ConsoleHandle;
    if (DataSaveControler* save = m_GameControlerManager.GetDataSaveControler())
        values.BackupCostMs = save->GetBackupCostMs();
    m_ShareView.Update(now, values);
}

void CGameLogic::ProcessSpecialPacket(const MMORPG::MMORPGPacket& packet)
{
    ServerQueueDispatch::Dispatch(*this, packet);
}

void CGameLogic::SetLineID(int32_t lineID)
{
    GetLog()->Info("Set LineID = %d", lineID);
    m_LineID = lineID;
}

void CGameLogic::CreateGameWorldControlers(int32_t /*count*/)
{
    // The manager makes one controller set per copy of the current map.
    m_GameControlerManager.InitGameControlers();
}

void CGameLogic::SetMapServerPrepared()
{
    if (MapServerLoginControler* controler = m_GameControlerManager.GetMapServerLoginControler())
        controler->SetMapServerPrepared();
}

void CGameLogic::SetWorldProcessTick(DWORD ms)
{
    m_TickManager.SetTick(tkWorldProcess, ms);
}

void CGameLogic::SetFrameRate(int32_t fps)
{
    if (fps > 0)
        m_FrameInterval = static_cast<DWORD>(1000 / fps);
}

void CGameLogic::ApplySetting(const MapServerSetting& setting)
{
    using Key = MapServerSetting::Key;
    // The value of a key, when it was read and converted.
    auto value = [&setting](Key key) -> std::optional<DWORD> {
        if (!setting.Has(key))
            return std::nullopt;
        return static_cast<DWORD>(setting.Get(key));
    };
    if (auto v = value(Key::GameWorldProcessTick))
        SetWorldProcessTick(*v);
    if (setting.Has(Key::NoNPCPackCount))
        SetNoNPCPackCount(setting.Get(Key::NoNPCPackCount));
    if (setting.Has(Key::NoPlayerStatePackCount))
        SetNoPlayerStatePackCount(setting.Get(Key::NoPlayerStatePackCount));
    if (setting.Has(Key::ProcessFPS))
        SetFrameRate(setting.Get(Key::ProcessFPS));
    if (auto v = value(Key::IdleDefaultProcessInterval))
        SetIdleInterval(*v);
    if (DataSaveControler* save = m_GameControlerManager.GetDataSaveControler())
        save->ApplySetting(setting);

    for (int32_t i = 0; i < m_GameControlerManager.GetGameControlerCount(); ++i)
    {
        GameControler* holder = m_GameControlerManager.GetGameControler(i);
        if (NPCControler* npc = holder->GetNPCControler())
        {
            const struct
            {
                Key SettingKey;
                void (NPCControler::*Set)(DWORD);
            } npcKeys[] = {
                {Key::NPCBackgroundInterval, &NPCControler::SetBackgroundInterval},
                {Key::NPCBossProcess, &NPCControler::SetBossProcessInterval},
                {Key::NormalNPCSyn, &NPCControler::SetNormalNPCSynInterval},
                {Key::NPCBossSyn, &NPCControler::SetBossSynInterval},
                {Key::NormalNPCWalkInterval, &NPCControler::SetNormalNPCWalkInterval},
                {Key::BossWalkInterval, &NPCControler::SetBossWalkInterval},
                {Key::RefreshTick, &NPCControler::SetRefreshTick},
            };
            for (const auto& row : npcKeys)
                if (auto v = value(row.SettingKey))
                    (npc->*row.Set)(*v);
        }
        if (PlayerControler* player = holder->GetPlayerControler())
        {
            if (auto v = value(Key::PlayerTick))
                player->SetPlayerTick(*v);
            // The three go in one call: a key that is unset keeps its tick's interval.
            auto current = [player](int tick) {
                TickObj* obj = player->GetTickManager().GetTick(tick);
                return obj ? obj->GetInterval() : 0;
            };
            if (setting.Has(Key::PlayerSyn) || setting.Has(Key::PlayerNPCSyn) || setting.Has(Key::PlayerWalkInterval))
                player->SetSynIntervals(value(Key::PlayerSyn).value_or(current(PlayerControler::tkRefreshView)),
                                        value(Key::PlayerNPCSyn).value_or(current(PlayerControler::tkSightStep)),
                                        value(Key::PlayerWalkInterval).value_or(current(PlayerControler::tkWalk)));
        }
        if (MapItemControler* items = holder->GetMapItemControler())
            if (setting.Has(Key::MapItemProcessCount))
                items->SetInterval(setting.Get(Key::MapItemProcessCount));
    }
}

bool StartGameLogicThread(CGameLogic* logic)
{
    return GetThreadManagerInterface()->CreateThread("GameLogicThread", &GameLogicThreadRoutine, logic, 1);
}

#include "GameWorldManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "GameObjWorld.h"
#include "GameWorld.h"
#include "FixedText.h"
#include "NPCDrop.h"
#include "Player.h"
#include "PlayerSave.h"
#include "tagBDStringTypeSend.h"
#include "tagDBGameFunctionEventLog.h"
#include "tagDBHugeTrade.h"
#include "tagDBServerLogRec.h"
#include "tagDBTalkTraceLog.h"
#include "tagGAddGameWorldDrop.h"
#include "tagGGeneralPack.h"
#include "tagGMapServerMsg.h"
#include "tagGMapServerState.h"
#include "tagGSubjectMapInit.h"
#include "tagMGPlayerChangeMapAskAnswer.h"
#include "foundation/DateTime.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/LogFront.h"
#include "foundation/PkTimerProxy.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"
#include "posix/ErrorReport.h"
#include "posix/ProgramPath.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/MapServerData.h"
#include "ShareDefine/MapServerSetting.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"

namespace
{
constexpr int32_t PackTotalMaxCount = 2000;
constexpr WORD ServerPacketIndex = 0xFFFF;
constexpr BYTE KindToGameServer = 2;
constexpr BYTE KindServerPacket = 6;
constexpr BYTE KindHeartBeat = 7;
// The start notice: one byte, with header bytes 6 and 1 of its own.
constexpr BYTE StartNoticeByte = 37;
constexpr BYTE StartNoticeHeadByte8 = 6;
constexpr BYTE StartNoticeHeadByte7 = 1;

GameLogicFactory g_GameLogicFactory = nullptr;

// The game-process library calls the disconnect callback on its own thread, at
// any time. It keeps one callback, but the link it reports lost is the link of
// every map of the process (with "ALL", several): the callback reaches every
// manager that lives. Never destroyed: managers kept by the process-wide
// universe die at exit, in no fixed order with this file's statics.
struct LiveManagers
{
    std::mutex Lock;
    std::vector<GameWorldManager*> Managers;
};

LiveManagers& Live()
{
    static LiveManagers* live = new LiveManagers();
    return *live;
}

// The quests are reloaded at map start only once in the life of the process
// (with "ALL", by the first map that starts without a full script reload).
std::atomic<bool> g_QuestsQueued{false};

// The timer library's timers run script functions through the script host.
void* RunTimerScript(void* host, const char* file, const char* func, void* args)
{
    CPythonScript::GILHold hold;
    return static_cast<CPythonScriptEx*>(host)->CallFunction(file ? file : "", func ? func : "",
                                                              static_cast<PyObject*>(args));
}
} // namespace

void GameWorldManager::SetGameLogicFactory(GameLogicFactory factory)
{
    g_GameLogicFactory = factory;
}

GameWorldManager::GameWorldManager()
    : m_GameWorlds(std::make_unique<AAutoQueue<GameWorld>>())
{
    GameObjWorld::Install();
    if (g_GameLogicFactory)
        m_GameLogic.reset(g_GameLogicFactory(this));
    m_PySysGameData = std::make_unique<CPySysGameData>(GetAppPath() + "Script/_IpyGameData.so");
    // Every manager hands the timer file to the timer library; a missing
    // library is logged and the map runs without timers.
    InitPkTimer((GetAppPath() + "PkTimerConfig.ini").c_str(), &RunTimerScript, CPythonScriptEx::GetInstance());
    if (!InitPackConfig())
    {
        ReleaseLog();
        std::exit(1);
    }
    {
        std::lock_guard<std::mutex> lock(Live().Lock);
        Live().Managers.push_back(this);
    }
    GetGameServerProcess()->SetDisconnectCallback(&GameWorldManager::DisconnectTrampoline);
    // The saves, crash data and requests that move items, gold or mail among
    // the packets that the link to the GameServer never sent, or that the
    // GameServer never acknowledged, come back to the real-time backup
    // (DataSaveControler), which the next start sends with the crash data.
    GetGameServerProcess()->GetNetProxy()->SetUnsentPacketFilter(&PlayerSave::KeepsUnsent);
}

GameWorldManager::~GameWorldManager()
{
    {
        std::lock_guard<std::mutex> lock(Live().Lock);
        std::vector<GameWorldManager*>& managers = Live().Managers;
        managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
    }
    StopTimers();
    m_MapServerData.reset();
    // The players leave first, while the copies they stand in and the
    // manager's parts they send through still stand.
    m_PlayerManager.Clear();
    ClearPool();
}

int GameWorldManager::DisconnectTrampoline()
{
    // Held while the managers answer, so that none can be destroyed meanwhile.
    std::lock_guard<std::mutex> lock(Live().Lock);
    // 1000 when every map was stopping anyway; -1 when one of them lost its
    // GameServer (or none lives).
    int result = Live().Managers.empty() ? -1 : 1000;
    for (GameWorldManager* manager : Live().Managers)
        if (manager->OnGameServerDisconnect() != 1000)
            result = -1;
    return result;
}

bool GameWorldManager::InitPackConfig()
{
    return InitPackConfig(GetAppPath() + "MapServerConfig.ini");
}

bool GameWorldManager::InitPackConfig(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
    {
        GetLog()->ConfigError("GameWorldManager::InitPackConfig()  Can't Find File :%s", path.c_str());
        return false;
    }
    std::fclose(f);
    m_MemConfig.Open(path);
    // The section stays selected: every player's item manager reads it later.
    m_MemConfig.SetSection("RolePackConfig");
    const int32_t typeCount = m_MemConfig.ReadInteger("PackTypeCnt", 0);
    if (typeCount == 0)
    {
        GetLog()->ConfigError("GameWorldManager::InitPackConfig()  PackTypeCnt ==0 ,Please Check the Config for PackCount");
        return false;
    }
    int64_t total = 0;
    for (int32_t i = 0; i < typeCount; ++i)
    {
        char key[32];
        std::snprintf(key, sizeof key, "PackCnt%02d", i);
        total += m_MemConfig.ReadInteger(key, 0);
    }
    if (total <= PackTotalMaxCount)
        return true;
    GetLog()->ConfigError("GameWorldManager::InitPackConfig() PackTotalCount > Def_PackTotalMaxCount, Please Check the Config for PackCount");
    return false;
}

void GameWorldManager::LoadMapList(const std::string& path, int32_t number)
{
    GameData_GetMapFileLoader()->LoadMapList(path, number);
}

void GameWorldManager::LoadMap(const std::string& mapName, const std::string& folder)
{
    if (InitMapByName(mapName, folder))
        return;
    // Without its map ID the map cannot run: the start ends here, as every
    // other failed start-up step of the map ends it.
    GetLog()->Fatal("%s", NoMapIDText(mapName, folder).c_str());
    ReleaseLog();
    std::exit(-1);
}

bool GameWorldManager::InitMapByName(const std::string& mapName, const std::string& folder)
{
    IMapFileLoader* loader = GameData_GetMapFileLoader();
    const tagMapListRecord* record = loader->FindByName(mapName);
    if (!record)
    {
        const std::string text = NoMapIDText(mapName, folder);
        ShowErrorReport(text);
        GetLog()->ConfigError("%s", text.c_str());
        return false;
    }
    SetMapID(record->GetMapID());
    GetGameDataPtr()->GetMapCellData()->LoadCells(folder + record->GetMapName() + ".col", 0);
    return true;
}

std::string GameWorldManager::NoMapIDText(const std::string& mapName, const std::string& folder)
{
    return "No MapID ! mapName = " + mapName + ", filePath = " + folder;
}

void GameWorldManager::SetMapID(int32_t realMapID)
{
    m_RealMapID = realMapID;
    const tagMapListRecord* record = GameData_GetMapFileLoader()->FindByID(realMapID);
    if (!record)
    {
        GetLog()->ConfigError("GameWorldManager::SetMapID mapid = %d not found!", realMapID);
        return;
    }
    m_MapID = record->GetDataMapID();
    GetGameDataPtr()->SetCurMap(m_MapID);
}

void GameWorldManager::ClearPool()
{
    m_WaitingCopies.clear();
    m_CopyFree.clear();
    m_GameWorlds = std::make_unique<AAutoQueue<GameWorld>>();
}

void GameWorldManager::CreateGameWorlds(int32_t count)
{
    ClearPool();
    for (int32_t i = 0; i < count; ++i)
    {
        GameWorld* world = new GameWorld();
        world->SetCopyMapID(i);
        m_GameWorlds->AddElement(world);
        world->GetMap()->InitGrid();
        world->SetGameWorldIndex(i);
        m_CopyFree.push_back(true);
    }
    if (m_GameLogic)
        m_GameLogic->CreateGameWorldControlers(count);
}

void GameWorldManager::CreateMapServerData()
{
    // The old view lets go of its block first: a block that it created loses
    // its name as it goes, and the new view would otherwise have opened that
    // block only to see its name taken away.
    m_MapServerData.reset();
    m_MapServerData = std::make_unique<MapServerData>(m_MapName, m_RealMapID);
}

void GameWorldManager::OnMapStart()
{
    m_PlayerManager.RebuildIndexes();
    // The map manager asks for the full reload by leaving the quest-reload
    // option at 0. Without a block (none made, or it could not be mapped) there
    // is no option to read and no such ask: the start takes the quest reload,
    // as a map that is not registered does.
    const tagMapServerData* block = m_MapServerData ? m_MapServerData->GetData() : nullptr;
    if (m_RegisteredAtGameServer && block && block->QuestReloadOption == 0)
    {
        ReloadAllScripts();
        return;
    }
    if (!g_QuestsQueued.exchange(true))
        GetClientScriptLoader()->RunInitScript("ReloadQuests", SysClock::GetTick());
}

void GameWorldManager::ForgetQuestReloadQueued()
{
    g_QuestsQueued.store(false);
}

void GameWorldManager::Reset()
{
    m_PlayerByCountryCounts.Clear();
    m_Tick = 0;
    m_InitOK = false;
    m_CurGameWorldIndex = -1;
    m_PlayerManager.Clear();
    m_AllFbNPCManager.Clear();
    ClearPool();
}

void GameWorldManager::ReRefreshNPCDropItemData()
{
    for (int32_t i = 0; i < m_NPCDrops.GetCount(); ++i)
        m_NPCDrops.GetAt(i)->ReRefreshItemData();
}

void GameWorldManager::SetInitOK(bool ok)
{
    m_InitOK = ok;
    if (ok)
        StartRunning();
}

void GameWorldManager::SetCrashDataPending(bool pending)
{
    m_CrashDataPending.store(pending);
    if (!pending && m_InitOK)
        StartRunning();
}

void GameWorldManager::StartRunning()
{
    if (m_CrashDataPending.load())
        return;
    // Only a connecting or initialising server starts running; a disconnect or
    // an error reported meanwhile (possibly from another thread) stays.
    int32_t state = m_ServerState.load();
    while ((state == mssConnecting || state == mssIniting) && !m_ServerState.compare_exchange_weak(state, mssRunning))
    {
    }
}

int32_t GameWorldManager::OnGameServerDisconnect()
{
    m_NeedSavePlayerBackupFile.store(true);
    if (m_StopRequested.load())
        return 1000;
    m_ServerState.store(mssDisconnect);
    GetLog()->Error("Disconnect From GameServer!");
    return -1;
}

void GameWorldManager::BalanceServer_MapServerInitOK()
{
    if (m_GameLogic)
        m_GameLogic->SetMapServerPrepared();
}

IGameData* GameWorldManager::GetGameDataPtr() const
{
    return GameData_GetGameDataPtr();
}

void GameWorldManager::SendToGameServer(const void* data, int32_t length)
{
    GetGameServerProcess()->GetNetProxy()->SendData(0, 0, 0, ServerPacketIndex, KindToGameServer, static_cast<const char*>(data), length);
}

void GameWorldManager::SendServerPacket(const void* data, int32_t length)
{
    GetGameServerProcess()->GetNetProxy()->SendData(0, 0, 0, ServerPacketIndex, KindServerPacket, static_cast<const char*>(data), length);
}

namespace
{
// The envelope's bytes around an inner record.
std::string InStringType(BYTE type, std::string data)
{
    tagBDStringTypeSend send;
    send.Type = type;
    send.Data = std::move(data);
    return send.BuildBuffer();
}

int32_t SizeOf(const std::string& bytes)
{
    return static_cast<int32_t>(bytes.size());
}
} // namespace

void GameWorldManager::DataServer_Rec(int32_t logType, int32_t value1, int32_t value2, const std::string& text)
{
    tagDBServerLogRec rec;
    rec.LogType = static_cast<WORD>(logType);
    rec.Time = DateTimeNow();
    rec.MapID = static_cast<WORD>(m_RealMapID);
    rec.Value1 = static_cast<DWORD>(value1);
    rec.Value2 = static_cast<DWORD>(value2);
    rec.Text = text;
    const std::string bytes = rec.GetBuffer();
    GetGameServerProcess()->GetNetProxy()->SendRawData(bytes.data(), SizeOf(bytes));
}

void GameWorldManager::DataServer_HugeTradeRec(int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                                               int32_t value5, int32_t value6, int32_t value7, int32_t value8,
                                               int32_t value9, int32_t value10)
{
    tagDBHugeTrade rec;
    rec.Time = DateTimeNow();
    const int32_t values[tagDBHugeTrade::ValueCount] = {value1, value2, value3, value4, value5,
                                                        value6, value7, value8, value9, value10};
    for (int i = 0; i < tagDBHugeTrade::ValueCount; ++i)
        rec.Value[i] = static_cast<DWORD>(values[i]);
    const std::string bytes = InStringType(tagDBHugeTrade::StringType, rec.GetBuffer());
    GetGameServerProcess()->GetNetProxy()->SendRawData(bytes.data(), SizeOf(bytes));
}

void GameWorldManager::DataServer_TalkTrace(const std::string& channel, Player* speaker, Player* target,
                                            const std::string& text)
{
    if (!speaker)
        return;
    tagDBTalkTraceLog rec;
    rec.Time = DateTimeNow();
    SetFixedText(rec.Channel, sizeof rec.Channel, channel);
    rec.SpeakerID = static_cast<DWORD>(speaker->GetID());
    SetFixedText(rec.SpeakerAccID, sizeof rec.SpeakerAccID, speaker->GetAccID());
    SetFixedText(rec.SpeakerName, sizeof rec.SpeakerName, speaker->GetName());
    if (target)
    {
        rec.TargetID = static_cast<DWORD>(target->GetID());
        SetFixedText(rec.TargetAccID, sizeof rec.TargetAccID, target->GetAccID());
        SetFixedText(rec.TargetName, sizeof rec.TargetName, target->GetName());
    }
    rec.Text = text;
    const std::string bytes = InStringType(tagDBTalkTraceLog::StringType, rec.GetBuffer());
    SendToGameServer(bytes.data(), SizeOf(bytes));
}

void GameWorldManager::DataServer_FunctionGrade(const std::string& text)
{
    tagDBGameFunctionEventLog rec;
    rec.Text = text;
    const std::string bytes = InStringType(tagDBGameFunctionEventLog::StringType, rec.GetBuffer());
    SendToGameServer(bytes.data(), SizeOf(bytes));
}

void GameWorldManager::GameServer_MapServerState()
{
    const int32_t count = GetGameWorldCount();
    if (count <= 0)
        return;
    const int32_t perCopy = m_PlayerManager.GetMaxPlayerCount() / count;
    for (int32_t i = 0; i < count; ++i)
    {
        GameWorld* world = GetGameWorldByIndex(i);
        tagGMapServerState rec;
        rec.MapID = static_cast<WORD>(m_MapID);
        rec.LineID = static_cast<BYTE>(world->GetLineID());
        rec.PlayerCount = static_cast<WORD>(world->GetMapCopyPlayerManager()->GetPlayerCount());
        rec.MaxPlayerCount = static_cast<WORD>(perCopy);
        const std::string bytes = InStringType(tagGMapServerState::StringType, rec.GetBuffer());
        SendToGameServer(bytes.data(), SizeOf(bytes));
    }
}

void GameWorldManager::SendToSubjectMapInit(int32_t value)
{
    tagGSubjectMapInit rec;
    rec.Value = static_cast<DWORD>(value);
    const std::string bytes = rec.GetBuffer();
    SendServerPacket(bytes.data(), SizeOf(bytes));
}

void GameWorldManager::GameServer_AddGameWorldDrop(int32_t value1, int32_t value2, int32_t value3)
{
    tagGAddGameWorldDrop rec;
    rec.Value1 = static_cast<DWORD>(value1);
    rec.Value2 = static_cast<WORD>(value2);
    rec.Value3 = static_cast<BYTE>(value3);
    const std::string bytes = rec.GetBuffer();
    SendServerPacket(bytes.data(), SizeOf(bytes));
}

void GameWorldManager::SendGameServerMsg(const std::string& text)
{
    tagGMapServerMsg rec;
    rec.Msg = text;
    const std::string bytes = rec.GetBuffer();
    SendServerPacket(bytes.data(), SizeOf(bytes));
}

void GameWorldManager::SendGameServerGeneralPack(int32_t length, const char* data)
{
    // The length comes from a script: a negative one would become a length of
    // gigabytes, and data missing for it would be read from nowhere.
    if (length < 0 || length > INT32_MAX - tagGGeneralPack::FixedLength || (length > 0 && !data))
    {
        GetLog()->Error("GameWorldManager::SendGameServerGeneralPack refused, length = %d", length);
        return;
    }
    tagGGeneralPack rec;
    rec.Data.assign(data ? data : "", static_cast<size_t>(length));
    const std::string bytes = rec.GetBuffer();
    SendServerPacket(bytes.data(), SizeOf(bytes));
}

void GameWorldManager::RouteServer_ChangeMapAnswer(int32_t value1, int32_t value2, const std::string& text)
{
    tagMGPlayerChangeMapAskAnswer rec;
    rec.Value1 = static_cast<DWORD>(value1);
    rec.Value2 = static_cast<BYTE>(value2);
    rec.Msg = text;
    const std::string bytes = rec.GetBuffer();
    SendToGameServer(bytes.data(), SizeOf(bytes));
}

void GameWorldManager::SendHeartBeat()
{
    GetGameServerProcess()->GetNetProxy()->SendData(0, 0, 0, ServerPacketIndex, KindHeartBeat, nullptr, 0);
}

void GameWorldManager::SendServerStartNotice()
{
    const char notice = static_cast<char>(StartNoticeByte);
    GetGameServerProcess()->GetNetProxy()->SendData(StartNoticeHeadByte8, StartNoticeHeadByte7, 0, 0, KindToGameServer,
                                                    &notice, 1);
}

void GameWorldManager::AddActiveEvent(int32_t eventID)
{
    if (m_ActiveEvents.Find(static_cast<DWORD>(eventID)))
        return;
    tagActiveEvent* event = new tagActiveEvent();
    event->EventID = eventID;
    m_ActiveEvents.AddEx(static_cast<DWORD>(eventID), event);
}

bool GameWorldManager::IsEventActive(int32_t eventID)
{
    return m_ActiveEvents.Find(static_cast<DWORD>(eventID)) != nullptr;
}

bool GameWorldManager::DelActiveEvent(int32_t eventID)
{
    return m_ActiveEvents.DeleteKey(static_cast<DWORD>(eventID));
}

int32_t GameWorldManager::GetActiveEventByIndex(int32_t index) const
{
    const tagActiveEvent* event = m_ActiveEvents.GetAt(index);
    return event ? event->EventID : 0;
}

namespace
{
tagDBGameWorldDropKey DropKey(int32_t firstKey, int32_t secondKey)
{
    tagDBGameWorldDropKey key;
    key.FirstKey = static_cast<DWORD>(firstKey);
    key.SecondKey = static_cast<BYTE>(secondKey);
    return key;
}
} // namespace

bool GameWorldManager::IsForbiddenDrop(int32_t firstKey, int32_t secondKey)
{
    return m_ForbiddenDrops.Find(DropKey(firstKey, secondKey)) != nullptr;
}

bool GameWorldManager::AddForbiddenDrop(int32_t firstKey, int32_t secondKey)
{
    const tagDBGameWorldDropKey key = DropKey(firstKey, secondKey);
    if (m_ForbiddenDrops.Find(key))
        return true;
    return m_ForbiddenDrops.Add(key, new tagDBGameWorldDropKey(key));
}

bool GameWorldManager::DelForbiddenDrop(int32_t firstKey, int32_t secondKey)
{
    return m_ForbiddenDrops.DeleteKey(DropKey(firstKey, secondKey));
}

tagGameWorldKingInfo* GameWorldManager::GetOrAddKingInfo(int32_t country)
{
    if (tagGameWorldKingInfo* info = FindKingInfo(country))
        return info;
    tagGameWorldKingInfo* info = new tagGameWorldKingInfo();
    info->Country = country;
    m_KingInfos.AddEx(static_cast<DWORD>(country), info);
    return info;
}

void GameWorldManager::SetKingID(int32_t country, int32_t value)
{
    GetOrAddKingInfo(country)->KingID = value;
}

void GameWorldManager::SetKingName(int32_t country, const std::string& value)
{
    GetOrAddKingInfo(country)->KingName = value;
}

void GameWorldManager::SetRevenue(int32_t country, int32_t value)
{
    GetOrAddKingInfo(country)->Revenue = value;
}

void GameWorldManager::SetGateState(int32_t country, int32_t value)
{
    GetOrAddKingInfo(country)->GateState = value;
}

int32_t GameWorldManager::GetKingID(int32_t country)
{
    const tagGameWorldKingInfo* info = FindKingInfo(country);
    return info ? info->KingID : 0;
}

std::string GameWorldManager::GetKingName(int32_t country)
{
    const tagGameWorldKingInfo* info = FindKingInfo(country);
    return info ? info->KingName : std::string();
}

int32_t GameWorldManager::GetRevenue(int32_t country)
{
    const tagGameWorldKingInfo* info = FindKingInfo(country);
    return info ? info->Revenue : 0;
}

int32_t GameWorldManager::GetGateState(int32_t country)
{
    const tagGameWorldKingInfo* info = FindKingInfo(country);
    return info ? info->GateState : 0;
}

void GameWorldManager::SetCountryInfo(int32_t country, const std::string& name, int32_t value)
{
    SetGameWorldDictValue(GetOrAddKingInfo(country)->CountryInfo, name, value);
}

int32_t GameWorldManager::GetCountryInfo(int32_t country, const std::string& name)
{
    tagGameWorldKingInfo* info = FindKingInfo(country);
    return info ? GetGameWorldDictValue(info->CountryInfo, name) : 0;
}

void GameWorldManager::SetPlayerByCountryCount(int32_t country, int32_t count)
{
    tagPlayerByCountryCount* entry = FindPlayerByCountryCount(country);
    if (!entry)
    {
        entry = new tagPlayerByCountryCount();
        m_PlayerByCountryCounts.AddEx(static_cast<DWORD>(country), entry);
    }
    entry->Country = country;
    entry->Count = count;
}

std::string GameWorldManager::GetCurrentCMD() const
{
    std::lock_guard<std::mutex> lock(m_CurrentCMDLock);
    return m_CurrentCMD;
}

void GameWorldManager::SetCurrentCMD(const std::string& cmd)
{
    std::lock_guard<std::mutex> lock(m_CurrentCMDLock);
    m_CurrentCMD = cmd;
}

double GameWorldManager::GetHighResolutionTick() const
{
    return static_cast<double>(SysClock::GetCounter()) / SysClock::kCounterFrequency;
}

void GameWorldManager::ApplyNPCIdleProcessTick(int32_t value)
{
    for (int32_t i = 0; i < GetGameWorldCount(); ++i)
        GetGameWorldByIndex(i)->GetNPCManager()->SetProcessInterval(value);
}

void GameWorldManager::BindLogicThread()
{
    m_LogicThread.store(std::this_thread::get_id());
}

void GameWorldManager::ApplySetting()
{
    const std::thread::id logic = m_LogicThread.load();
    if (logic != std::thread::id() && logic != std::this_thread::get_id())
    {
        m_ApplySettingRequested.store(true);
        return;
    }
    MapServerSetting setting;
    setting.Read(m_ConfigEx, GetGameWorldCount());
    using Key = MapServerSetting::Key;
    if (setting.Has(Key::KeepPlayerCount))
        m_PlayerManager.SetLoginReserve(setting.Get(Key::KeepPlayerCount));
    if (setting.Has(Key::KeepMapCopyCount))
        SetKeepMapCopyCount(setting.Get(Key::KeepMapCopyCount));
    if (setting.Has(Key::ScriptContinueRunOnError))
        GetClientScriptLoader()->SetContinueOnError(setting.Get(Key::ScriptContinueRunOnError) != 0);
    if (setting.Has(Key::NPCIdleProcessTick))
        ApplyNPCIdleProcessTick(setting.Get(Key::NPCIdleProcessTick));
    if (setting.Has(Key::IdlePlayerTick))
        m_PlayerManager.SetIdlePlayerTick(setting.Get(Key::IdlePlayerTick));
    if (m_GameLogic)
        m_GameLogic->ApplySetting(setting);
}

void GameWorldManager::ApplyPendingSetting()
{
    if (m_ApplySettingRequested.exchange(false))
        ApplySetting();
}

int32_t GameWorldManager::GetGameWorldCount() const
{
    return m_GameWorlds->Count();
}

GameWorld* GameWorldManager::GetGameWorldByIndex(int32_t index) const
{
    if (index < 0 || index >= m_GameWorlds->Count())
        return nullptr;
    return m_GameWorlds->GetAt(index);
}

int32_t GameWorldManager::GetEmptyGameWorldCount()
{
    ReturnEmptiedCopies();
    return m_GameWorlds->EmptyCount();
}

void GameWorldManager::ReturnEmptiedCopies()
{
    for (auto it = m_WaitingCopies.begin(); it != m_WaitingCopies.end();)
    {
        GameWorld* world = *it;
        if (world->IsEmpty() && world->GetOpenState() == 0)
        {
            m_GameWorlds->Free(world);
            m_CopyFree[world->GetGameWorldIndex()] = true;
            it = m_WaitingCopies.erase(it);
        }
        else
            ++it;
    }
}

GameWorld* GameWorldManager::GetEmptyMap()
{
    ReturnEmptiedCopies();
    if (m_GameWorlds->EmptyCount() <= 0)
        return nullptr;
    GetLog()->Info("Create FB, CurEmpty = %d", m_GameWorlds->EmptyCount());
    while (m_GameWorlds->EmptyCount() > 0)
    {
        GameWorld* world = m_GameWorlds->GetEmpty();
        if (!world)
        {
            GetLog()->SystemError("GameWorldManager::GetEmptyMap gameWorld == NULL");
            return nullptr;
        }
        m_CopyFree[world->GetGameWorldIndex()] = false;
        if (world->IsEmpty())
            return world;
        // A copy with players in it is never handed out as a new dungeon; it
        // is kept aside and goes back to the pool once its players have left.
        GetLog()->SystemError("GameWorldManager::GetEmptyMap gameWorld->IsEmpty() == false");
        m_WaitingCopies.push_back(world);
    }
    return nullptr;
}

void GameWorldManager::OnCloseFB(int32_t index)
{
    GameWorld* world = GetGameWorldByIndex(index);
    if (!world)
    {
        GetLog()->Fatal("OnCloseFB!gameWorld is null, index = %d", index);
        return;
    }
    GetLog()->Info("GameWorld fbIndex = %d index = %d close", index, world->GetGameWorldIndex());
    world->Clear();
    const int32_t own = world->GetGameWorldIndex();
    // A copy that is already free must not enter the free queue twice, or it
    // would be handed out to two dungeons.
    if (m_CopyFree[own])
    {
        GetLog()->Warning("GameWorldManager::OnCloseFB index = %d is already free", index);
        return;
    }
    m_WaitingCopies.erase(std::remove(m_WaitingCopies.begin(), m_WaitingCopies.end(), world), m_WaitingCopies.end());
    if (!world->IsEmpty())
    {
        GetLog()->Fatal("GameWorld is not null, when FB is closed!");
        m_WaitingCopies.push_back(world);
        return;
    }
    m_GameWorlds->Free(world);
    m_CopyFree[own] = true;
}

bool GameWorldManager::IsMapCopyFull(int32_t extra)
{
    // In 64 bits: any count a script gives is answered exactly, never wrapped.
    return int64_t{GetEmptyGameWorldCount()} - m_KeepMapCopyCount - extra < 0;
}

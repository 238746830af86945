#pragma once
// One hosted map: its identity, its settings and pack configuration, the
// players of all its copies, the pool of its world copies (the public lines and
// the dungeon copies), the server state reported to the map manager and the
// GameServer, the counters from which every world object takes its ID, the
// records it sends to the other servers and the map-wide tables and values
// that the scripts keep.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AllFbNPCManager.h"
#include "BMChangeMapAsk.h"
#include "DBMapServerInfoManager.h"
#include "DBMissionPubManager.h"
#include "IGameLogic.h"
#include "ItemFactory.h"
#include "MemConfig.h"
#include "PlayerManager.h"
#include "tagActiveEvent.h"
#include "tagDBGameWorldDropKey.h"
#include "tagGameWorldDict.h"
#include "tagGameWorldKingInfo.h"
#include "tagPlayerByCountryCount.h"
#include "foundation/AAutoQueue.h"
#include "foundation/AIndexList.h"
#include "foundation/AIndexListPro.h"
#include "foundation/AList.h"
#include "foundation/CConfigEx.h"
#include "foundation/CPySysGameData.h"
#include "foundation/CNetTraffic.h"
#include "foundation/BaseType.h"

class GameWorld;
class MapServerData;
class NPCDrop;
class IGameData;
class Player;

class GameWorldManager
{
public:
    GameWorldManager();
    ~GameWorldManager();
    GameWorldManager(const GameWorldManager&) = delete;
    GameWorldManager& operator=(const GameWorldManager&) = delete;

    // World-object identity: every GameObj constructor raises LastGameObjID by
    // one and takes the new value as its unique ID (IDs start at 1 and are
    // never reused), adds one to LiveGameObjCount and lifts MaxGameObjCount to
    // it; every GameObj destructor takes one from LiveGameObjCount.
    int32_t LiveGameObjCount = 0;
    int32_t MaxGameObjCount = 0;
    uint32_t LastGameObjID = 0;

    // The logic object of every manager built from now on comes from this
    // factory; without one a manager has no logic object.
    static void SetGameLogicFactory(GameLogicFactory factory);

    // Pack configuration: "MapServerConfig.ini" beside the program, section
    // RolePackConfig. The second form reads the file at `path`.
    bool InitPackConfig();
    bool InitPackConfig(const std::string& path);

    // Map list and map load through the shared-data library.
    void LoadMapList(const std::string& path, int32_t number);
    // Looks the map up by name in the map list and loads its cells from
    // folder + name + ".col". A name that the map list lacks ends the process.
    void LoadMap(const std::string& mapName, const std::string& folder);
    // The same for the start-up, which refuses to start a map without its
    // IDs later: a name that the map list lacks shows the error report
    // ("No MapID ! mapName = %s, filePath = %s"), logs it and leaves both IDs
    // at 0; false then.
    bool InitMapByName(const std::string& mapName, const std::string& folder);
    void SetMapID(int32_t realMapID);
    int32_t GetRealMapID() const { return m_RealMapID; }
    int32_t GetMapID() const { return m_MapID; }
    void SetMapName(const std::string& name) { m_MapName = name; }
    const std::string& GetMapName() const { return m_MapName; }

    // The block shared with the map manager, named after the map name and the
    // real map ID; made at the end of the map's initialisation and kept until
    // the manager goes. A second call replaces the block.
    void CreateMapServerData();
    // The view of the block, or null before it is made. Its GetData is null
    // when the block could not be mapped.
    MapServerData* GetMapServerData() const { return m_MapServerData.get(); }

    // Builds `count` copies (once the GameServer connection is up).
    void CreateGameWorlds(int32_t count);
    // Once the game data and the script data are loaded: rebuilds the player
    // indexes, then either reloads every script (registered at the GameServer
    // and the map manager left the block's quest-reload option at 0) or, the
    // first time in the process only, queues "ReloadQuests".
    void OnMapStart();
    // Tests only: the next map start counts as the first of the process.
    static void ForgetQuestReloadQueued();
    // Shutdown: every copy, every player, the truck list and the player counts
    // by country go.
    void Reset();

    void SetTick(DWORD tick) { m_Tick = tick; }
    DWORD GetTick() const { return m_Tick; }
    // A true flag moves the state from mssConnecting or mssIniting to mssRunning,
    // once the crash data of the last run are taken.
    void SetInitOK(bool ok);
    bool GetInitOK() const { return m_InitOK; }
    // The map waits for the GameServer to take the crash data of the last run
    // (DataSaveControler::RestoreStreamData): until then it takes no player,
    // announces itself prepared to no one and reports no state above
    // mssIniting, so that nothing a player does here reaches the GameServer
    // ahead of his crash data. Ending the wait of an initialised map moves its
    // state on to mssRunning.
    void SetCrashDataPending(bool pending);
    bool GetCrashDataPending() const { return m_CrashDataPending.load(); }
    // The state may be written from the game-process library's thread (the
    // disconnect callback) while the logic thread reads and writes it.
    void SetServerState(int32_t state) { m_ServerState.store(state); }
    int32_t GetServerState() const { return m_ServerState.load(); }
    void SetHavePlayerLogin(bool v) { m_HavePlayerLogin = v; }
    bool GetHavePlayerLogin() const { return m_HavePlayerLogin; }
    void SetStopRequested(bool v) { m_StopRequested.store(v); }
    bool GetStopRequested() const { return m_StopRequested.load(); }
    void SetRegisteredAtGameServer(bool v) { m_RegisteredAtGameServer = v; }
    bool GetRegisteredAtGameServer() const { return m_RegisteredAtGameServer; }
    // Set on the map server of the machine that asked the GameServer for the
    // shared game data when it registered; it also reports the default maps.
    void SetNeedDataLoad(bool v) { m_NeedDataLoad = v; }
    bool GetNeedDataLoad() const { return m_NeedDataLoad; }
    // The scripts report the map ready (the script method of the same name):
    // the registration controller of the map's logic tells the GameServer.
    void BalanceServer_MapServerInitOK();
    // Set when every online player must go to the real-time backup at the next check.
    void SetNeedSavePlayerBackupFile(bool v) { m_NeedSavePlayerBackupFile.store(v); }
    bool GetNeedSavePlayerBackupFile() const { return m_NeedSavePlayerBackupFile.load(); }

    // Called by the game-process library when the GameServer connection is lost.
    int32_t OnGameServerDisconnect();

    IGameData* GetGameDataPtr() const;
    // The scripts' game-data library, loaded with the manager
    // ("Script/_IpyGameData.so" under the application directory).
    CPySysGameData* GetPySysGameData() { return m_PySysGameData.get(); }
    PlayerManager* GetPlayerManager() { return &m_PlayerManager; }
    // Every item object of the map.
    ItemFactory* GetItemFactory() { return &m_ItemFactory; }
    IGameLogic* GetGameLogic() const { return m_GameLogic.get(); }
    CConfigEx* GetConfigEx() { return &m_ConfigEx; }
    // The escort trucks of every copy.
    AllFbNPCManager* GetAllFbNPCManager() { return &m_AllFbNPCManager; }
    // The map's NPC drop tables, by NPC type ID; the scripts keep them (the
    // server itself makes none).
    NPCDrop* FindNPCDrop(int32_t npcTypeID) { return m_NPCDrops.Find(static_cast<DWORD>(npcTypeID)); }
    int32_t GetNPCDropCount() const { return m_NPCDrops.GetCount(); }
    NPCDrop* GetNPCDropAt(int32_t index) const { return m_NPCDrops.GetAt(index); }
    // After a reload of the item table: every drop table, in the order of
    // the NPC types, looks its items up again.
    void ReRefreshNPCDropItemData();
    MemConfig* GetMemConfig() { return &m_MemConfig; }
    DBMissionPubManager* GetDBMissionPubManager() { return &m_DBMissionPubManager; }
    DBMapServerInfoManager* GetDBMapServerInfoManager() { return &m_DBMapServerInfoManager; }
    // The map's traffic monitor: the bytes sent while a script counts them.
    CNetTraffic* GetNetTraffic() { return &m_NetTraffic; }

    // Server packets to the GameServer on behalf of no player (kind 2 and 6).
    void SendToGameServer(const void* data, int32_t length);
    void SendServerPacket(const void* data, int32_t length);

    // Records for the other servers, each built and sent at once; time fields
    // hold the present date-time value. Texts too long for their length field
    // are cut to what it can say.
    // The server log record, sent as it is.
    void DataServer_Rec(int32_t logType, int32_t value1, int32_t value2, const std::string& text);
    // A large trade's ten values, in a typed string of type 33, sent as it is.
    void DataServer_HugeTradeRec(int32_t value1, int32_t value2, int32_t value3, int32_t value4, int32_t value5,
                                 int32_t value6, int32_t value7, int32_t value8, int32_t value9, int32_t value10);
    // A chat line between a speaker and a target (null: none); nothing is sent
    // without a speaker.
    void DataServer_TalkTrace(const std::string& channel, Player* speaker, Player* target, const std::string& text);
    void DataServer_FunctionGrade(const std::string& text);
    // One state record per copy, in copy order.
    void GameServer_MapServerState();
    void SendToSubjectMapInit(int32_t value);
    // The three values cut to 32, 16 and 8 bits.
    void GameServer_AddGameWorldDrop(int32_t value1, int32_t value2, int32_t value3);
    void SendGameServerMsg(const std::string& text);
    // The `length` bytes at `data`; a negative length, or data missing for
    // it, is refused with a log line.
    void SendGameServerGeneralPack(int32_t length, const char* data);
    // The second value cut to 8 bits, the text to 255 bytes.
    void RouteServer_ChangeMapAnswer(int32_t value1, int32_t value2, const std::string& text);
    void SendHeartBeat();
    // Sent by the start-up once the GameServer connection is up.
    void SendServerStartNotice();

    // Active events: a set of event IDs in unsigned order.
    void AddActiveEvent(int32_t eventID);
    bool IsEventActive(int32_t eventID);
    bool DelActiveEvent(int32_t eventID);
    int32_t GetActiveEventCount() const { return m_ActiveEvents.GetCount(); }
    // 0 outside 0..count-1.
    int32_t GetActiveEventByIndex(int32_t index) const;

    // Forbidden drops: a set of (32-bit, 8-bit) pairs; the second value is
    // cut to its low byte on every call.
    bool IsForbiddenDrop(int32_t firstKey, int32_t secondKey);
    // True when the pair is listed afterwards.
    bool AddForbiddenDrop(int32_t firstKey, int32_t secondKey);
    bool DelForbiddenDrop(int32_t firstKey, int32_t secondKey);
    int32_t GetForbiddenDropCount() const { return m_ForbiddenDrops.GetCount(); }
    void ClearForbiddenDrop() { m_ForbiddenDrops.Clear(); }

    // King and country information; a setter makes the country's entry when
    // it is missing, a getter of a country without one answers 0 (or "").
    void SetKingID(int32_t country, int32_t value);
    void SetKingName(int32_t country, const std::string& value);
    void SetRevenue(int32_t country, int32_t value);
    void SetGateState(int32_t country, int32_t value);
    int32_t GetKingID(int32_t country);
    std::string GetKingName(int32_t country);
    int32_t GetRevenue(int32_t country);
    int32_t GetGateState(int32_t country);
    void SetCountryInfo(int32_t country, const std::string& name, int32_t value);
    int32_t GetCountryInfo(int32_t country, const std::string& name);

    // Player counts by country, in unsigned order of the country.
    void SetPlayerByCountryCount(int32_t country, int32_t count);
    int32_t GetPlayerByCountryCountCount() const { return m_PlayerByCountryCounts.GetCount(); }
    tagPlayerByCountryCount* GetPlayerByCountryCountAt(int32_t index) const
    {
        return m_PlayerByCountryCounts.GetAt(index);
    }
    tagPlayerByCountryCount* FindPlayerByCountryCount(int32_t country)
    {
        return m_PlayerByCountryCounts.Find(static_cast<DWORD>(country));
    }

    // Named integers of the map; a missing key reads as 0.
    void SetGameWorldDict(const std::string& key, int32_t value) { SetGameWorldDictValue(m_GameWorldDict, key, value); }
    int32_t GetGameWorldDictByKey(const std::string& key) { return GetGameWorldDictValue(m_GameWorldDict, key); }

    // Change-map requests waiting for the scripts, in arrival order.
    void AddBMChangeMapAsk(const tagBMChangeMapAsk& ask) { m_ChangeMapAsks.Add(new BMChangeMapAsk(ask)); }
    BMChangeMapAsk* GetBMChangeMapAskAt(int32_t index) const { return m_ChangeMapAsks.GetAt(index); }
    int32_t GetBMChangeMapAskCount() const { return m_ChangeMapAsks.GetCount(); }
    void ClearBMChangeMapAsk() { m_ChangeMapAsks.Clear(); }

    // Values kept for the scripts.
    int32_t GetExpRate() const { return m_ExpRate; }
    void SetExpRate(int32_t value) { m_ExpRate = value; }
    int32_t GetSyncMapServerStateTick() const { return m_SyncMapServerStateTick; }
    void SetSyncMapServerStateTick(int32_t value) { m_SyncMapServerStateTick = value; }
    const std::string& GetGameServerEventTime() const { return m_GameServerEventTime; }
    void SetGameServerEventTime(const std::string& value) { m_GameServerEventTime = value; }
    int32_t GetServerVersion() const { return m_ServerVersion; }
    void SetServerVersion(int32_t value) { m_ServerVersion = value; }
    bool GetNeedSavePlayer() const { return m_NeedSavePlayer; }
    void SetNeedSavePlayer(bool value) { m_NeedSavePlayer = value; }
    // The last console line that was not a built-in command. The console
    // thread writes it while the logic thread reads it: both take a copy
    // under the lock.
    std::string GetCurrentCMD() const;
    void SetCurrentCMD(const std::string& cmd);

    // Seconds of the high-resolution counter.
    double GetHighResolutionTick() const;
    // The scripts' measurements of the bytes sent, by traffic kind.
    void BeginPyNetTrafficMonitor(int32_t type) { m_NetTraffic.BeginMonitor(type); }
    int32_t EndPyNetTrafficMonitor(int32_t type) { return m_NetTraffic.EndMonitor(type); }

    void ApplyNPCIdleProcessTick(int32_t value);

    // Applies the settings table's current row to the running map: the
    // player manager, the copies, the client script loader and the logic
    // object each take their keys (MapServerSetting). The logic pass reads
    // these values, so they change on the thread that runs it: called there,
    // or before such a thread is bound, the row is applied at once; called on
    // any other thread (the console), the request waits for the start of the
    // next pass (ApplyPendingSetting).
    void ApplySetting();
    // The thread that runs this map's logic pass binds itself once, and calls
    // ApplyPendingSetting at the start of every pass.
    void BindLogicThread();
    void ApplyPendingSetting();
    // Held by the map's logic pass for the whole pass, and by the console
    // around each command that acts on the map, so that no command changes
    // what a pass is reading. Recursive: a command may run work that takes
    // it again on the same thread.
    std::recursive_mutex& GetLogicPassLock() { return m_LogicPassLock; }

    // The pool of copies.
    int32_t GetGameWorldCount() const;
    GameWorld* GetGameWorldByIndex(int32_t index) const;
    int32_t GetEmptyGameWorldCount();
    GameWorld* GetEmptyMap();
    void OnCloseFB(int32_t index);
    void SetKeepMapCopyCount(int32_t value) { m_KeepMapCopyCount = value < 1 ? 1 : value; }
    int32_t GetKeepMapCopyCount() const { return m_KeepMapCopyCount; }
    bool IsMapCopyFull(int32_t extra);

    // The current copy (-1: none).
    void SetCurGameWorldIndex(int32_t index) { m_CurGameWorldIndex = index; }
    int32_t GetCurGameWorldIndex() const { return m_CurGameWorldIndex; }
    GameWorld* GetCurGameWorld() const { return GetGameWorldByIndex(m_CurGameWorldIndex); }

private:
    static int DisconnectTrampoline();
    // An initialised map whose crash data are taken starts running.
    void StartRunning();
    static std::string NoMapIDText(const std::string& mapName, const std::string& folder);
    // Copies that were closed while players were still in them go back to the
    // pool once they are empty (and no script has opened them again).
    void ReturnEmptiedCopies();
    void ClearPool();

    // Entry of the country, made with its initial values when missing.
    tagGameWorldKingInfo* GetOrAddKingInfo(int32_t country);
    tagGameWorldKingInfo* FindKingInfo(int32_t country) { return m_KingInfos.Find(static_cast<DWORD>(country)); }

    // Made before the players and gone after them: a player that is cleared
    // gives its items back to the factory. The copies, whose map items hold
    // items too, go in the destructor's body.
    ItemFactory m_ItemFactory;
    PlayerManager m_PlayerManager;
    DBMissionPubManager m_DBMissionPubManager;
    DBMapServerInfoManager m_DBMapServerInfoManager;
    std::unique_ptr<IGameLogic> m_GameLogic;
    AIndexList<tagGameWorldKingInfo> m_KingInfos{true};
    int32_t m_SyncMapServerStateTick = 0;
    int32_t m_ServerVersion = 0;
    int32_t m_RealMapID = 0;
    int32_t m_MapID = 0;
    bool m_HavePlayerLogin = false;
    std::string m_MapName;
    std::atomic<int32_t> m_ServerState{0};
    std::atomic<bool> m_CrashDataPending{false};
    std::atomic<bool> m_StopRequested{false};
    bool m_RegisteredAtGameServer = false;
    bool m_NeedDataLoad = false;
    std::unique_ptr<CPySysGameData> m_PySysGameData;
    AList<BMChangeMapAsk> m_ChangeMapAsks{true, 10};
    std::unique_ptr<AAutoQueue<GameWorld>> m_GameWorlds;
    // Per copy index: true while the copy sits in the pool's free queue.
    std::vector<bool> m_CopyFree;
    std::vector<GameWorld*> m_WaitingCopies;
    AIndexListPro<tagDBGameWorldDropKey, tagDBGameWorldDropKey> m_ForbiddenDrops{true};
    DWORD m_Tick = 0;
    bool m_InitOK = false;
    std::unique_ptr<MapServerData> m_MapServerData;
    int32_t m_CurGameWorldIndex = -1;
    std::string m_GameServerEventTime;
    int32_t m_KeepMapCopyCount = 0;
    CConfigEx m_ConfigEx;
    MemConfig m_MemConfig;
    mutable std::mutex m_CurrentCMDLock;
    std::string m_CurrentCMD;
    int32_t m_ExpRate = 10000;
    AIndexList<tagActiveEvent> m_ActiveEvents{true};
    bool m_NeedSavePlayer = false;
    std::atomic<bool> m_NeedSavePlayerBackupFile{false};
    GameWorldDictStore m_GameWorldDict{true};
    AIndexList<tagPlayerByCountryCount> m_PlayerByCountryCounts{true};
    CNetTraffic m_NetTraffic;
    AllFbNPCManager m_AllFbNPCManager;
    std::atomic<std::thread::id> m_LogicThread{};
    std::atomic<bool> m_ApplySettingRequested{false};
    std::recursive_mutex m_LogicPassLock;
    AIndexList<NPCDrop> m_NPCDrops{true};
};

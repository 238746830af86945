#pragma once
// The scripts' entry into the world: the map copy a script works in and the
// hosted map as a whole, and the services that reach the other servers and
// the outside libraries. Scripts make it themselves, unbound (every call acts
// on the copy that is current when it runs) or bound to one copy of the
// current map by its index.
//
// Methods of the copy find it first (GetCurrentGameWorld, which names itself
// as the trace point and fails with "curGameWorld" when there is none) and
// then name themselves; methods of the map name themselves and go to the
// current map manager, whose absence throws "curGameWorldManager NULL!".
// Texts are the scripts' bytes; a null text (None) counts as empty.
#include "IPY_AllFbNPCManager.h"
#include "IPY_GameNPCManager.h"
#include "IPY_PlayerManager.h"
#include "IPY_Script.h"
#include "ScriptBytes.h"
#include "foundation/BaseType.h"
#include "foundation/PlayerDefine.h"

class GameWorld;
class IPY_BMChangeMapAsk;
class IPY_DBMapServerInfoManager;
class IPY_DBMissionPubManager;
class IPY_GameFB;
class IPY_GameFlyObjManager;
class IPY_GameMap;
class IPY_MapItemManager;
class IPY_GameObj;
class IPY_MapCopyPlayerManager;
class IPY_Player;
class IPY_TeamManager;

class IPY_GameWorld
{
public:
    // Acts on the current copy.
    IPY_GameWorld();
    // Bound to the copy of that index of the current map; an index outside
    // the pool binds nothing, so the view acts on the current copy.
    IPY_GameWorld(int index);
    ~IPY_GameWorld();

    // The embedded facades; they live as long as this view.
    IPY_PlayerManager* GetPlayerManager();
    IPY_GameNPCManager* GetNPCManager();
    IPY_Script* GetScript();
    IPY_AllFbNPCManager* GetAllFbNPCManager();

    // Parts of the copy.
    IPY_MapCopyPlayerManager* GetMapCopyPlayerManager();
    IPY_MapItemManager* GetMapItemManager();
    IPY_GameMap* GetMap();
    // The dungeon state, made on the first request.
    IPY_GameFB* GetGameFB();
    IPY_GameFlyObjManager* GetGameFlyObjManager();
    // The copy's teams.
    IPY_TeamManager* GetTeamManager();
    // Type 1: the player of that ID in the copy, type 2: the NPC, each as its
    // map-object view; None when absent, or for any other type without
    // looking for a copy.
    IPY_GameObj* GetObj(int id, int type);

    // Values of the copy.
    int GetCopyMapID();
    int GetCurGameWorldIndex();
    int GetOpenState();
    void SetOpenState(int state);
    int GetCloseFBTick();
    void SetCloseFBTick(int tick);
    int GetOpenFBTick();
    void SetOpenFBTick(int tick);
    int GetProcessNPCDropTick();
    void SetProcessNPCDropTick(int tick);
    int GetFBFirstOpen();
    void SetFBFirstOpen(int value);
    int GetPropertyID();
    void SetPropertyID(int id);
    // Open state and property ID 0, the dungeon state cleared.
    void Clear();
    // The copy's tick table: n entries of 0; -1 or nothing for a type outside it.
    void SetTickTypeCount(int count);
    int GetTickByType(int type);
    void SetTickByType(int type, int value);
    void ClearAllTick();
    // A player that no client controls, made in the copy at (x, y) from a
    // player's save body in Base64; None when no player is free or the body
    // holds no player.
    IPY_Player* CreateMirrorPlayer(char* data, WORD x, WORD y);

    // Copies by their index in the map's pool, whatever copy is bound.
    int GetOpenStateByFbIndex(int index);
    void SetOpenStateByFbIndex(int index, int state);
    int GetFBFirstOpenByFbIndex(int index);
    void SetFBFirstOpenByFbIndex(int index, int value);
    // None when the pool has no copy of that index.
    IPY_MapCopyPlayerManager* GetMapCopyPlayerManagerByFbIndex(int index);
    IPY_GameFB* GetGameFBByFbIndex(int index);
    IPY_GameFlyObjManager* GetGameFlyObjManagerByFbIndex(int index);

    // The hosted map: state and time.
    int GetTick();
    double GetHighResolutionTick();
    int GetGameWorldCount();
    // -1 (no copy) up to the number of copies less one; anything else is
    // logged and changes nothing.
    void SetCurGameWorldIndex(int index);
    // Closes the copy at the map's current index, even on a bound view.
    void OnCloseFB();
    // True moves a connecting or initialising server to running.
    void SetInitOK(bool value);
    bool GetInitOK();
    char* GetCurrentCMD();
    int GetSyncMapServerStateTick();
    void SetSyncMapServerStateTick(int tick);
    int GetExpRate();
    void SetExpRate(int rate);
    int GetMapID();
    int GetRealMapID();
    // The line of the current copy in the map list.
    int GetLineID();
    // The line the map's logic was given; names no trace point.
    int GetLineNO();
    bool GetNeedSavePlayer();
    void SetNeedSavePlayer(bool value);
    bool GetNeedSavePlayerBackupFile();
    void SetNeedSavePlayerBackupFile(bool value);
    char* GetGameServerEventTime();
    void SetGameServerEventTime(char* text);
    int GetServerVersion();
    void SetServerVersion(int version);
    bool IsMapCopyFull(int count);

    // The hosted map: lists kept for the scripts.
    void AddActiveEvent(int id);
    bool IsEventActive(int id);
    void DelActiveEvent(int id);
    int GetActiveEventCount();
    int GetActiveEventByIndex(int index);
    int GetGameWorldDictByKey(char* key);
    void SetGameWorldDict(char* key, int value);
    bool IsForbiddenDrop(int first, int second);
    void AddForbiddenDrop(int first, int second);
    void DelForbiddenDrop(int first, int second);
    int GetForbiddenDropCount();
    void ClearForbiddenDrop();
    void SetPlayerByCountryCount(int country, int count);
    int GetPlayerByCountryCountCount();
    // The count at that position; 0 outside the list.
    int GetPlayerByCountryCountAt(int index);
    int FindPlayerByCountryCount(int country);
    void SetKingName(int country, char* name);
    char* GetKingName(int country);
    void SetKingID(int country, int id);
    int GetKingID(int country);
    void SetRevenue(int country, int value);
    int GetRevenue(int country);
    void SetGateState(int country, int state);
    int GetGateState(int country);
    void SetCountryInfo(int country, char* key, int value);
    int GetCountryInfo(int country, char* key);
    int GetBMChangeMapAskCount();
    IPY_BMChangeMapAsk* GetBMChangeMapAskAt(int index);
    void ClearBMChangeMapAsk();
    IPY_DBMissionPubManager* GetDBMissionPubManager();
    IPY_DBMapServerInfoManager* GetDBMapServerInfoManager();

    // The text without the bytes of code 32 or below at either end.
    char* GetCharTrim(char* text);
    // 1 with the debug marker beside the program; names no trace point.
    int GetDebugLevel();
    bool IsTrueDebug();

    // Requests to the GameServer and, through it, to the other servers.
    void BalanceServer_MapServerInitOK();
    void SendToSubjectMapInit(int value);
    void GameServer_MapServerState();
    // Sends nothing (and logs why) while the event shell takes the records.
    void DataServer_Rec(int type, int value1, int value2, char* text);
    void GameServer_AddGameWorldDrop(int value1, int value2, int value3);
    void RouteServer_ChangeMapAnswer(int value1, int value2, char* text);
    void DataServer_HugeTradeRec(int value1, int value2, int value3, int value4, int value5, int value6, int value7,
                                 int value8, int value9, int value10);
    void SendGameServerMsg(char* text);
    // Nothing without a speaker.
    void DataServer_TalkTrace(char* channel, IPY_Player* speaker, IPY_Player* listener, char* text);
    void DataServer_FunctionGrade(char* text);
    void SendHeartBeat();
    // The first `length` bytes of data to the GameServer; a length past the
    // data is refused with a log line. Names no trace point.
    void SendGameServerGeneralPack(DWORD length, ScriptBytes data);

    // The timer library's script timers, by name; without the library the
    // actions do nothing and the queries give their defaults.
    void RegPkTimer(char* name, int interval, char* script, char* func, int livecycle, int count = -1,
                    bool start = false);
    void StartPkTimer(char* name, int delay);
    void StopPkTimer(char* name);
    void DeletePkTimer(char* name);
    int GetTimerLeftTime(char* name);
    int GetTimerLivecycle(char* name);
    void SetTmpTimeCorrect(char* name, int correct);
    int GetTmpTimeCorrect(char* name);

    // The event shell, the collector, the traffic monitor and the packet
    // queues; these name no trace point. The events carry the first `length`
    // bytes of data; a length past the data is refused with a log line.
    bool EventShell_SendEvent(DWORD eventID, ScriptBytes data, DWORD length);
    bool EventShell_SendEventEx(char* eventText, BYTE kind, ScriptBytes data, DWORD length);
    void EventReport_EventReport(char* sessionID, char* productID, char* zoneName, char* operatorID, int eventID,
                                 char* text);
    void EventReport_SetEventReportParam(char* name, char* value);
    void BeginPyNetTrafficMonitor(ENetTrafficType type);
    unsigned int EndPyNetTrafficMonitor(ENetTrafficType type);
    int GetSendPacketQueueCnt();
    int GetRecvPacketQueueCnt();

private:
    // The bound copy, or else the current one; asserts "curGameWorld".
    GameWorld* GetCurrentGameWorld();
    // The copy of that index of the map's pool; asserts "curGameWorld".
    GameWorld* GetGameWorldByFbIndex(int index);

    GameWorld* m_Instance = nullptr;
    IPY_PlayerManager m_PlayerManager;
    IPY_GameNPCManager m_NPCManager;
    IPY_Script m_Script;
    IPY_AllFbNPCManager m_AllFbNPCManager;
};

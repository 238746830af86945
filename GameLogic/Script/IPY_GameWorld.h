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
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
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
class IPY_Mail;
class IPY_Player;
class IPY_TeamManager;

// The view's methods (IPY_ViewRows.h), one table per frame.
//
// The copy's: `world` is the bound copy, or else the current one.
#define IPY_GAMEWORLD_ROWS(ROW, AS, OWN)                                                                               \
    /* Parts of the copy. */                                                                                           \
    ROW(IPY_MapCopyPlayerManager*, GetMapCopyPlayerManager, (),                                                        \
        return static_cast<IPY_MapCopyPlayerManager*>(world.GetMapCopyPlayerManager()->GetIPYObject()))                \
    ROW(IPY_MapItemManager*, GetMapItemManager, (),                                                                    \
        return static_cast<IPY_MapItemManager*>(world.GetMapItemManager()->GetIPYObject()))                            \
    ROW(IPY_GameMap*, GetMap, (), return static_cast<IPY_GameMap*>(world.GetMap()->GetIPYObject()))                    \
    /* The dungeon state, made on the first request. */                                                                \
    ROW(IPY_GameFB*, GetGameFB, (), return static_cast<IPY_GameFB*>(world.GetGameFB()->GetIPYObject()))                \
    ROW(IPY_GameFlyObjManager*, GetGameFlyObjManager, (),                                                              \
        return static_cast<IPY_GameFlyObjManager*>(world.GetGameFlyObjManager()->GetIPYObject()))                      \
    /* The copy's teams. */                                                                                            \
    ROW(IPY_TeamManager*, GetTeamManager, (),                                                                          \
        return static_cast<IPY_TeamManager*>(world.GetTeamManager()->GetIPYObject()))                                  \
    /* The copy's mail sender, made on the first request. */                                                           \
    ROW(IPY_Mail*, GetMail, (), return ipy::ViewOf<IPY_Mail>(world.GetMail()))                                         \
    /* Type 1: the player of that ID in the copy, type 2: the NPC, each as its */                                      \
    /* map-object view; None when absent, or for any other type without */                                             \
    /* looking for a copy. */                                                                                          \
    OWN(IPY_GameObj*, GetObj, (int id, int type))                                                                      \
    /* Values of the copy. */                                                                                          \
    ROW(int, GetCopyMapID, (), return world.GetCopyMapID())                                                            \
    ROW(int, GetCurGameWorldIndex, (), return world.GetGameWorldIndex())                                               \
    ROW(int, GetOpenState, (), return world.GetOpenState())                                                            \
    ROW(void, SetOpenState, (int state), world.SetOpenState(static_cast<BYTE>(state)))                                 \
    ROW(int, GetCloseFBTick, (), return world.GetCloseFBTick())                                                        \
    ROW(void, SetCloseFBTick, (int tick), world.SetCloseFBTick(tick))                                                  \
    ROW(int, GetOpenFBTick, (), return world.GetOpenFBTick())                                                          \
    ROW(void, SetOpenFBTick, (int tick), world.SetOpenFBTick(tick))                                                    \
    ROW(int, GetProcessNPCDropTick, (), return world.GetProcessNPCDropTick())                                          \
    ROW(void, SetProcessNPCDropTick, (int tick), world.SetProcessNPCDropTick(tick))                                    \
    ROW(int, GetFBFirstOpen, (), return world.GetFBFirstOpen())                                                        \
    ROW(void, SetFBFirstOpen, (int value), world.SetFBFirstOpen(value))                                                \
    ROW(int, GetPropertyID, (), return world.GetPropertyID())                                                          \
    ROW(void, SetPropertyID, (int id), world.SetPropertyID(id))                                                        \
    /* Open state and property ID 0, the dungeon state cleared. */                                                     \
    ROW(void, Clear, (), world.Clear())                                                                                \
    /* The copy's tick table: n entries of 0; -1 or nothing for a type outside it. */                                  \
    ROW(void, SetTickTypeCount, (int count), world.SetTickTypeCount(count))                                            \
    ROW(int, GetTickByType, (int type), return world.GetTickByType(type))                                              \
    ROW(void, SetTickByType, (int type, int value), world.SetTickByType(type, value))                                  \
    ROW(void, ClearAllTick, (), world.ClearAllTick())                                                                  \
    /* A player that no client controls, made in the copy at (x, y) from a */                                          \
    /* player's save body in Base64; None when no player is free or the body */                                        \
    /* holds no player. */                                                                                             \
    ROW(IPY_Player*, CreateMirrorPlayer, (char* data, WORD x, WORD y),                                                 \
        Player* player = world.CreateMirrorPlayer(Text(data), x, y); return player ? static_cast<IPY_Player*>(player->GetIPYObject()) : nullptr)

// Methods of the script's own: they name themselves and bind nothing.
#define IPY_GAMEWORLD_FACADE_ROWS(ROW, AS, OWN)                                                                        \
    /* The embedded facades; they live as long as this view. */                                                        \
    ROW(IPY_PlayerManager*, GetPlayerManager, (), return &m_PlayerManager)                                             \
    ROW(IPY_GameNPCManager*, GetNPCManager, (), return &m_NPCManager)                                                  \
    ROW(IPY_Script*, GetScript, (), return &m_Script)                                                                  \
    ROW(IPY_AllFbNPCManager*, GetAllFbNPCManager, (), return &m_AllFbNPCManager)                                       \
    /* Copies by their index in the map's pool, whatever copy is bound; */                                             \
    /* "curGameWorld" fails the call when the pool has no copy of that index. */                                       \
    ROW(int, GetOpenStateByFbIndex, (int index), return GetGameWorldByFbIndex(index)->GetOpenState())                  \
    ROW(void, SetOpenStateByFbIndex, (int index, int state),                                                           \
        GetGameWorldByFbIndex(index)->SetOpenState(static_cast<BYTE>(state)))                                          \
    ROW(int, GetFBFirstOpenByFbIndex, (int index), return GetGameWorldByFbIndex(index)->GetFBFirstOpen())              \
    ROW(void, SetFBFirstOpenByFbIndex, (int index, int value), GetGameWorldByFbIndex(index)->SetFBFirstOpen(value))    \
    /* The line of the current copy in the map list; the copy's index names */                                         \
    /* the call last. */                                                                                               \
    OWN(int, GetLineID, ())                                                                                            \
    /* The text without the bytes of code 32 or below at either end. */                                                \
    OWN(char*, GetCharTrim, (char* text))                                                                              \
    ROW(bool, IsTrueDebug, (), return true)                                                                            \
    /* Sends nothing (and logs why) while the event shell takes the records. */                                        \
    OWN(void, DataServer_Rec, (int type, int value1, int value2, char* text))                                          \
    /* The timer library's script timers, by name; without the library the */                                          \
    /* actions do nothing and the queries give their defaults. RegPkTimer's */                                         \
    /* default arguments cannot be repeated where a row defines its body. */                                           \
    OWN(void, RegPkTimer, (char* name, int interval, char* script, char* func, int livecycle, int count = -1, bool start = false)) \
    ROW(void, StartPkTimer, (char* name, int delay), StartTimer(Text(name).c_str(), delay))                            \
    ROW(void, StopPkTimer, (char* name), StopTimer(Text(name).c_str()))                                                \
    ROW(void, DeletePkTimer, (char* name), DeleteTimer(Text(name).c_str()))                                            \
    ROW(int, GetTimerLeftTime, (char* name), return ::GetTimerLeftTime(Text(name).c_str()))                            \
    ROW(int, GetTimerLivecycle, (char* name), return ::GetTimerLivecycle(Text(name).c_str()))                          \
    ROW(void, SetTmpTimeCorrect, (char* name, int correct), ::SetTmpTimeCorrect(Text(name).c_str(), correct))          \
    ROW(int, GetTmpTimeCorrect, (char* name), return ::GetTmpTimeCorrect(Text(name).c_str()))

// The hosted map's: they name themselves, then take the current map manager
// `map`.
#define IPY_GAMEWORLD_MAP_ROWS(ROW, AS, OWN)                                                                           \
    /* None when the pool has no copy of that index. */                                                                \
    ROW(IPY_MapCopyPlayerManager*, GetMapCopyPlayerManagerByFbIndex, (int index),                                      \
        GameWorld* copy = map.GetGameWorldByIndex(index);                                                              \
        return ipy::ViewOf<IPY_MapCopyPlayerManager>(copy ? copy->GetMapCopyPlayerManager() : nullptr))               \
    ROW(IPY_GameFB*, GetGameFBByFbIndex, (int index), GameWorld* copy = map.GetGameWorldByIndex(index);               \
        return ipy::ViewOf<IPY_GameFB>(copy ? copy->GetGameFB() : nullptr))                                            \
    ROW(IPY_GameFlyObjManager*, GetGameFlyObjManagerByFbIndex, (int index),                                            \
        GameWorld* copy = map.GetGameWorldByIndex(index);                                                              \
        return ipy::ViewOf<IPY_GameFlyObjManager>(copy ? copy->GetGameFlyObjManager() : nullptr))                     \
    /* State and time. */                                                                                              \
    ROW(int, GetTick, (), return static_cast<int>(map.GetTick()))                                                      \
    ROW(double, GetHighResolutionTick, (), return map.GetHighResolutionTick())                                         \
    ROW(int, GetGameWorldCount, (), return map.GetGameWorldCount())                                                    \
    /* -1 (no copy) up to the number of copies less one; anything else is */                                           \
    /* logged and changes nothing. */                                                                                  \
    OWN(void, SetCurGameWorldIndex, (int index))                                                                       \
    /* Closes the copy at the map's current index, even on a bound view. */                                            \
    ROW(void, OnCloseFB, (), map.OnCloseFB(map.GetCurGameWorldIndex()))                                                \
    /* True moves a connecting or initialising server to running. */                                                   \
    ROW(void, SetInitOK, (bool value), map.SetInitOK(value))                                                           \
    ROW(bool, GetInitOK, (), return map.GetInitOK())                                                                   \
    ROW(char*, GetCurrentCMD, (), return ReturnText(map.GetCurrentCMD()))                                              \
    ROW(int, GetSyncMapServerStateTick, (), return map.GetSyncMapServerStateTick())                                    \
    ROW(void, SetSyncMapServerStateTick, (int tick), map.SetSyncMapServerStateTick(tick))                              \
    ROW(int, GetExpRate, (), return map.GetExpRate())                                                                  \
    ROW(void, SetExpRate, (int rate), map.SetExpRate(rate))                                                            \
    ROW(int, GetMapID, (), return map.GetMapID())                                                                      \
    ROW(int, GetRealMapID, (), return map.GetRealMapID())                                                              \
    ROW(bool, GetNeedSavePlayer, (), return map.GetNeedSavePlayer())                                                   \
    ROW(void, SetNeedSavePlayer, (bool value), map.SetNeedSavePlayer(value))                                           \
    ROW(bool, GetNeedSavePlayerBackupFile, (), return map.GetNeedSavePlayerBackupFile())                               \
    ROW(void, SetNeedSavePlayerBackupFile, (bool value), map.SetNeedSavePlayerBackupFile(value))                       \
    ROW(char*, GetGameServerEventTime, (), return ReturnText(map.GetGameServerEventTime()))                            \
    ROW(void, SetGameServerEventTime, (char* text), map.SetGameServerEventTime(Text(text)))                            \
    ROW(int, GetServerVersion, (), return map.GetServerVersion())                                                      \
    ROW(void, SetServerVersion, (int version), map.SetServerVersion(version))                                          \
    ROW(bool, IsMapCopyFull, (int count), return map.IsMapCopyFull(count))                                             \
    /* Lists kept for the scripts. */                                                                                  \
    ROW(void, AddActiveEvent, (int id), map.AddActiveEvent(id))                                                        \
    ROW(bool, IsEventActive, (int id), return map.IsEventActive(id))                                                   \
    ROW(void, DelActiveEvent, (int id), map.DelActiveEvent(id))                                                        \
    ROW(int, GetActiveEventCount, (), return map.GetActiveEventCount())                                                \
    ROW(int, GetActiveEventByIndex, (int index), return map.GetActiveEventByIndex(index))                              \
    ROW(int, GetGameWorldDictByKey, (char* key), return map.GetGameWorldDictByKey(Text(key)))                          \
    ROW(void, SetGameWorldDict, (char* key, int value), map.SetGameWorldDict(Text(key), value))                        \
    ROW(bool, IsForbiddenDrop, (int first, int second), return map.IsForbiddenDrop(first, second))                     \
    ROW(void, AddForbiddenDrop, (int first, int second), map.AddForbiddenDrop(first, second))                          \
    ROW(void, DelForbiddenDrop, (int first, int second), map.DelForbiddenDrop(first, second))                          \
    ROW(int, GetForbiddenDropCount, (), return map.GetForbiddenDropCount())                                            \
    ROW(void, ClearForbiddenDrop, (), map.ClearForbiddenDrop())                                                        \
    ROW(void, SetPlayerByCountryCount, (int country, int count), map.SetPlayerByCountryCount(country, count))          \
    ROW(int, GetPlayerByCountryCountCount, (), return map.GetPlayerByCountryCountCount())                              \
    /* The count at that position, or of that country; 0 for none. */                                                  \
    ROW(int, GetPlayerByCountryCountAt, (int index),                                                                   \
        const tagPlayerByCountryCount* entry = map.GetPlayerByCountryCountAt(index); return entry ? entry->Count : 0) \
    ROW(int, FindPlayerByCountryCount, (int country),                                                                  \
        const tagPlayerByCountryCount* entry = map.FindPlayerByCountryCount(country);                                  \
        return entry ? entry->Count : 0)                                                                               \
    ROW(void, SetKingName, (int country, char* name), map.SetKingName(country, Text(name)))                            \
    ROW(char*, GetKingName, (int country), return ReturnText(map.GetKingName(country)))                                \
    ROW(void, SetKingID, (int country, int id), map.SetKingID(country, id))                                            \
    ROW(int, GetKingID, (int country), return map.GetKingID(country))                                                  \
    ROW(void, SetRevenue, (int country, int value), map.SetRevenue(country, value))                                    \
    ROW(int, GetRevenue, (int country), return map.GetRevenue(country))                                                \
    ROW(void, SetGateState, (int country, int state), map.SetGateState(country, state))                                \
    ROW(int, GetGateState, (int country), return map.GetGateState(country))                                            \
    ROW(void, SetCountryInfo, (int country, char* key, int value), map.SetCountryInfo(country, Text(key), value))      \
    ROW(int, GetCountryInfo, (int country, char* key), return map.GetCountryInfo(country, Text(key)))                  \
    ROW(int, GetBMChangeMapAskCount, (), return map.GetBMChangeMapAskCount())                                          \
    ROW(IPY_BMChangeMapAsk*, GetBMChangeMapAskAt, (int index),                                                         \
        return ipy::ViewOf<IPY_BMChangeMapAsk>(map.GetBMChangeMapAskAt(index)))                                        \
    ROW(void, ClearBMChangeMapAsk, (), map.ClearBMChangeMapAsk())                                                      \
    ROW(IPY_DBMissionPubManager*, GetDBMissionPubManager, (),                                                          \
        return ipy::ViewOf<IPY_DBMissionPubManager>(map.GetDBMissionPubManager()))                                     \
    ROW(IPY_DBMapServerInfoManager*, GetDBMapServerInfoManager, (),                                                    \
        return ipy::ViewOf<IPY_DBMapServerInfoManager>(map.GetDBMapServerInfoManager()))                               \
    /* Requests to the GameServer and, through it, to the other servers. */                                            \
    ROW(void, BalanceServer_MapServerInitOK, (), map.BalanceServer_MapServerInitOK())                                  \
    ROW(void, SendToSubjectMapInit, (int value), map.SendToSubjectMapInit(value))                                      \
    ROW(void, GameServer_MapServerState, (), map.GameServer_MapServerState())                                          \
    ROW(void, GameServer_AddGameWorldDrop, (int value1, int value2, int value3),                                       \
        map.GameServer_AddGameWorldDrop(value1, value2, value3))                                                       \
    ROW(void, RouteServer_ChangeMapAnswer, (int value1, int value2, char* text),                                       \
        map.RouteServer_ChangeMapAnswer(value1, value2, Text(text)))                                                   \
    ROW(void, DataServer_HugeTradeRec, (int value1, int value2, int value3, int value4, int value5, int value6, int value7, int value8, int value9, int value10), \
        map.DataServer_HugeTradeRec(value1, value2, value3, value4, value5, value6, value7, value8, value9, value10))  \
    ROW(void, SendGameServerMsg, (char* text), map.SendGameServerMsg(Text(text)))                                      \
    /* Nothing without a speaker. */                                                                                   \
    ROW(void, DataServer_TalkTrace, (char* channel, IPY_Player* speaker, IPY_Player* listener, char* text),            \
        map.DataServer_TalkTrace(Text(channel), speaker ? speaker->GetInstance() : nullptr,                            \
                                 listener ? listener->GetInstance() : nullptr, Text(text)))                            \
    ROW(void, DataServer_FunctionGrade, (char* text), map.DataServer_FunctionGrade(Text(text)))                        \
    ROW(void, SendHeartBeat, (), map.SendHeartBeat())

// Methods that name no call: the event shell, the collector, the traffic
// monitor and the packet queues, and a few values of the map and the program.
#define IPY_GAMEWORLD_UNNAMED_ROWS(ROW, AS, OWN)                                                                       \
    /* The line the map's logic was given. */                                                                          \
    ROW(int, GetLineNO, (), IGameLogic* logic = curGameWorldManager()->GetGameLogic();                                 \
        return logic ? logic->GetLineID() : 0)                                                                         \
    /* 1 with the debug marker beside the program. */                                                                  \
    ROW(int, GetDebugLevel, (), return IsDebugMarkerPresent() ? 1 : 0)                                                 \
    /* The first `length` bytes of data to the GameServer, or the events' */                                           \
    /* data; a length past the data is refused with a log line. */                                                     \
    OWN(void, SendGameServerGeneralPack, (DWORD length, ScriptBytes data))                                             \
    OWN(bool, EventShell_SendEvent, (DWORD eventID, ScriptBytes data, DWORD length))                                   \
    OWN(bool, EventShell_SendEventEx, (char* eventText, BYTE kind, ScriptBytes data, DWORD length))                    \
    ROW(void, EventReport_EventReport, (char* sessionID, char* productID, char* zoneName, char* operatorID, int eventID, char* text), \
        ReportEvent(Text(sessionID).c_str(), Text(productID).c_str(), Text(zoneName).c_str(),                          \
                    Text(operatorID).c_str(), eventID, Text(text).c_str()))                                            \
    ROW(void, EventReport_SetEventReportParam, (char* name, char* value),                                              \
        SetReportParam(Text(name).c_str(), Text(value).c_str()))                                                       \
    ROW(void, BeginPyNetTrafficMonitor, (ENetTrafficType type), curGameWorldManager()->BeginPyNetTrafficMonitor(type)) \
    ROW(unsigned int, EndPyNetTrafficMonitor, (ENetTrafficType type),                                                  \
        return static_cast<unsigned int>(curGameWorldManager()->EndPyNetTrafficMonitor(type)))                         \
    ROW(int, GetSendPacketQueueCnt, (), return GetGameServerProcess()->GetSendPacketQueueCnt())                        \
    ROW(int, GetRecvPacketQueueCnt, (), return GetGameServerProcess()->GetRecvPacketQueueCnt())

class IPY_GameWorld
{
public:
    // Acts on the current copy.
    IPY_GameWorld();
    // Bound to the copy of that index of the current map; an index outside
    // the pool binds nothing, so the view acts on the current copy.
    IPY_GameWorld(int index);
    ~IPY_GameWorld();

    IPY_DECLARE(IPY_GAMEWORLD_ROWS)
    IPY_DECLARE(IPY_GAMEWORLD_FACADE_ROWS)
    IPY_DECLARE(IPY_GAMEWORLD_MAP_ROWS)
    IPY_DECLARE(IPY_GAMEWORLD_UNNAMED_ROWS)

private:
    // The bound copy, or else the current one; asserts "curGameWorld".
    GameWorld* GetCurrentGameWorld();
    // The copy of that index of the map's pool; asserts "curGameWorld".
    GameWorld* GetGameWorldByFbIndex(int index);
    // The frame of the copy's rows: finds the copy (GetCurrentGameWorld),
    // then names the call.
    GameWorld& Copy(const char* trace);

    GameWorld* m_Instance = nullptr;
    IPY_PlayerManager m_PlayerManager;
    IPY_GameNPCManager m_NPCManager;
    IPY_Script m_Script;
    IPY_AllFbNPCManager m_AllFbNPCManager;
};

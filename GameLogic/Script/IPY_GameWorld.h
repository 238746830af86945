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
%include "IPY_ViewRows.h"
#else
#include "IPY_ViewRows.h"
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
class IPY_Player;
class IPY_TeamManager;

// The view's methods (IPY_ViewRows.h); `world` is the bound object.
#define IPY_GAMEWORLD_ROWS(ROW, AS, OWN)                                                                               \
    /* The embedded facades; they live as long as this view. */                                                        \
    OWN(IPY_PlayerManager*, GetPlayerManager, ())                                                                      \
    OWN(IPY_GameNPCManager*, GetNPCManager, ())                                                                        \
    OWN(IPY_Script*, GetScript, ())                                                                                    \
    OWN(IPY_AllFbNPCManager*, GetAllFbNPCManager, ())                                                                  \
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
        Player* player = world.CreateMirrorPlayer(Text(data), x, y); return player ? static_cast<IPY_Player*>(player->GetIPYObject()) : nullptr) \
    /* Copies by their index in the map's pool, whatever copy is bound. */                                             \
    OWN(int, GetOpenStateByFbIndex, (int index))                                                                       \
    OWN(void, SetOpenStateByFbIndex, (int index, int state))                                                           \
    OWN(int, GetFBFirstOpenByFbIndex, (int index))                                                                     \
    OWN(void, SetFBFirstOpenByFbIndex, (int index, int value))                                                         \
    /* None when the pool has no copy of that index. */                                                                \
    OWN(IPY_MapCopyPlayerManager*, GetMapCopyPlayerManagerByFbIndex, (int index))                                      \
    OWN(IPY_GameFB*, GetGameFBByFbIndex, (int index))                                                                  \
    OWN(IPY_GameFlyObjManager*, GetGameFlyObjManagerByFbIndex, (int index))                                            \
    /* The hosted map: state and time. */                                                                              \
    OWN(int, GetTick, ())                                                                                              \
    OWN(double, GetHighResolutionTick, ())                                                                             \
    OWN(int, GetGameWorldCount, ())                                                                                    \
    /* -1 (no copy) up to the number of copies less one; anything else is */                                           \
    /* logged and changes nothing. */                                                                                  \
    OWN(void, SetCurGameWorldIndex, (int index))                                                                       \
    /* Closes the copy at the map's current index, even on a bound view. */                                            \
    OWN(void, OnCloseFB, ())                                                                                           \
    /* True moves a connecting or initialising server to running. */                                                   \
    OWN(void, SetInitOK, (bool value))                                                                                 \
    OWN(bool, GetInitOK, ())                                                                                           \
    OWN(char*, GetCurrentCMD, ())                                                                                      \
    OWN(int, GetSyncMapServerStateTick, ())                                                                            \
    OWN(void, SetSyncMapServerStateTick, (int tick))                                                                   \
    OWN(int, GetExpRate, ())                                                                                           \
    OWN(void, SetExpRate, (int rate))                                                                                  \
    OWN(int, GetMapID, ())                                                                                             \
    OWN(int, GetRealMapID, ())                                                                                         \
    /* The line of the current copy in the map list. */                                                                \
    OWN(int, GetLineID, ())                                                                                            \
    /* The line the map's logic was given; names no trace point. */                                                    \
    OWN(int, GetLineNO, ())                                                                                            \
    OWN(bool, GetNeedSavePlayer, ())                                                                                   \
    OWN(void, SetNeedSavePlayer, (bool value))                                                                         \
    OWN(bool, GetNeedSavePlayerBackupFile, ())                                                                         \
    OWN(void, SetNeedSavePlayerBackupFile, (bool value))                                                               \
    OWN(char*, GetGameServerEventTime, ())                                                                             \
    OWN(void, SetGameServerEventTime, (char* text))                                                                    \
    OWN(int, GetServerVersion, ())                                                                                     \
    OWN(void, SetServerVersion, (int version))                                                                         \
    OWN(bool, IsMapCopyFull, (int count))                                                                              \
    /* The hosted map: lists kept for the scripts. */                                                                  \
    OWN(void, AddActiveEvent, (int id))                                                                                \
    OWN(bool, IsEventActive, (int id))                                                                                 \
    OWN(void, DelActiveEvent, (int id))                                                                                \
    OWN(int, GetActiveEventCount, ())                                                                                  \
    OWN(int, GetActiveEventByIndex, (int index))                                                                       \
    OWN(int, GetGameWorldDictByKey, (char* key))                                                                       \
    OWN(void, SetGameWorldDict, (char* key, int value))                                                                \
    OWN(bool, IsForbiddenDrop, (int first, int second))                                                                \
    OWN(void, AddForbiddenDrop, (int first, int second))                                                               \
    OWN(void, DelForbiddenDrop, (int first, int second))                                                               \
    OWN(int, GetForbiddenDropCount, ())                                                                                \
    OWN(void, ClearForbiddenDrop, ())                                                                                  \
    OWN(void, SetPlayerByCountryCount, (int country, int count))                                                       \
    OWN(int, GetPlayerByCountryCountCount, ())                                                                         \
    /* The count at that position; 0 outside the list. */                                                              \
    OWN(int, GetPlayerByCountryCountAt, (int index))                                                                   \
    OWN(int, FindPlayerByCountryCount, (int country))                                                                  \
    OWN(void, SetKingName, (int country, char* name))                                                                  \
    OWN(char*, GetKingName, (int country))                                                                             \
    OWN(void, SetKingID, (int country, int id))                                                                        \
    OWN(int, GetKingID, (int country))                                                                                 \
    OWN(void, SetRevenue, (int country, int value))                                                                    \
    OWN(int, GetRevenue, (int country))                                                                                \
    OWN(void, SetGateState, (int country, int state))                                                                  \
    OWN(int, GetGateState, (int country))                                                                              \
    OWN(void, SetCountryInfo, (int country, char* key, int value))                                                     \
    OWN(int, GetCountryInfo, (int country, char* key))                                                                 \
    OWN(int, GetBMChangeMapAskCount, ())                                                                               \
    OWN(IPY_BMChangeMapAsk*, GetBMChangeMapAskAt, (int index))                                                         \
    OWN(void, ClearBMChangeMapAsk, ())                                                                                 \
    OWN(IPY_DBMissionPubManager*, GetDBMissionPubManager, ())                                                          \
    OWN(IPY_DBMapServerInfoManager*, GetDBMapServerInfoManager, ())                                                    \
    /* The text without the bytes of code 32 or below at either end. */                                                \
    OWN(char*, GetCharTrim, (char* text))                                                                              \
    /* 1 with the debug marker beside the program; names no trace point. */                                            \
    OWN(int, GetDebugLevel, ())                                                                                        \
    OWN(bool, IsTrueDebug, ())                                                                                         \
    /* Requests to the GameServer and, through it, to the other servers. */                                            \
    OWN(void, BalanceServer_MapServerInitOK, ())                                                                       \
    OWN(void, SendToSubjectMapInit, (int value))                                                                       \
    OWN(void, GameServer_MapServerState, ())                                                                           \
    /* Sends nothing (and logs why) while the event shell takes the records. */                                        \
    OWN(void, DataServer_Rec, (int type, int value1, int value2, char* text))                                          \
    OWN(void, GameServer_AddGameWorldDrop, (int value1, int value2, int value3))                                       \
    OWN(void, RouteServer_ChangeMapAnswer, (int value1, int value2, char* text))                                       \
    OWN(void, DataServer_HugeTradeRec, (int value1, int value2, int value3, int value4, int value5, int value6, int value7, int value8, int value9, int value10)) \
    OWN(void, SendGameServerMsg, (char* text))                                                                         \
    /* Nothing without a speaker. */                                                                                   \
    OWN(void, DataServer_TalkTrace, (char* channel, IPY_Player* speaker, IPY_Player* listener, char* text))            \
    OWN(void, DataServer_FunctionGrade, (char* text))                                                                  \
    OWN(void, SendHeartBeat, ())                                                                                       \
    /* The first `length` bytes of data to the GameServer; a length past the */                                        \
    /* data is refused with a log line. Names no trace point. */                                                       \
    OWN(void, SendGameServerGeneralPack, (DWORD length, ScriptBytes data))                                             \
    /* The timer library's script timers, by name; without the library the */                                          \
    /* actions do nothing and the queries give their defaults. */                                                      \
    OWN(void, RegPkTimer, (char* name, int interval, char* script, char* func, int livecycle, int count = -1, bool start = false)) \
    OWN(void, StartPkTimer, (char* name, int delay))                                                                   \
    OWN(void, StopPkTimer, (char* name))                                                                               \
    OWN(void, DeletePkTimer, (char* name))                                                                             \
    OWN(int, GetTimerLeftTime, (char* name))                                                                           \
    OWN(int, GetTimerLivecycle, (char* name))                                                                          \
    OWN(void, SetTmpTimeCorrect, (char* name, int correct))                                                            \
    OWN(int, GetTmpTimeCorrect, (char* name))                                                                          \
    /* The event shell, the collector, the traffic monitor and the packet */                                           \
    /* queues; these name no trace point. The events carry the first `length` */                                       \
    /* bytes of data; a length past the data is refused with a log line. */                                            \
    OWN(bool, EventShell_SendEvent, (DWORD eventID, ScriptBytes data, DWORD length))                                   \
    OWN(bool, EventShell_SendEventEx, (char* eventText, BYTE kind, ScriptBytes data, DWORD length))                    \
    OWN(void, EventReport_EventReport, (char* sessionID, char* productID, char* zoneName, char* operatorID, int eventID, char* text)) \
    OWN(void, EventReport_SetEventReportParam, (char* name, char* value))                                              \
    OWN(void, BeginPyNetTrafficMonitor, (ENetTrafficType type))                                                        \
    OWN(unsigned int, EndPyNetTrafficMonitor, (ENetTrafficType type))                                                  \
    OWN(int, GetSendPacketQueueCnt, ())                                                                                \
    OWN(int, GetRecvPacketQueueCnt, ())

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

#include "IPY_GameWorld.h"
#include "IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/Objects/GameFlyObjManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "IPY_BMChangeMapAsk.h"
#include "IPY_DBMapServerInfoManager.h"
#include "IPY_DBMissionPubManager.h"
#include "IPY_GameFB.h"
#include "IPY_GameFlyObjManager.h"
#include "IPY_GameMap.h"
#include "IPY_MapItemManager.h"
#include "IPY_GameObj.h"
#include "IPY_MapCopyPlayerManager.h"
#include "IPY_Player.h"
#include "IPY_ScriptText.h"
#include "IPY_TeamManager.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/CEventShellProxy.h"
#include "foundation/CollectorProxy.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapFileLoader.h"
#include "foundation/LogFront.h"
#include "foundation/PkTimerProxy.h"
#include "foundation/RecordDump.h"

using ipy::ReturnText;
using ipy::Text;

namespace
{
// A method of the hosted map: it names itself, then takes the current map.
GameWorldManager* Map(const char* name)
{
    SetTracePoint(name);
    return curGameWorldManager();
}

// Whether the script's data holds the length it names; logs a refusal.
bool HoldsLength(const char* method, const ScriptBytes& data, DWORD length)
{
    if (length <= data.Size)
        return true;
    GetLog()->Error("%s refused: length %u, but %zu bytes of data", method, length, data.Size);
    return false;
}

bool IsTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

IPY_GameWorld::IPY_GameWorld() = default;

IPY_GameWorld::IPY_GameWorld(int index) : m_Instance(curGameWorldManager()->GetGameWorldByIndex(index)) {}

IPY_GameWorld::~IPY_GameWorld() = default;

GameWorld* IPY_GameWorld::GetCurrentGameWorld()
{
    GameWorld* curGameWorld = m_Instance ? m_Instance : curGameWorldManager()->GetCurGameWorld();
    SetTracePoint("IPY_GameWorld::GetCurrentGameWorld");
    IPY_ASSERT(curGameWorld);
    return curGameWorld;
}

GameWorld* IPY_GameWorld::GetGameWorldByFbIndex(int index)
{
    GameWorld* curGameWorld = curGameWorldManager()->GetGameWorldByIndex(index);
    IPY_ASSERT(curGameWorld);
    return curGameWorld;
}

GameWorld& IPY_GameWorld::Copy(const char* trace)
{
    GameWorld* world = GetCurrentGameWorld();
    SetTracePoint(trace);
    return *world;
}

// The copy's methods find the copy, then name themselves.
#define IPY_COPY(Method)                                    \
    GameWorld* world = GetCurrentGameWorld();               \
    SetTracePoint("IPY_GameWorld::" #Method)

IPY_PlayerManager* IPY_GameWorld::GetPlayerManager()
{
    SetTracePoint("IPY_GameWorld::GetPlayerManager");
    return &m_PlayerManager;
}

IPY_GameNPCManager* IPY_GameWorld::GetNPCManager()
{
    SetTracePoint("IPY_GameWorld::GetNPCManager");
    return &m_NPCManager;
}

IPY_Script* IPY_GameWorld::GetScript()
{
    SetTracePoint("IPY_GameWorld::GetScript");
    return &m_Script;
}

IPY_AllFbNPCManager* IPY_GameWorld::GetAllFbNPCManager()
{
    SetTracePoint("IPY_GameWorld::GetAllFbNPCManager");
    return &m_AllFbNPCManager;
}

IPY_GameObj* IPY_GameWorld::GetObj(int id, int type)
{
    SetTracePoint("IPY_GameWorld::GetObj");
    if (type != gotPlayer && type != gotNPC)
        return nullptr;
    GameWorld* world = GetCurrentGameWorld();
    // The NPC look-up names the method again; the player look-up leaves the
    // copy's look-up named.
    if (type == gotNPC)
        SetTracePoint("IPY_GameWorld::GetObj");
    GameObj* obj = world->FindGameObj(id, type);
    return obj ? static_cast<IPY_GameObj*>(obj->GetIPYObject()) : nullptr;
}

#undef IPY_COPY

int IPY_GameWorld::GetOpenStateByFbIndex(int index)
{
    SetTracePoint("IPY_GameWorld::GetOpenStateByFbIndex");
    return GetGameWorldByFbIndex(index)->GetOpenState();
}

void IPY_GameWorld::SetOpenStateByFbIndex(int index, int state)
{
    SetTracePoint("IPY_GameWorld::SetOpenStateByFbIndex");
    GetGameWorldByFbIndex(index)->SetOpenState(static_cast<BYTE>(state));
}

int IPY_GameWorld::GetFBFirstOpenByFbIndex(int index)
{
    SetTracePoint("IPY_GameWorld::GetFBFirstOpenByFbIndex");
    return GetGameWorldByFbIndex(index)->GetFBFirstOpen();
}

void IPY_GameWorld::SetFBFirstOpenByFbIndex(int index, int value)
{
    SetTracePoint("IPY_GameWorld::SetFBFirstOpenByFbIndex");
    GetGameWorldByFbIndex(index)->SetFBFirstOpen(value);
}

IPY_MapCopyPlayerManager* IPY_GameWorld::GetMapCopyPlayerManagerByFbIndex(int index)
{
    GameWorld* world = Map("IPY_GameWorld::GetMapCopyPlayerManagerByFbIndex")->GetGameWorldByIndex(index);
    return world ? static_cast<IPY_MapCopyPlayerManager*>(world->GetMapCopyPlayerManager()->GetIPYObject()) : nullptr;
}

IPY_GameFB* IPY_GameWorld::GetGameFBByFbIndex(int index)
{
    GameWorld* world = Map("IPY_GameWorld::GetGameFBByFbIndex")->GetGameWorldByIndex(index);
    return world ? static_cast<IPY_GameFB*>(world->GetGameFB()->GetIPYObject()) : nullptr;
}

IPY_GameFlyObjManager* IPY_GameWorld::GetGameFlyObjManagerByFbIndex(int index)
{
    GameWorld* world = Map("IPY_GameWorld::GetGameFlyObjManagerByFbIndex")->GetGameWorldByIndex(index);
    return world ? static_cast<IPY_GameFlyObjManager*>(world->GetGameFlyObjManager()->GetIPYObject()) : nullptr;
}

int IPY_GameWorld::GetTick()
{
    return static_cast<int>(Map("IPY_GameWorld::GetTick")->GetTick());
}

double IPY_GameWorld::GetHighResolutionTick()
{
    return Map("IPY_GameWorld::GetHighResolutionTick")->GetHighResolutionTick();
}

int IPY_GameWorld::GetGameWorldCount()
{
    return Map("IPY_GameWorld::GetGameWorldCount")->GetGameWorldCount();
}

void IPY_GameWorld::SetCurGameWorldIndex(int index)
{
    GameWorldManager* map = Map("IPY_GameWorld::SetCurGameWorldIndex");
    const int count = map->GetGameWorldCount();
    if (index < -1 || index >= count)
    {
        GetLog()->Warning("IPY_GameWorld::SetCurGameWorldIndex index(%d) <-1 || index > GameWorldCount(%d)", index,
                          count);
        return;
    }
    map->SetCurGameWorldIndex(index);
}

void IPY_GameWorld::OnCloseFB()
{
    GameWorldManager* map = Map("IPY_GameWorld::OnCloseFB");
    map->OnCloseFB(map->GetCurGameWorldIndex());
}

void IPY_GameWorld::SetInitOK(bool value)
{
    Map("IPY_GameWorld::SetInitOK")->SetInitOK(value);
}

bool IPY_GameWorld::GetInitOK()
{
    return Map("IPY_GameWorld::GetInitOK")->GetInitOK();
}

char* IPY_GameWorld::GetCurrentCMD()
{
    return ReturnText(Map("IPY_GameWorld::GetCurrentCMD")->GetCurrentCMD());
}

int IPY_GameWorld::GetSyncMapServerStateTick()
{
    return Map("IPY_GameWorld::GetSyncMapServerStateTick")->GetSyncMapServerStateTick();
}

void IPY_GameWorld::SetSyncMapServerStateTick(int tick)
{
    Map("IPY_GameWorld::SetSyncMapServerStateTick")->SetSyncMapServerStateTick(tick);
}

int IPY_GameWorld::GetExpRate()
{
    return Map("IPY_GameWorld::GetExpRate")->GetExpRate();
}

void IPY_GameWorld::SetExpRate(int rate)
{
    Map("IPY_GameWorld::SetExpRate")->SetExpRate(rate);
}

int IPY_GameWorld::GetMapID()
{
    return Map("IPY_GameWorld::GetMapID")->GetMapID();
}

int IPY_GameWorld::GetRealMapID()
{
    return Map("IPY_GameWorld::GetRealMapID")->GetRealMapID();
}

int IPY_GameWorld::GetLineID()
{
    SetTracePoint("IPY_GameWorld::GetLineID");
    const int index = GetCurGameWorldIndex();
    return GameData_GetMapFileLoader()->GetLineID(curGameWorldManager()->GetRealMapID(), index);
}

int IPY_GameWorld::GetLineNO()
{
    IGameLogic* logic = curGameWorldManager()->GetGameLogic();
    return logic ? logic->GetLineID() : 0;
}

bool IPY_GameWorld::GetNeedSavePlayer()
{
    return Map("IPY_GameWorld::GetNeedSavePlayer")->GetNeedSavePlayer();
}

void IPY_GameWorld::SetNeedSavePlayer(bool value)
{
    Map("IPY_GameWorld::SetNeedSavePlayer")->SetNeedSavePlayer(value);
}

bool IPY_GameWorld::GetNeedSavePlayerBackupFile()
{
    return Map("IPY_GameWorld::GetNeedSavePlayerBackupFile")->GetNeedSavePlayerBackupFile();
}

void IPY_GameWorld::SetNeedSavePlayerBackupFile(bool value)
{
    Map("IPY_GameWorld::SetNeedSavePlayerBackupFile")->SetNeedSavePlayerBackupFile(value);
}

char* IPY_GameWorld::GetGameServerEventTime()
{
    return ReturnText(Map("IPY_GameWorld::GetGameServerEventTime")->GetGameServerEventTime());
}

void IPY_GameWorld::SetGameServerEventTime(char* text)
{
    Map("IPY_GameWorld::SetGameServerEventTime")->SetGameServerEventTime(Text(text));
}

int IPY_GameWorld::GetServerVersion()
{
    return Map("IPY_GameWorld::GetServerVersion")->GetServerVersion();
}

void IPY_GameWorld::SetServerVersion(int version)
{
    Map("IPY_GameWorld::SetServerVersion")->SetServerVersion(version);
}

bool IPY_GameWorld::IsMapCopyFull(int count)
{
    return Map("IPY_GameWorld::IsMapCopyFull")->IsMapCopyFull(count);
}

void IPY_GameWorld::AddActiveEvent(int id)
{
    Map("IPY_GameWorld::AddActiveEvent")->AddActiveEvent(id);
}

bool IPY_GameWorld::IsEventActive(int id)
{
    return Map("IPY_GameWorld::IsEventActive")->IsEventActive(id);
}

void IPY_GameWorld::DelActiveEvent(int id)
{
    Map("IPY_GameWorld::DelActiveEvent")->DelActiveEvent(id);
}

int IPY_GameWorld::GetActiveEventCount()
{
    return Map("IPY_GameWorld::GetActiveEventCount")->GetActiveEventCount();
}

int IPY_GameWorld::GetActiveEventByIndex(int index)
{
    return Map("IPY_GameWorld::GetActiveEventByIndex")->GetActiveEventByIndex(index);
}

int IPY_GameWorld::GetGameWorldDictByKey(char* key)
{
    return Map("IPY_GameWorld::GetGameWorldDictByKey")->GetGameWorldDictByKey(Text(key));
}

void IPY_GameWorld::SetGameWorldDict(char* key, int value)
{
    Map("IPY_GameWorld::SetGameWorldDict")->SetGameWorldDict(Text(key), value);
}

bool IPY_GameWorld::IsForbiddenDrop(int first, int second)
{
    return Map("IPY_GameWorld::IsForbiddenDrop")->IsForbiddenDrop(first, second);
}

void IPY_GameWorld::AddForbiddenDrop(int first, int second)
{
    Map("IPY_GameWorld::AddForbiddenDrop")->AddForbiddenDrop(first, second);
}

void IPY_GameWorld::DelForbiddenDrop(int first, int second)
{
    Map("IPY_GameWorld::DelForbiddenDrop")->DelForbiddenDrop(first, second);
}

int IPY_GameWorld::GetForbiddenDropCount()
{
    return Map("IPY_GameWorld::GetForbiddenDropCount")->GetForbiddenDropCount();
}

void IPY_GameWorld::ClearForbiddenDrop()
{
    Map("IPY_GameWorld::ClearForbiddenDrop")->ClearForbiddenDrop();
}

void IPY_GameWorld::SetPlayerByCountryCount(int country, int count)
{
    Map("IPY_GameWorld::SetPlayerByCountryCount")->SetPlayerByCountryCount(country, count);
}

int IPY_GameWorld::GetPlayerByCountryCountCount()
{
    return Map("IPY_GameWorld::GetPlayerByCountryCountCount")->GetPlayerByCountryCountCount();
}

int IPY_GameWorld::GetPlayerByCountryCountAt(int index)
{
    const tagPlayerByCountryCount* entry =
        Map("IPY_GameWorld::GetPlayerByCountryCountAt")->GetPlayerByCountryCountAt(index);
    return entry ? entry->Count : 0;
}

int IPY_GameWorld::FindPlayerByCountryCount(int country)
{
    const tagPlayerByCountryCount* entry =
        Map("IPY_GameWorld::FindPlayerByCountryCount")->FindPlayerByCountryCount(country);
    return entry ? entry->Count : 0;
}

void IPY_GameWorld::SetKingName(int country, char* name)
{
    Map("IPY_GameWorld::SetKingName")->SetKingName(country, Text(name));
}

char* IPY_GameWorld::GetKingName(int country)
{
    return ReturnText(Map("IPY_GameWorld::GetKingName")->GetKingName(country));
}

void IPY_GameWorld::SetKingID(int country, int id)
{
    Map("IPY_GameWorld::SetKingID")->SetKingID(country, id);
}

int IPY_GameWorld::GetKingID(int country)
{
    return Map("IPY_GameWorld::GetKingID")->GetKingID(country);
}

void IPY_GameWorld::SetRevenue(int country, int value)
{
    Map("IPY_GameWorld::SetRevenue")->SetRevenue(country, value);
}

int IPY_GameWorld::GetRevenue(int country)
{
    return Map("IPY_GameWorld::GetRevenue")->GetRevenue(country);
}

void IPY_GameWorld::SetGateState(int country, int state)
{
    Map("IPY_GameWorld::SetGateState")->SetGateState(country, state);
}

int IPY_GameWorld::GetGateState(int country)
{
    return Map("IPY_GameWorld::GetGateState")->GetGateState(country);
}

void IPY_GameWorld::SetCountryInfo(int country, char* key, int value)
{
    Map("IPY_GameWorld::SetCountryInfo")->SetCountryInfo(country, Text(key), value);
}

int IPY_GameWorld::GetCountryInfo(int country, char* key)
{
    return Map("IPY_GameWorld::GetCountryInfo")->GetCountryInfo(country, Text(key));
}

int IPY_GameWorld::GetBMChangeMapAskCount()
{
    return Map("IPY_GameWorld::GetBMChangeMapAskCount")->GetBMChangeMapAskCount();
}

IPY_BMChangeMapAsk* IPY_GameWorld::GetBMChangeMapAskAt(int index)
{
    BMChangeMapAsk* ask = Map("IPY_GameWorld::GetBMChangeMapAskAt")->GetBMChangeMapAskAt(index);
    return ask ? static_cast<IPY_BMChangeMapAsk*>(ask->GetIPYObject()) : nullptr;
}

void IPY_GameWorld::ClearBMChangeMapAsk()
{
    Map("IPY_GameWorld::ClearBMChangeMapAsk")->ClearBMChangeMapAsk();
}

IPY_DBMissionPubManager* IPY_GameWorld::GetDBMissionPubManager()
{
    DBMissionPubManager* manager = Map("IPY_GameWorld::GetDBMissionPubManager")->GetDBMissionPubManager();
    return static_cast<IPY_DBMissionPubManager*>(manager->GetIPYObject());
}

IPY_DBMapServerInfoManager* IPY_GameWorld::GetDBMapServerInfoManager()
{
    DBMapServerInfoManager* manager = Map("IPY_GameWorld::GetDBMapServerInfoManager")->GetDBMapServerInfoManager();
    return static_cast<IPY_DBMapServerInfoManager*>(manager->GetIPYObject());
}

char* IPY_GameWorld::GetCharTrim(char* text)
{
    SetTracePoint("IPY_GameWorld::GetCharTrim");
    const std::string trimmed = Text(text);
    size_t end = trimmed.size();
    while (end > 0 && IsTrimmed(trimmed[end - 1]))
        --end;
    size_t begin = 0;
    while (begin < end && IsTrimmed(trimmed[begin]))
        ++begin;
    return ReturnText(trimmed.substr(begin, end - begin));
}

int IPY_GameWorld::GetDebugLevel()
{
    return IsDebugMarkerPresent() ? 1 : 0;
}

bool IPY_GameWorld::IsTrueDebug()
{
    SetTracePoint("IPY_GameWorld::IsTrueDebug");
    return true;
}

void IPY_GameWorld::BalanceServer_MapServerInitOK()
{
    Map("IPY_GameWorld::BalanceServer_MapServerInitOK")->BalanceServer_MapServerInitOK();
}

void IPY_GameWorld::SendToSubjectMapInit(int value)
{
    Map("IPY_GameWorld::SendToSubjectMapInit")->SendToSubjectMapInit(value);
}

void IPY_GameWorld::GameServer_MapServerState()
{
    Map("IPY_GameWorld::GameServer_MapServerState")->GameServer_MapServerState();
}

void IPY_GameWorld::DataServer_Rec(int type, int value1, int value2, char* text)
{
    SetTracePoint("IPY_GameWorld::DataServer_Rec");
    if (CEventShellProxy::GetInstance()->IsInit())
    {
        GetLog()->Warning("EventShellDLL is useable.Don't Call IPY_GameWorld::DataServer_Rec again");
        return;
    }
    curGameWorldManager()->DataServer_Rec(type, value1, value2, Text(text));
}

void IPY_GameWorld::GameServer_AddGameWorldDrop(int value1, int value2, int value3)
{
    Map("IPY_GameWorld::GameServer_AddGameWorldDrop")->GameServer_AddGameWorldDrop(value1, value2, value3);
}

void IPY_GameWorld::RouteServer_ChangeMapAnswer(int value1, int value2, char* text)
{
    Map("IPY_GameWorld::RouteServer_ChangeMapAnswer")->RouteServer_ChangeMapAnswer(value1, value2, Text(text));
}

void IPY_GameWorld::DataServer_HugeTradeRec(int value1, int value2, int value3, int value4, int value5, int value6,
                                            int value7, int value8, int value9, int value10)
{
    Map("IPY_GameWorld::DataServer_HugeTradeRec")
        ->DataServer_HugeTradeRec(value1, value2, value3, value4, value5, value6, value7, value8, value9, value10);
}

void IPY_GameWorld::SendGameServerMsg(char* text)
{
    Map("IPY_GameWorld::SendGameServerMsg")->SendGameServerMsg(Text(text));
}

void IPY_GameWorld::DataServer_TalkTrace(char* channel, IPY_Player* speaker, IPY_Player* listener, char* text)
{
    GameWorldManager* map = Map("IPY_GameWorld::DataServer_TalkTrace");
    map->DataServer_TalkTrace(Text(channel), speaker ? speaker->GetInstance() : nullptr,
                              listener ? listener->GetInstance() : nullptr, Text(text));
}

void IPY_GameWorld::DataServer_FunctionGrade(char* text)
{
    Map("IPY_GameWorld::DataServer_FunctionGrade")->DataServer_FunctionGrade(Text(text));
}

void IPY_GameWorld::SendHeartBeat()
{
    Map("IPY_GameWorld::SendHeartBeat")->SendHeartBeat();
}

void IPY_GameWorld::SendGameServerGeneralPack(DWORD length, ScriptBytes data)
{
    GameWorldManager* map = curGameWorldManager();
    if (HoldsLength("IPY_GameWorld::SendGameServerGeneralPack", data, length))
        map->SendGameServerGeneralPack(static_cast<int32_t>(length), data.Data);
}

void IPY_GameWorld::RegPkTimer(char* name, int interval, char* script, char* func, int livecycle, int count,
                               bool start)
{
    SetTracePoint("IPY_GameWorld::RegPkTimer");
    RegPyTimer(Text(name).c_str(), interval, Text(script).c_str(), Text(func).c_str(), livecycle, count, start);
}

void IPY_GameWorld::StartPkTimer(char* name, int delay)
{
    SetTracePoint("IPY_GameWorld::StartPkTimer");
    StartTimer(Text(name).c_str(), delay);
}

void IPY_GameWorld::StopPkTimer(char* name)
{
    SetTracePoint("IPY_GameWorld::StopPkTimer");
    StopTimer(Text(name).c_str());
}

void IPY_GameWorld::DeletePkTimer(char* name)
{
    SetTracePoint("IPY_GameWorld::DeletePkTimer");
    DeleteTimer(Text(name).c_str());
}

int IPY_GameWorld::GetTimerLeftTime(char* name)
{
    SetTracePoint("IPY_GameWorld::GetTimerLeftTime");
    return ::GetTimerLeftTime(Text(name).c_str());
}

int IPY_GameWorld::GetTimerLivecycle(char* name)
{
    SetTracePoint("IPY_GameWorld::GetTimerLivecycle");
    return ::GetTimerLivecycle(Text(name).c_str());
}

void IPY_GameWorld::SetTmpTimeCorrect(char* name, int correct)
{
    SetTracePoint("IPY_GameWorld::SetTmpTimeCorrect");
    ::SetTmpTimeCorrect(Text(name).c_str(), correct);
}

int IPY_GameWorld::GetTmpTimeCorrect(char* name)
{
    SetTracePoint("IPY_GameWorld::GetTmpTimeCorrect");
    return ::GetTmpTimeCorrect(Text(name).c_str());
}

bool IPY_GameWorld::EventShell_SendEvent(DWORD eventID, ScriptBytes data, DWORD length)
{
    if (!HoldsLength("IPY_GameWorld::EventShell_SendEvent", data, length))
        return false;
    CEventShellProxy* shell = CEventShellProxy::GetInstance();
    if (shell->IsInit())
        return shell->SendEvent(eventID, data.Data, length) != 0;
    GetLog()->Warning("PySendEvent But EventShellDLL NotInit ! EventID %d DataLen%d  Data%s", eventID, length,
                      RecordHexStr(nullptr, data.Data, static_cast<int>(length)).c_str());
    return false;
}

bool IPY_GameWorld::EventShell_SendEventEx(char* eventText, BYTE kind, ScriptBytes data, DWORD length)
{
    if (!HoldsLength("IPY_GameWorld::EventShell_SendEventEx", data, length))
        return false;
    CEventShellProxy* shell = CEventShellProxy::GetInstance();
    if (shell->IsInit())
        return shell->SendEventEx(Text(eventText).c_str(), kind, data.Data, length, 0, 0) != 0;
    GetLog()->Warning("PySendEventEx But EventShellDLL NotInit ! EventStr %s,DataLen=%d  Data:%s", Text(eventText).c_str(),
                      length, RecordHexStr(nullptr, data.Data, static_cast<int>(length)).c_str());
    return false;
}

void IPY_GameWorld::EventReport_EventReport(char* sessionID, char* productID, char* zoneName, char* operatorID,
                                            int eventID, char* text)
{
    ReportEvent(Text(sessionID).c_str(), Text(productID).c_str(), Text(zoneName).c_str(), Text(operatorID).c_str(),
                eventID, Text(text).c_str());
}

void IPY_GameWorld::EventReport_SetEventReportParam(char* name, char* value)
{
    SetReportParam(Text(name).c_str(), Text(value).c_str());
}

void IPY_GameWorld::BeginPyNetTrafficMonitor(ENetTrafficType type)
{
    curGameWorldManager()->BeginPyNetTrafficMonitor(type);
}

unsigned int IPY_GameWorld::EndPyNetTrafficMonitor(ENetTrafficType type)
{
    return static_cast<unsigned int>(curGameWorldManager()->EndPyNetTrafficMonitor(type));
}

int IPY_GameWorld::GetSendPacketQueueCnt()
{
    return GetGameServerProcess()->GetSendPacketQueueCnt();
}

int IPY_GameWorld::GetRecvPacketQueueCnt()
{
    return GetGameServerProcess()->GetRecvPacketQueueCnt();
}

#define IPY_VIEW IPY_GameWorld
#undef IPY_FRAME
#define IPY_FRAME Copy
#define IPY_BOUND world
IPY_DEFINE(IPY_GAMEWORLD_ROWS)

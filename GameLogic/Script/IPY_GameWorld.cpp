/*
 * Carries script calls to the current map manager, to one copy of the map, or to the event shell
 * and the timer library. An unbound view asks the manager for its copy on each call, so it follows
 * a change of the current index. The methods written out here check arguments, trim text or depend
 * on the order of look-ups; the others are rows of the header's tables, expanded at the end.
 */
#include "IPY_GameWorld.h"
#include "ShareDefine/IPY_ViewFrame.h"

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
#include "IPY_Mail.h"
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
// The frame of the hosted map's rows: the call is named, then the current
// map taken.
GameWorldManager& Map(const char* trace)
{
    SetTracePoint(trace);
    return *curGameWorldManager();
}

// Whether the script's data holds the length it names; logs a refusal.
bool HoldsLength(const char* method, const ScriptBytes& data, DWORD length)
{
    // A shorter length passes and limits the call to that prefix: with 8 bytes, 0 to 8 pass and 9
    // is refused.
    if (length <= data.Size)
        return true;
    GetLog()->Error("%s refused: length %u, but %zu bytes of data", method, length, data.Size);
    return false;
}

bool IsTrimmed(char c)
{
    // Where char is signed, bytes of 128 and above would compare as negative without the cast and
    // be trimmed off non-ASCII text.
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

IPY_GameWorld::IPY_GameWorld() = default;

// The pointer is looked up once and kept without ownership, so later changes of the current index
// do not move a bound view.
IPY_GameWorld::IPY_GameWorld(int index) : m_Instance(curGameWorldManager()->GetGameWorldByIndex(index)) {}

IPY_GameWorld::~IPY_GameWorld() = default;

GameWorld* IPY_GameWorld::GetCurrentGameWorld()
{
    GameWorld* curGameWorld = m_Instance ? m_Instance : curGameWorldManager()->GetCurGameWorld();
    // Set before the assertion so that a missing copy fails with this name in force; Copy puts the
    // row's name in its place only after the look-up has succeeded.
    SetTracePoint("IPY_GameWorld::GetCurrentGameWorld");
    IPY_ASSERT(curGameWorld);
    return curGameWorld;
}

// Ignores the bound copy and sets no trace point of its own, leaving that to the calling row.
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

// The methods that do more than forward.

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
    return ipy::ViewOf<IPY_GameObj>(world->FindGameObj(id, type));
}

int IPY_GameWorld::GetLineID()
{
    SetTracePoint("IPY_GameWorld::GetLineID");
    // This is the copy's row, not the manager's index: a bound view gets its own copy's index, and
    // with no copy the call fails here, before the loader is asked.
    const int index = GetCurGameWorldIndex();
    return GameData_GetMapFileLoader()->GetLineID(curGameWorldManager()->GetRealMapID(), index);
}

char* IPY_GameWorld::GetCharTrim(char* text)
{
    SetTracePoint("IPY_GameWorld::GetCharTrim");
    const std::string trimmed = Text(text);
    size_t end = trimmed.size();
    while (end > 0 && IsTrimmed(trimmed[end - 1]))
        --end;
    // For a space, a tab, "ab c" and a newline, end has dropped from 7 to 6 and begin rises to 2,
    // leaving 4 bytes with the inner space kept. For an all-blank text end is already 0, so the
    // result is empty.
    size_t begin = 0;
    while (begin < end && IsTrimmed(trimmed[begin]))
        ++begin;
    return ReturnText(trimmed.substr(begin, end - begin));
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

void IPY_GameWorld::RegPkTimer(char* name, int interval, char* script, char* func, int livecycle, int count,
                               bool start)
{
    SetTracePoint("IPY_GameWorld::RegPkTimer");
    RegPyTimer(Text(name).c_str(), interval, Text(script).c_str(), Text(func).c_str(), livecycle, count, start);
}

void IPY_GameWorld::SetCurGameWorldIndex(int index)
{
    GameWorldManager& map = Map("IPY_GameWorld::SetCurGameWorldIndex");
    const int count = map.GetGameWorldCount();
    if (index < -1 || index >= count)
    {
        GetLog()->Warning("IPY_GameWorld::SetCurGameWorldIndex index(%d) <-1 || index > GameWorldCount(%d)", index,
                          count);
        return;
    }
    // Redirects unbound views only; a bound one, even the one called, keeps its copy.
    map.SetCurGameWorldIndex(index);
}

void IPY_GameWorld::SendGameServerGeneralPack(DWORD length, ScriptBytes data)
{
    // Taken before the length check, so without a current map the call throws even when the length
    // would be refused.
    GameWorldManager* map = curGameWorldManager();
    if (HoldsLength("IPY_GameWorld::SendGameServerGeneralPack", data, length))
        map->SendGameServerGeneralPack(static_cast<int32_t>(length), data.Data);
}

// False has three causes: a length past the data, a shell that is not initialised, or a SendEvent
// that returned 0.
bool IPY_GameWorld::EventShell_SendEvent(DWORD eventID, ScriptBytes data, DWORD length)
{
    // Comes first because the warning below also reads length bytes, for its hex dump.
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

// The rows: result, name, parameters, then what each does with its frame's
// object.

#define IPY_VIEW IPY_GameWorld
#undef IPY_FRAME
#define IPY_FRAME Copy
#define IPY_BOUND world
// These rows use `world`, so they need Copy as their frame: GetCopyMapID finds the copy, names
// itself, then returns world.GetCopyMapID(). OWN entries have their bodies above. Each table
// relies on the defines in force where it is expanded, so keep it below its own.
IPY_DEFINE(IPY_GAMEWORLD_ROWS)

#undef IPY_FRAME
#define IPY_FRAME ipy::Named
IPY_DEFINE(IPY_GAMEWORLD_FACADE_ROWS)

#undef IPY_FRAME
#define IPY_FRAME Map
#undef IPY_BOUND
#define IPY_BOUND map
IPY_DEFINE(IPY_GAMEWORLD_MAP_ROWS)

#undef IPY_FRAME
#define IPY_FRAME ipy::Unnamed
IPY_DEFINE(IPY_GAMEWORLD_UNNAMED_ROWS)

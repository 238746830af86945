#include "IPY_PlayerManager.h"

#include <string>

#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "IPY_NotifyCodeList.h"
#include "IPY_Player.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
// The frame of the facade: names the call, then the current manager's pool.
PlayerManager& Pool(const char* trace)
{
    SetTracePoint(trace);
    return *curGameWorldManager()->GetPlayerManager();
}

// The current copy's player list; asserted, as the scripts reach it only
// while a copy is being processed.
MapCopyPlayerManager& CurrentCopyPlayers(const char* trace)
{
    SetTracePoint(trace);
    GameWorld* curGameWorld = curGameWorldManager()->GetCurGameWorld();
    IPY_ASSERT(curGameWorld);
    return *curGameWorld->GetMapCopyPlayerManager();
}
} // namespace

// One row per method: result, name, parameters, then what it does with the
// pool `m` (or the copy's list `c`).
#define IPY_POOL_METHOD(ret, name, params, ...)                    \
    ret IPY_PlayerManager::name params                             \
    {                                                              \
        PlayerManager& m = Pool("IPY_PlayerManager::" #name);      \
        __VA_ARGS__;                                               \
    }
#define IPY_COPY_METHOD(ret, name, params, ...)                                  \
    ret IPY_PlayerManager::name params                                           \
    {                                                                            \
        MapCopyPlayerManager& c = CurrentCopyPlayers("IPY_PlayerManager::" #name); \
        __VA_ARGS__;                                                             \
    }

IPY_POOL_METHOD(int, GetPlayerCount, (), return m.GetPlayerCount())
IPY_POOL_METHOD(IPY_Player*, GetPlayerByIndex, (int index),
                Player* player = m.GetPlayerByIndex(index);
                return player && !player->IsEmpty() ? IPY_Player::ViewOf(player) : nullptr)
IPY_POOL_METHOD(int, OnlineCount, (), return m.OnlineCount())
IPY_POOL_METHOD(IPY_Player*, OnlineAt, (int index), return IPY_Player::ViewOf(m.OnlineAt(index)))
IPY_POOL_METHOD(IPY_Player*, FindPlayerByID, (int playerID),
                return IPY_Player::ViewOf(m.FindPlayerByID(static_cast<DWORD>(playerID))))
IPY_POOL_METHOD(IPY_Player*, FindPlayerByName, (char* name), return IPY_Player::ViewOf(m.FindPlayerByName(ipy::Text(name))))
IPY_POOL_METHOD(IPY_Player*, FindPlayerByAccID, (char* accID),
                return IPY_Player::ViewOf(m.FindPlayerByAccID(ipy::Text(accID))))
IPY_POOL_METHOD(bool, UpdatePlayerNameIndex, (char* oldName, char* newName),
                return m.UpdatePlayerNameIndex(ipy::Text(oldName), ipy::Text(newName)))
IPY_POOL_METHOD(void, SetMaxPlayerCount, (int count), m.SetMaxPlayerCount(count))
IPY_POOL_METHOD(bool, IsPlayerCanLogin, (), return m.IsPlayerCanLogin())
IPY_COPY_METHOD(int, GetActivePlayerCount, (), return c.GetActivePlayerCount())
IPY_COPY_METHOD(IPY_Player*, GetActivePlayerByIndex, (int index),
                return IPY_Player::ViewOf(c.GetActivePlayerByIndex(index)))
IPY_POOL_METHOD(void, ProcessAllPlayerMailOnDay, (),
                for (int i = 0; i < m.GetPlayerCount(); ++i) {
                    Player* player = m.GetPlayerByIndex(i);
                    if (player && !player->IsEmpty())
                        player->GetPlayerMail().ProcessMailOnDay();
                })
IPY_POOL_METHOD(void, GameServer_QueryPlayerResult,
                (int srcPlayerID, int queryType, int queryID, char* callName, char* data, WORD length),
                const std::string result = ipy::Text(data).substr(0, length);
                m.GameServer_QueryPlayerResult(static_cast<DWORD>(srcPlayerID), static_cast<BYTE>(queryType),
                                               static_cast<DWORD>(queryID), ipy::Text(callName), result.data(),
                                               static_cast<int>(result.size())))
IPY_POOL_METHOD(void, BroadcastCountry_NotifyCode,
                (int value1, int value2, char* code, IPY_NotifyCodeList* params, int value3),
                m.BroadcastCountry_NotifyCode(value1, value2, ipy::Text(code), IPY_NotifyCodeList::ParamsOf(params),
                                              value3))
IPY_POOL_METHOD(void, BroadcastCountry_NotifyCode, (int value1, int value2, char* code, IPY_NotifyCodeList* params),
                m.BroadcastCountry_NotifyCode(value1, value2, ipy::Text(code), IPY_NotifyCodeList::ParamsOf(params),
                                              -1))

#pragma once
// The scripts' facade over the map's player pool. It holds nothing of its
// own: every call works on the current world manager's players (failing
// when no manager is current). The world facade (IPY_GameWorld) embeds one;
// a script may also make its own. Players come back as their IPY_Player
// views, or None.
//
// Every method names itself ("IPY_PlayerManager::<name>") as the trace
// point; only the two that read the current copy's active players assert
// something: the copy ("curGameWorld").
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/BaseType.h"

class IPY_NotifyCodeList;
class IPY_Player;

// The view's methods (IPY_ViewRows.h).
// `m` is the bound object.
#define IPY_PLAYERMANAGER_ROWS(ROW, AS, OWN)                                                                           \
    /* Player objects of the pool, used and free. */                                                                   \
    ROW(int, GetPlayerCount, (), return m.GetPlayerCount())                                                            \
    /* None outside the pool and for a free place. */                                                                  \
    ROW(IPY_Player*, GetPlayerByIndex, (int index),                                                                    \
        Player* player = m.GetPlayerByIndex(index);                                                                    \
        return player && !player->IsEmpty() ? IPY_Player::ViewOf(player) : nullptr)                                    \
    /* The online players, in ascending player ID. */                                                                  \
    ROW(int, OnlineCount, (), return m.OnlineCount())                                                                  \
    ROW(IPY_Player*, OnlineAt, (int index), return IPY_Player::ViewOf(m.OnlineAt(index)))                              \
    ROW(IPY_Player*, FindPlayerByID, (int playerID),                                                                   \
        return IPY_Player::ViewOf(m.FindPlayerByID(static_cast<DWORD>(playerID))))                                     \
    ROW(IPY_Player*, FindPlayerByName, (char* name),                                                                   \
        return IPY_Player::ViewOf(m.FindPlayerByName(ipy::Text(name))))                                                \
    ROW(IPY_Player*, FindPlayerByAccID, (char* accID),                                                                 \
        return IPY_Player::ViewOf(m.FindPlayerByAccID(ipy::Text(accID))))                                              \
    /* False when no player has oldName, or when newName is taken (the old */                                          \
    /* entry is gone all the same: the player is then found under neither name). */                                    \
    ROW(bool, UpdatePlayerNameIndex, (char* oldName, char* newName),                                                   \
        return m.UpdatePlayerNameIndex(ipy::Text(oldName), ipy::Text(newName)))                                        \
    /* 0 returns to the settings' capacity. */                                                                         \
    ROW(void, SetMaxPlayerCount, (int count), m.SetMaxPlayerCount(count))                                              \
    ROW(bool, IsPlayerCanLogin, (), return m.IsPlayerCanLogin())                                                       \
    /* A day has passed for every loaded mail of every player. */                                                      \
    ROW(void, ProcessAllPlayerMailOnDay, (),                                                                           \
        for (int i = 0; i < m.GetPlayerCount(); ++i) {                                                                 \
        Player* player = m.GetPlayerByIndex(i);                                                                        \
        if (player && !player->IsEmpty())                                                                              \
        player->GetPlayerMail().ProcessMailOnDay();                                                                    \
        })                                                                                                             \
    /* A world notice through the GameServer: value1 and value3 as bytes */                                            \
    /* (value3 defaults to -1, sent as 255), value2, the code and the list's */                                        \
    /* parameters (none for None). */                                                                                  \
    ROW(void, BroadcastCountry_NotifyCode, (int value1, int value2, char* code, IPY_NotifyCodeList* params, int value3), \
        m.BroadcastCountry_NotifyCode(value1, value2, ipy::Text(code), IPY_NotifyCodeList::ParamsOf(params),           \
        value3))                                                                                                       \
    ROW(void, BroadcastCountry_NotifyCode, (int value1, int value2, char* code, IPY_NotifyCodeList* params),           \
        m.BroadcastCountry_NotifyCode(value1, value2, ipy::Text(code), IPY_NotifyCodeList::ParamsOf(params),           \
        -1))                                                                                                           \
    /* Answers the GameServer's query where a player is: the first length */                                           \
    /* bytes of data (cut to what data holds). */                                                                      \
    ROW(void, GameServer_QueryPlayerResult, (int srcPlayerID, int queryType, int queryID, char* callName, char* data, WORD length), \
        const std::string result = ipy::Text(data).substr(0, length);                                                  \
        m.GameServer_QueryPlayerResult(static_cast<DWORD>(srcPlayerID), static_cast<BYTE>(queryType),                  \
        static_cast<DWORD>(queryID), ipy::Text(callName), result.data(),                                               \
        static_cast<int>(result.size())))

// `c` is the bound object.
#define IPY_PLAYERMANAGER_COPY_ROWS(ROW, AS, OWN)                                \
    /* The current copy's players due for processing this pass. */               \
    ROW(int, GetActivePlayerCount, (), return c.GetActivePlayerCount())          \
    ROW(IPY_Player*, GetActivePlayerByIndex, (int index),                        \
        return IPY_Player::ViewOf(c.GetActivePlayerByIndex(index)))

class IPY_PlayerManager
{
public:
    IPY_PlayerManager() = default;

    IPY_DECLARE(IPY_PLAYERMANAGER_ROWS)
    IPY_DECLARE(IPY_PLAYERMANAGER_COPY_ROWS)
};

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
#include "foundation/BaseType.h"

class IPY_NotifyCodeList;
class IPY_Player;

class IPY_PlayerManager
{
public:
    IPY_PlayerManager() = default;

    // Player objects of the pool, used and free.
    int GetPlayerCount();
    // None outside the pool and for a free place.
    IPY_Player* GetPlayerByIndex(int index);
    // The online players, in ascending player ID.
    int OnlineCount();
    IPY_Player* OnlineAt(int index);
    IPY_Player* FindPlayerByID(int playerID);
    IPY_Player* FindPlayerByName(char* name);
    IPY_Player* FindPlayerByAccID(char* accID);
    // False when no player has oldName, or when newName is taken (the player
    // then keeps its old name entry).
    bool UpdatePlayerNameIndex(char* oldName, char* newName);
    // 0 returns to the settings' capacity.
    void SetMaxPlayerCount(int count);
    bool IsPlayerCanLogin();
    // The current copy's players due for processing this pass.
    int GetActivePlayerCount();
    IPY_Player* GetActivePlayerByIndex(int index);
    // A day has passed for every loaded mail of every player.
    void ProcessAllPlayerMailOnDay();
    // A world notice through the GameServer: value1 and value3 as bytes
    // (value3 defaults to -1, sent as 255), value2, the code and the list's
    // parameters (none for None).
    void BroadcastCountry_NotifyCode(int value1, int value2, char* code, IPY_NotifyCodeList* params, int value3);
    void BroadcastCountry_NotifyCode(int value1, int value2, char* code, IPY_NotifyCodeList* params);
    // Answers the GameServer's query where a player is: the first length
    // bytes of data (cut to what data holds).
    void GameServer_QueryPlayerResult(int srcPlayerID, int queryType, int queryID, char* callName, char* data,
                                      WORD length);
};

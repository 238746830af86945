#pragma once
// The scripts' handle on one player: a thin view over a Player that holds no
// game state of its own. A Player makes its view on the first request
// (Player::GetIPYObject), binds it and deletes it with itself; a view that a
// script makes itself stays unbound until SetInstance binds it.
//
// It derives from the map-object view, so every IPY_GameObj method works on
// a player view too; seven of them are replaced here (they name
// "IPY_Player::" and assert m_Instance), the rest run on m_BaseInstance.
//
// Every method below names itself ("IPY_Player::<name>") as the trace point,
// asserts m_Instance and forwards to the bound player's operation of the same
// name (or to the player's part that holds it). The sources are split by
// method family: IPY_Player.cpp (the view, the replaced operations and the
// refreshes), then one IPY_Player<Family>.cpp per family below, each a
// table of rows (IPY_PlayerRows.h).
#include "IPY_GameObj.h"
#include "foundation/BaseType.h"

class Player;

class IPY_Player : public IPY_GameObj
{
public:
    IPY_Player() = default;
    // Forgets the player; never touches it.
    ~IPY_Player() override;

    // ---- Binding (no trace point, no assertion) ----
    // Binds the view, as the player and as its map object (null unbinds).
    void SetInstance(Player* player);
    Player* GetInstance() { return m_Instance; }

    // ---- The map-object operations a player answers itself ----
    int GetPosX() override;
    int GetPosY() override;
    int GetIndex() override;
    int GetHP() override;
    int GetHPEx() override;
    // The player's stop: the normal move type, then the object's stop.
    void StopMove() override;
    bool IsAlive() override;

    // ---- Property refreshes the scripts send themselves ----
    // The code is cut to 16 bits; includeSelf defaults to true.
    void SendPropertyRefresh(int code, int value, int value2, bool broadcast, bool includeSelf);
    void SendPropertyRefresh(int code, int value, int value2, bool broadcast);
    // The kind is cut to 8 bits.
    void SendGameServerRefreshState(int kind, int value, int value2);

    // ---- Identity, account, level and experience (IPY_PlayerIdentity.cpp) ----
    int GetPlayerID();
    char* GetAccID();
    char* GetPlayerName();
    char* GetName();
    char* GetCreateRoleTime();
    int GetSex();
    int GetFace();
    // Named "IPY_Player::GetJobA" and "IPY_Player::SetJobA" as trace points.
    int GetJob();
    int GetLV();
    int GetExpPoint();
    int GetTotalExp();
    int GetState();
    int GetReincarnationLv();
    int GetLVEx();
    int GetLV2();
    int GetAccState();
    int GetGMLevel();
    int GetMapID();
    int GetPlayerType();
    int GetTelLockState();
    int GetFightPetExpRate();
    int GetFightExpRate();
    int GetGameEventExpRate();
    void SetSex(int sex);
    void SetFace(int face);
    void SetJob(int job);
    void SetReincarnationLv(int level);
    // notify defaults to true: the GameServer and the balance side learn it.
    void SetLV(int level, bool notify);
    void SetLV(int level);
    void SetLVEx(int level);
    void SetLV2(int level);
    void SetExpPoint(int value);
    void SetTotalExp(int value);
    void SetState(int state);
    void SetAccState(int state);
    void SetGMLevel(int level);
    void ChangeAdult(int adult);
    void SetPlayerType(int type);
    void GameServer_SyncPlayerType();
    void SetFightPetExpRate(int rate);
    void SetFightExpRate(int rate);
    void SetGameEventExpRate(int rate);
    void Sync_DoubleExpTime(int value1, int value2, int value3);

    // ---- Position, change of map, actions and attack (IPY_PlayerPosition.cpp) ----
    void InitPos(int x, int y);
    // type defaults to 0.
    void ResetPos(int x, int y, int type);
    void ResetPos(int x, int y);
    bool IsMoving();
    // keepLine defaults to false.
    void ResetWorldPosReq(int mapID, int x, int y, int value, int lineID, char* text, bool keepLine);
    void ResetWorldPosReq(int mapID, int x, int y, int value, int lineID, char* text);
    void DoResetWorldPosAndClear();
    void SetPlayerChangeLine(int line);
    void Reborn(int type);
    void SetPlayerAction(int action);
    int GetPlayerAction();
    int GetPlayerLastAction();
    int GetPlayerActionTick();
    int GetPlayerAttackTick();
    // None clears the action object.
    void SetActionObj(IPY_GameObj* obj);
    // The object's map-object view, also for a player.
    IPY_GameObj* GetActionObj();
    IPY_Player* GetActionPlayer();
    void BaseAttack(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    int GetMoveCount();
    void SetMoveCount(int count);
    int GetMoveDistDiff();
    void SetMoveDistDiff(int diff);
    void MoveFail();
    void Kick(int reason);

    // ---- Login state, times and server notices (IPY_PlayerLoginState.cpp) ----
    int GetOfflineMinutes();
    void SetOfflineMinutes(int minutes);
    int GetOnlineTime();
    void SetOnlineTime(int time);
    char* GetLogoffTime();
    void SetLogoffTime(char* text);
    char* GetLoginTime();
    void SetLoginTime(char* text);
    int GetBasePlayerType();
    // Obsolete: logged, nothing stored.
    void SetBasePlayerType(int type);
    void Syn_OfflineTimeRefresh(int value);
    void Syn_OfflineTimeQueryResult();
    void Sync_ClientPlayerLogin();
    void EndLoadMap();
    void SetMapLoadOK(bool ok);
    bool GetMapLoadOK();
    void SetInitOK(bool ok);
    bool GetInitOK();
    void BalanceServer_PlayerLoginInitOK();
    void BalanceServer_PlayerChangeMapInitOK();
    void SetIsNeedProcess(int value);
    bool GetIsNeedProcess();
    void BeginRefreshState();
    void EndRefreshState();
    void GameServer_LineState();
    // Sends the first length bytes of data; a length past the text is cut to it.
    void GameServer_QueryPlayerByID(int queryType, int playerID, char* name, char* data, WORD length);
    void GameServer_GMCmd(char* command);

    // ---- Saving, backup and server notices (IPY_PlayerSaving.cpp) ----
    int GetLoginTick();
    void SetLoginTick(int tick);
    int GetLastOnlineReplyTick();
    void SetLastOnlineReplyTick(int tick);
    int GetOnlineReplyCount();
    void SetOnlineReplyCount(int count);
    int GetTotalOnlineReplyTick();
    void SetTotalOnlineReplyTick(int tick);
    int GetWeekOnlineTime();
    void SetWeekOnlineTime(int time);
    int GetLastWeekOnlineTime();
    void SetLastWeekOnlineTime(int time);
    // The save packet with reason 0, to the database side.
    void PushSaveData();
    // Writes the player's save body to the file (errors are logged).
    void RealTimeBackupSinglePlayerLogic(char* fileName);
    void SendToBServerServerInitOK();
    void Sync_GameServer_MapID();
    void GameServer_SetLoadMapState(int state);
    // last defaults to 0; nothing is sent while the event shell is up.
    void DataServer_Rec(int logType, int value1, int value2, char* text, int last);
    void DataServer_Rec(int logType, int value1, int value2, char* text);
    void Interface_SaveCard(int kind, char* text1, char* text2);
    void Interface_GoldRec(int first, int second, char* text, int third, int fourth);
    // The mean reply time; 0 without a reply.
    int GetPing();
    bool GetIsLoginOff();
    bool GetIsFirstLoginInMap();
    int IsAdult();
    char* GetIP();
    bool IsPlayerInPermitIP();

    // ---- State flags and ticks (IPY_PlayerStateFlags.cpp) ----
    // The time stamp of the current logic pass, to the player's client.
    void Sync_ClientTick();

#ifndef SWIG
    // Makes every Player's view an IPY_Player bound to it. Called once when
    // the script modules are registered.
    static void InstallMaker();

    // The view of a player (null for none), as the methods that return
    // players hand them out.
    static IPY_Player* ViewOf(Player* player);

    // The frame of the player methods: names the call, asserts m_Instance
    // and gives the player.
    Player& Bound(const char* trace);

private:
    Player* m_Instance = nullptr;
#endif
};

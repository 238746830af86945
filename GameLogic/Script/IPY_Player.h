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
#include "ScriptBytes.h"
#include "foundation/BaseType.h"

class IPY_NotifyCodeList;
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

    // ---- Money, honours and standing (IPY_PlayerMoney.cpp) ----
    int GetFamilyID();
    int GetCountry();
    int GetPKValue();
    int GetTeamHornor();
    int GetFamilyHornor();
    int GetFamilyActiveValue();
    int GetCountryHornor();
    int GetCountryLastWeekHornor();
    int GetMate();
    int GetGold();
    int GetGoldPaper();
    int GetSilver();
    int GetSilverPaper();
    int GetFightPoint();
    int GetHappyPoint();
    // No operation of this server sets the fight PK value: always 0.
    int GetFightPK();
    void SetFamilyID(int familyID);
    // The GameServer and the balance side learn the country too.
    void SetCountry(int country);
    // Stores the low 16 bits; the client is shown the value as given.
    void SetPKValue(int value);
    void SetTeamHornor(int value);
    void SetFamilyHornor(int value);
    void SetFamilyActiveValue(int value);
    void SetCountryHornor(int value);
    void SetCountryLastWeekHornor(int value);
    void SetMate(int mate);
    // The four money values store a negative amount as 0.
    void SetGold(int gold);
    void SetGoldPaper(int amount);
    void SetSilver(int silver);
    void SetSilverPaper(int amount);
    void SetFightPoint(int value);
    void SetHappyPoint(int value);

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

    // ---- Vital values and battle attributes (IPY_PlayerVitals.cpp) ----
    int GetMaxHP();
    int GetMaxHPEx();
    int GetMaxMP();
    int GetDef();
    int GetMinAtk();
    int GetMaxAtk();
    int GetMAtkMin();
    int GetMAtkMax();
    int GetMDef();
    int GetHit();
    int GetPoisionAtk();
    int GetFireAtk();
    int GetIceAtk();
    int GetThunderAtk();
    int GetWindAtk();
    int GetPoisionDef();
    int GetFireDef();
    int GetIceDef();
    int GetThunderDef();
    int GetWindDef();
    int GetMiss();
    int GetSuperHit();
    int GetSuperHitRate();
    int GetAbnormalState();
    int GetMP();
    int GetXP();
    int GetFreePoint();
    int GetFreeSkillPoint();
    int GetBaseSTR();
    int GetBasePNE();
    int GetBasePHY();
    int GetBaseCON();
    int GetSTR();
    int GetPNE();
    int GetPHY();
    int GetCON();
    void SetMaxHP(int hp, int hpEx);
    // Without notify the values are stored and shown to nobody.
    void SetHP(int hp, int hpEx, bool notify);
    void SetHP(int hp, int hpEx);
    void SetMaxMP(int value);
    void SetDef(int value);
    void SetMinAtk(int value);
    void SetMaxAtk(int value);
    void SetMAtkMin(int value);
    void SetMAtkMax(int value);
    void SetMDef(int value);
    void SetHit(int value);
    void SetPoisionAtk(int value);
    void SetFireAtk(int value);
    void SetIceAtk(int value);
    void SetThunderAtk(int value);
    void SetWindAtk(int value);
    void SetPoisionDef(int value);
    void SetFireDef(int value);
    void SetIceDef(int value);
    void SetThunderDef(int value);
    void SetWindDef(int value);
    void SetMiss(int value);
    void SetSuperHit(int value);
    void SetSuperHitRate(int value);
    void SetSpeed(int value);
    void SetMP(int value);
    void SetXP(int value);
    void SetFreePoint(int value);
    void SetFreeSkillPoint(int value);
    void SetSTR(int value);
    void SetPNE(int value);
    void SetPHY(int value);
    void SetCON(int value);
    void SetBaseSTR(int value);
    void SetBasePNE(int value);
    void SetBasePHY(int value);
    void SetBaseCON(int value);
    void SetAbnormalState(int value);

    // ---- Actions, equipment, movement and appearance (IPY_PlayerMovement.cpp) ----
    int GetMoveType();
    void SetMoveType(int type);
    int GetBaseSpeed();
    void SetBaseSpeed(int speed);
    bool GetCanMove();
    void SetCanMove(bool canMove);
    bool GetCanAttack();
    void SetCanAttack(bool canAttack);
    bool GetAutoFight();
    void SetAutoFight(bool autoFight);
    bool GetEquipedAutoItem();
    void SetEquipedAutoItem(bool equiped);
    int GetEquipAtkDist();
    void SetEquipAtkDist(int distance);
    int GetPlayerVehicle();
    void SetPlayerVehicle(int vehicle);
    int GetFaceDir();
    void SetFaceDir(int direction);
    int GetAttackMode();
    void SetAttackMode(int mode);
    int GetHPRestoreSetting();
    void SetHPRestoreSetting(int value);
    int GetMPRestoreSetting();
    void SetMPRestoreSetting(int value);
    int GetPickupDist();
    void SetPickupDist(int distance);
    int GetPlayerNameColor();
    void SetPlayerNameColor(int colour);
    void Sit();
    void Stand();
    // The killer's ID and type default to 0.
    void SetDead(int killerID, int killerType);
    void SetDead(int killerID);
    void SetDead();
    void Jump(int destX, int destY, int value);
    void Sync_UseItem(int value1, int value2);
    void ChangeEquip(int value1, int value2, int value3, int value4, int value5, char* text);
    // value2 defaults to 30.
    void Sync_UnEquipItem(int value1, int value2);
    void Sync_UnEquipItem(int value1);
    void Sync_RideHorse();
    void Sync_GetoffHorse();
    void ChangeHPView(int value1, int value2, int value3, int value4, DWORD value5, BYTE value6, DWORD value7,
                      DWORD value8);
    // Asserts the other player's view and its player; shows nothing.
    void PlayerClickOtherPlayerDetail(IPY_Player* curPlayer, int value, char* text);
    void PlayerClickOtherPlayerDetail(IPY_Player* curPlayer, int value);
    void PlayerClickOtherPlayerDetail(IPY_Player* curPlayer);
    // The final save and the logout; the reason is not used.
    void DoDisconnect(int reason);

    // ---- Notices and views to the client (IPY_PlayerNotices.cpp) ----
    // To the player and every player that sees it.
    void View_ShowPlayerFace(int value);
    void View_StartGameEvent(int value);
    void View_PlayerUseFastRestore(int value1, int value2);
    // To the player's client.
    void Sync_ExpGetView(int value);
    void Sync_DelItemView(int value1, int value2);
    void Sync_GetPlayerInfoFail(int value);
    void Sync_TimeTick(int value1, int value2, int value3, int value4);
    void Sync_AddTimeTick(int value1, int value2, int value3, int value4);
    // kind defaults to 0.
    void Notify_GetExpView(int value, int kind);
    void Notify_GetExpView(int value);
    void Sync_ItemCount(int count);
    void Notify_PackResetOK();
    void Sync_ShowFbBillboard();
    void Notify_AttackFail(int value1, int value2, int value3, int value4, int value5);
    void Sync_GetItemView(int value1, int value2);
    void Notify_PickupItemResult(int value, int result);
    void Notify_ItemPutFail(int value1, int value2, int value3, int value4);
    void Notify_SpecialEventResult(int result);
    void Sync_GameEventResult(int result);
    void NotifyMiddle(int value, char* text);
    void Sync_FbSystemMessage(int value1, int value2, char* text);
    void Frm_Open(char* window);
    void OpenBubble(char* text);
    // The message key with the list's parameters as they stand at the call;
    // None sends no parameter.
    void NotifyCode(char* msgKey, IPY_NotifyCodeList* params);

    // ---- Client notices and result records (IPY_PlayerClientNotices.cpp) ----
    void Notify_TruckPosQuery(int value1, int value2, int value3);
    void Sync_FaBaoTiLianResult(int result);
    void Sync_ForgetWarehousePswTime(int value1, int value2, int value3, int value4, int value5, int value6);
    void ReincarnationOK(int result);
    void FightAssistantSystemRespond(int result);
    void Sync_CurExpRate(int rate);
    void Sync_FBSpecilSkillState(int value1, int value2);
    void Sync_PrestigeRewardState(DWORD value1, bool value2);
    void Sync_ExpTaskInfo(int value);
    void Sync_PlayerBeRecalledInfo(DWORD value);
    void Sync_NPCShout(DWORD npcID, DWORD value);
    void Sync_PlayerComboCnt(WORD count);
    void Sync_OneKeyChangeEquipResult(int result);
    void Sync_FabaoMergeResult(int result);
    void Sync_LegendMergeResult(int result);
    void Sync_MakeItemAnswer(int value1, int value2);
    void Sync_RoleIntimateGoodyBagInfo(int value1, int value2);
    void Sync_RetrievePresentResult(int result);
    void Sync_StartTeacherEventResult(int result);
    void Sync_StopTeacherEventResult(int result);
    void Sync_StartFBEventResult(int value1, int value2);
    void Sync_ClearMissionDict(int value);
    void Sync_StopFBEventResult(int value1, int value2);
    void Sync_FBEventStateRefresh(int value1, int value2);
    void Sync_StartExpTaskResult(int result);
    void Sync_StopExpTaskResult(int result);
    void Sync_ExpTaskStateRefresh(int value);
    void Sync_StartStarMissionResult(int value1, int value2);
    void Sync_StopStarMissionResult(int value1, int value2);
    void Sync_StarMissionStateRefresh(int value1, int value2);
    void Sync_EventMsg(int value1, int value2, int value3, int value4, int value5);
    void Sync_RefreshPresentInfo(int value1, int value2);
    void Frm_ShowNewGuyCountBackwards(int value);
    void Notify_GetNewGuyCountBackwardsAwardResult(int result);
    void View_InputFamilyContributeFrm();
    void View_XiHongMing();
    // Where the player stands and the destination, to the client.
    void Sync_Move(int destX, int destY);
    // The same, then the map object's stop: the move type stays.
    void Sync_MoveFail(int destX, int destY);
    // To the player's viewers and itself.
    void View_DownHorse();
    void Notify_ProductionState(int state);
    void Notify_FamilyInfoRefresh();
    void Notify_FamilyWarTime(int value1, char* text, int value2);
    void Frm_FBHelp(char* text);
    void Frm_FBEnd(char* text);
    void Sync_StoreItemRecord(char* text1, int value1, int value2, int value3, int value4, char* text2);
    // Nothing unless a player of that ID is online on this map.
    void Sync_ChatArea(int talkerID, char* text, DWORD value, char* extra);
    void Sync_ChatBattlefield(int value1, char* name, char* text, DWORD value2, char* extra);
    // The first length bytes of the data as they are, zero bytes included; a
    // length past the data is cut to it.
    void SendFakePack(ScriptBytes data, int length);
    // The first length bytes of the data, to every player in this player's
    // sight that may see it, and with includeSelf to the player's own client
    // once; a maxCount other than 0 stops once maxCount + 1 viewers have them.
    // A length past the data is cut to it.
    void NotifyAll(ScriptBytes data, int length, bool includeSelf, int maxCount);
    void NotifyAll(ScriptBytes data, int length, bool includeSelf);
    void NotifyAll(ScriptBytes data, int length);
    // Nothing when the player has no pack of that type.
    void Sync_PackItem(int packType);

    // ---- Mission, skill-use target, settings and ticks (IPY_PlayerQuestState.cpp) ----
    // The mission of the last wait for an event.
    int GetCurrentMissionID();
    int GetUseSkillTagType();
    void SetUseSkillTagType(int type);
    int GetUseSkillTagID();
    void SetUseSkillTagID(int id);
    int GetUseSkillPosX();
    void SetUseSkillPosX(int x);
    int GetUseSkillPosY();
    void SetUseSkillPosY(int y);
    // Zeroes the skill and its whole target.
    void ClearUseSkillRec();
    // The type keeps 8 bits, the skill ID 16.
    void SetAutoAtk(int type, int skillID);
    int GetAutoAtkType();
    int GetAutoSkillID();
    void ClearAutoAtk();
    // Saved with the player: at most 99 bytes are kept.
    char* GetSetting();
    void SetSetting(char* text);
    int GetRestoreTime();
    void SetRestoreTime(int time);
    int GetLastBattleTick();
    void SetLastBattleTick(int tick);
    // Read back by GetPlayerAttackTick.
    void SetAttackTick(int tick);
    int GetProcessEquipDurgTick();
    void SetProcessEquipDurgTick(int tick);
    int GetPersistBuffTick();
    void SetPersistBuffTick(int tick);
    int GetTeamHPMPSyncTick();
    void SetTeamHPMPSyncTick(int tick);
    int GetPosInfoTick();
    void SetPosInfoTick(int tick);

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

    // ---- State flags, ticks and GameServer requests (IPY_PlayerStateFlags.cpp) ----
    int GetGameServerInitOK();
    void SetGameServerInitOK(int ok);
    bool GetRouteServerInitOK();
    void SetRouteServerInitOK(bool ok);
    int GetClientMoveTick();
    void SetClientMoveTick(int tick);
    int GetPrepareIndex();
    void SetPrepareIndex(int index);
    int GetAttackTargetPosX();
    int GetAttackTargetPosY();
    void SetAttackTargetPos(int x, int y);
    bool GetFightAssistantSystemStart();
    void SetFightAssistantSystemStart(bool started);
    // The tick of the last change-of-map request.
    int GetResetWorldPosAskTick();
    // The result of the last can-change-map answer.
    int GetChangeMapErrorCode();
    // The time stamp of the current logic pass, to the player's client.
    void Sync_ClientTick();
    // Nothing without a truck.
    void GameServer_DelTruck();
    void GameServer_MissionPub(int value1, int value2, int value3);

    // ---- Change of map, reborn points and truck notices (IPY_PlayerChangeMap.cpp) ----
    // The reborn point and the from point are fields of the data record:
    // 16-bit ones keep the low 16 bits. None of these setters is shown.
    int GetRebornMapID();
    int GetRebornPosX();
    int GetRebornPosY();
    void SetRebornMapID(int mapID);
    void SetRebornPosX(int x);
    void SetRebornPosY(int y);
    int GetFBRebornMapID();
    int GetFBRebornPosX();
    int GetFBRebornPosY();
    void SetFBRebornMapID(int mapID);
    void SetFBRebornPosX(int x);
    void SetFBRebornPosY(int y);
    // A from value still 0 takes the player's current one first and keeps it.
    int GetFromMapID();
    int GetFromCopyMapID();
    int GetFromPosX();
    int GetFromPosY();
    void SetFromMapID(int mapID);
    void SetFromCopyMapID(int copyMapID);
    void SetFromPosX(int x);
    void SetFromPosY(int y);
    int GetFromLineID();
    void SetFromLineID(int lineID);
    int GetCopyMapID();
    void SetCopyMapID(int copyMapID);
    // This map server's line; the line the client shows for the player's copy.
    int GetLineID();
    int GetClientLineID();
    int GetChangeMapTakeTruck();
    void SetChangeMapTakeTruck(int take);
    int GetLastMapPlayerVehicle();
    int GetLastMapPlayerRidehorseState();
    int GetAreaType();
    void SetAreaType(int type);
    int GetPlayerRidehorseState();
    void SetPlayerRidehorseState(int state);
    // The client's new map and place; a map the map list lacks is logged.
    void Sync_SetWorldPos(int mapID, int x, int y);
    // The NPCs made again on the next map: the count keeps 16 bits; a bad
    // index reads 0.
    void AddChangeMapTakeCreateNPC(int npcID, int count);
    void ClearChangeMapTakeCreateNPC();
    int GetChangeMapTakeNPCCount();
    int GetChangeMapTakeNPCIDByIndex(int index);
    int GetChangeMapTakeNPCCountByIndex(int index);
    // After an arrival: the truck, summons and pets the player came with.
    void InitChangeMapPlayerSummonInfo();
    // The truck notices; the first and the last send nothing without a truck.
    void Sync_GetOnTruck(int state);
    void Sync_TruckMsg(int msg);
    void Sync_TruckPosInfo();
    void ClearSummon();
    // The property of the player's copy; nothing when no copy has its index.
    void SetCurrentFBProperty(int value);
    void GameServer_TeamEnterFB(int value);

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

#pragma once
// The world object of one character logged in on this map server. Player
// objects are pooled by the player manager: constructed once, then cleared
// and refilled for one player after another.
//
// The player itself holds its identity (its data record tagDBPlayer and its
// account record tagDSAccount), its life cycle (construction, Clear, the
// mirror set-up) and the glue between its parts: each feature of a player is
// a class of its own that the player holds and hands out (its link to the
// GameServer, its skills, buff lists, battle formations, exam, ...), and the
// plain values the scripts keep on a player are grouped in records that a
// Clear replaces whole (PlayerActionState, PlayerScriptValues,
// PlayerServerReplies, PlayerLifeState). A feature that joins the player gets
// a member here and a family folder of its own beside Player/.
#include <string>
#include <vector>

#include "Actor.h"
#include "CBattleFormation.h"
#include "CPlayerDienstgradManager.h"
#include "CRoleNomalDict.h"
#include "GMOperManager.h"
#include "Expiation.h"
#include "PetExpiation.h"
#include "PlayerMailBox.h"
#include "PlayerMailList.h"
#include "PlayerExam.h"
#include "PlayerActionState.h"
#include "PlayerChangeMap.h"
#include "PlayerMapArrival.h"
#include "PlayerConnection.h"
#include "PlayerDBRequests.h"
#include "PlayerGMIPList.h"
#include "PlayerItemCD.h"
#include "PlayerKillList.h"
#include "PlayerLifeState.h"
#include "PlayerLogin.h"
#include "PlayerSave.h"
#include "PlayerScriptAccess.h"
#include "PlayerScriptValues.h"
#include "PlayerServerReplies.h"
#include "PlayerActionControl.h"
#include "PlayerCombat.h"
#include "PlayerAttributeSetters.h"
#include "PlayerExtraAttributes.h"
#include "PlayerStateAccess.h"
#include "PlayerTeamLinks.h"
#include "CAccount.h"
#include "ForbiddenTypeList.h"
#include "IdentifyManager.h"
#include "PlayerFriendList.h"
#include "PlayerListRecords.h"
#include "PlayerStall.h"
#include "PlayerTrade.h"
#include "PlayerWarehouse.h"
#include "SkillManager.h"
#include "RoleItemManager.h"
#include "RolePetMgr.h"
#include "RoleRepeatEventManager.h"
#include "RoleTruck.h"
#include "RoleMissionManager.h"
#include "tagDBPlayer.h"
#include "tagDSAccount.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class IPlayerPacketSink;
class Team;

class Player : public Actor
{
public:
    Player();
    ~Player() override;

    // ---- Identity: the data record ----
    int GetGameObjType() override;
    // The ID is the data record's PlayerID: the game ID that clients and
    // scripts see, and the key of the viewer lists.
    int GetID() override { return static_cast<int>(m_PlayerData.PlayerID); }
    void SetID(int id) override
    {
        m_PlayerData.PlayerID = static_cast<DWORD>(id);
        RenewSightFacts();
    }
    // The data record's PlayerName.
    std::string GetName() override;
    // A pool slot without a player: ID 0.
    bool IsEmpty() override { return GetID() == 0; }
    int GetHP() override { return static_cast<int>(m_PlayerData.HP); }
    int GetHPEx() override { return static_cast<int>(m_PlayerData.HPEx); }
    bool IsAlive() override { return m_PlayerData.HP != 0 || m_PlayerData.HPEx != 0; }
    // The record's position; 65535 while the player is not placed.
    int GetPosX() override { return m_PlayerData.PosX; }
    int GetPosY() override { return m_PlayerData.PosY; }
    tagDBPlayer& GetPlayerData() { return m_PlayerData; }
    const tagDBPlayer& GetPlayerData() const { return m_PlayerData; }
    tagDSAccount& GetAccountData() { return m_AccountData; }
    // The account ID of the player's data record.
    std::string GetAccID() const;
    // The account ID that the account record holds.
    std::string GetAccountAccID() const;
    // The index of the player's copy: the data record's CopyMapID.
    int32_t GetCopyMapID() const { return static_cast<int32_t>(m_PlayerData.CopyMapID); }
    void SetCopyMapID(int32_t id) { m_PlayerData.CopyMapID = static_cast<DWORD>(id); }
    // The data map ID of the map the player is on.
    int32_t GetMapID() const;
    // The client's line of the player's copy: the map loader's line of the
    // record's RealMapID and CopyMapID.
    int32_t GetClientLineID() const;
    // The data record's 846 bytes, as the first section of a save body.
    std::string GetPlayerDataBuffer() const { return m_PlayerData.GetBuffer(); }

    // ---- Property refresh ----
    // Tells a change of a property that the client shows (code: the
    // CDBPlayerRefresh_ constants) with its value and second value: to this
    // player's client, or with broadcast to every player that sees this one
    // and, with includeSelf, to this player too. Nothing is sent between
    // BeginRefreshState and EndRefreshState.
    void SendPropertyRefresh(WORD code, int value, int valueEx, bool broadcast, bool includeSelf);
    // Tells the GameServer of a change that it tracks.
    void SendGameServerRefreshState(BYTE code, int value, int valueEx);
    void BeginRefreshState() { m_Life.RefreshStateOff = 1; }
    void EndRefreshState() { m_Life.RefreshStateOff = 0; }

    // ---- Saving ----
    // The save body: the sections of every part of the player in the order of
    // the login buffer.
    std::string GetPackData();
    // The save packet: the 8-byte save head (type, 2, reason, the CRC-32 of
    // the body, 0), then the body; empty for an empty player (logged).
    std::string GetPackSaveData(BYTE reason, BYTE saveType);
    // Sends a save packet to the database server (type 80) with the reason.
    void PushSaveData(BYTE reason);

    // ---- Life cycle ----
    // Returns the object to the state of a new one for the next player of
    // the pool: every record, part and value the last player held is reset.
    void Clear() override;
    // The player's script view (IPY_Player), made and bound on the first
    // request and kept until the player object is destroyed; null in a
    // program without the script interface.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    ScriptView* PeekIPYObject() const { return m_View.Peek(); }

    // ---- Login, saving and leaving (PlayerLogin, PlayerSave) ----
    // Fills the player from its login buffer and account record (PlayerLogin):
    // with `regist` it is registered once everything has read. False, logged,
    // when the buffer does not read whole or the map has no map record:
    // nothing registered, the caller gives the player back.
    bool ReadInitData(DWORD sessionID, const BYTE* data, int size, const BYTE* account, int accountSize, BYTE regist,
                      int32_t copyMapID)
    {
        return PlayerLogin::ReadInitData(*this, sessionID, data, size, account, accountSize, regist, copyMapID);
    }
    // Makes this player a mirror from a player's save body (PlayerLogin::
    // ReadMirror): a new name, account and ID, the given place on the current
    // map, every section of the body; registered, visible and initialised.
    // False, logged, when the body does not read whole or no free name and ID
    // are left: nothing registered, the player left to be given back.
    bool InitFromSaveData(const BYTE* data, int length, WORD posX, WORD posY, int32_t dataMapID, int32_t realMapID,
                          int32_t copyMapID, int32_t lineID)
    {
        return PlayerLogin::ReadMirror(*this, data, length, posX, posY, dataMapID, realMapID, copyMapID, lineID);
    }
    bool IsMirror() const { return m_Life.IsMirror != 0; }
    // The ID of the player a mirror copies; 0 for any other player.
    int32_t GetMirrorSourceID() const { return m_Life.MirrorSourceID; }
    void DeleteMirror() { PlayerLogin::DeleteMirror(*this); }
    void StartInit() { PlayerLogin::StartInit(*this); }
    void Sync_ClientPlayerLogin() { PlayerLogin::Sync_ClientPlayerLogin(*this); }
    void EndLoadMap() { PlayerLogin::EndLoadMap(*this); }
    void BalanceServer_PlayerLoginInitOK() { PlayerLogin::BalanceServer_PlayerLoginInitOK(*this); }
    void BalanceServer_PlayerChangeMapInitOK() { PlayerLogin::BalanceServer_PlayerChangeMapInitOK(*this); }
    // The save body with another name and place (PlayerSave).
    std::string GetPackData(const std::string& name, int32_t realMapID, int32_t dataMapID, int32_t copyMapID,
                            WORD posX, WORD posY)
    {
        return PlayerSave::GetPackData(*this, name, realMapID, dataMapID, copyMapID, posX, posY);
    }
    void DoDisconnect() { PlayerSave::DoDisconnect(*this); }
    void PlayerDisconnect() { PlayerSave::PlayerDisconnect(*this); }
    void Kick(BYTE reason) { PlayerSave::Kick(*this, reason); }

    // ---- Position and movement ----
    bool IsMoving() override { return m_Action.IsMoving; }
    void OnStartMove() override { m_Action.IsMoving = true; }
    void OnStopMove() override { m_Action.IsMoving = false; }
    int GetSpeed() override { return m_Action.Speed; }
    // Stores the speed, lets a move under way go on at it, and shows it to
    // the viewers and the player.
    bool SetSpeed(int speed) override;
    // Moves the player in its copy's zone grid and stores the position in the
    // data record; a position that is not a cell of the map leaves the player
    // where it is, and a player that has logged off does not move. Reaching
    // the destination ends the move; the first change of position makes the
    // player's sight ready again.
    void ChangePos(int x, int y) override;
    // Moves the player there at once, ends its move and shows the viewers and
    // the player where it stands now (tagObjResetPos with the value). When
    // the player does not stand there after the move (ChangePos refused it),
    // nothing more is done and nobody is told.
    void ResetPos(int x, int y, int value) override;
    // Marks the player as not placed (position 65535, 65535), then places it.
    virtual void InitPos(int x, int y);
    // Sends the bytes to every player of this player's sight that is not blind
    // and shares its sight level (or either level is 1), this player excepted,
    // at most limit of them when limit is not 0; then, with includeSelf, to this
    // player once.
    int NotifyAll(const char* data, int length, bool includeSelf, int limit) override;
    // Tells the client that its move failed (current and destination
    // position) and stops the move.
    void MoveFail();
    void Sync_MoveFail(int x, int y);
    // Action state, events, trade, jumps and the controller's throttle.
    PlayerActionControl& GetActionControl() { return m_ActionControl; }
    // Skill views, pickups (PlayerCombat).
    PlayerCombat& GetCombat() { return m_Combat; }

    // ---- Attribute and money setters (PlayerAttributeSetters) ----
    PlayerAttributeSetters& GetAttributeSetters() { return m_Attributes; }
    // Actor's battle attributes, stored and shown: to the client, the
    // maximum HP and MP to the viewers too. The absorb, rebound and attack
    // interval values are Actor's own setters: stored, shown to nobody.
#define MS_SHOWN_ATTRIBUTE(name, code) \
    void name(int v) override { Actor::name(v); m_Attributes.RefreshOwn(code, v); }
    MS_SHOWN_ATTRIBUTE(SetDef, CDBPlayerRefresh_DEF)
    MS_SHOWN_ATTRIBUTE(SetMinAtk, CDBPlayerRefresh_MINATK)
    MS_SHOWN_ATTRIBUTE(SetMaxAtk, CDBPlayerRefresh_MAXATK)
    MS_SHOWN_ATTRIBUTE(SetMAtkMin, CDBPlayerRefresh_MAtkMin)
    MS_SHOWN_ATTRIBUTE(SetMAtkMax, CDBPlayerRefresh_MAtkMax)
    MS_SHOWN_ATTRIBUTE(SetMDef, CDBPlayerRefresh_MDef)
    MS_SHOWN_ATTRIBUTE(SetHit, CDBPlayerRefresh_HIT)
    MS_SHOWN_ATTRIBUTE(SetPoisionAtk, CDBPlayerRefresh_POISIONATK)
    MS_SHOWN_ATTRIBUTE(SetFireAtk, CDBPlayerRefresh_FIREATK)
    MS_SHOWN_ATTRIBUTE(SetIceAtk, CDBPlayerRefresh_ICEATK)
    MS_SHOWN_ATTRIBUTE(SetThunderAtk, CDBPlayerRefresh_THUNDERATK)
    MS_SHOWN_ATTRIBUTE(SetWindAtk, CDBPlayerRefresh_WINDATK)
    MS_SHOWN_ATTRIBUTE(SetPoisionDef, CDBPlayerRefresh_POISIONDEF)
    MS_SHOWN_ATTRIBUTE(SetFireDef, CDBPlayerRefresh_FIREDEF)
    MS_SHOWN_ATTRIBUTE(SetIceDef, CDBPlayerRefresh_ICEDEF)
    MS_SHOWN_ATTRIBUTE(SetThunderDef, CDBPlayerRefresh_THUNDERDEF)
    MS_SHOWN_ATTRIBUTE(SetWindDef, CDBPlayerRefresh_WINDDEF)
    MS_SHOWN_ATTRIBUTE(SetMiss, CDBPlayerRefresh_Miss)
    MS_SHOWN_ATTRIBUTE(SetSuperHit, CDBPlayerRefresh_SuperHit)
    MS_SHOWN_ATTRIBUTE(SetHPRestorePer, CDBPlayerRefresh_HPRestorePer)
#undef MS_SHOWN_ATTRIBUTE
    void SetMaxHP(int hp, int hpEx) override
    {
        Actor::SetMaxHP(hp, hpEx);
        m_Attributes.RefreshAll(CDBPlayerRefresh_MaxHP, hp, hpEx);
    }
    void SetMaxMP(int v) override
    {
        Actor::SetMaxMP(v);
        m_Attributes.RefreshAll(CDBPlayerRefresh_MaxMP, v);
    }
    // Shown before it is stored; the client sees no difference.
    void SetSuperHitRate(int v) override
    {
        m_Attributes.RefreshOwn(CDBPlayerRefresh_SuperHitRate, v);
        Actor::SetSuperHitRate(v);
    }

    // ---- Player state accessors and small client packets (PlayerStateAccess) ----
    PlayerStateAccess& GetStateAccess() { return m_StateAccess; }
    // ---- Extra attributes and the scripts' own record values (PlayerExtraAttributes) ----
    PlayerExtraAttributes& GetExtraAttributes() { return m_ExtraAttributes; }

    // ---- Buffs ----
    // Actor's six buff lists, then the player's own: bfIncBuff, btPassiveBuf,
    // bfEquipBuff and bfMapBuff.
    CBuffStateManager* GetBuffManagerByType(int type) override;
    int GetBuffManagerCount() override { return 10; }
    CBuffStateManager* GetIncBuff() { return &m_IncBuff; }
    CBuffStateManager* GetEquipBuff() { return &m_EquipBuff; }
    CBuffStateManager* GetMapBuff() { return &m_MapBuff; }
    CBuffStateManager* GetPassiveBuf() { return &m_PassiveBuf; }
    // The buff section of the save data: a 32-bit count, then the saved
    // records of the kinds from 1 to 10 in order; passive, equipment and map
    // buffs are not saved.
    std::string GetBuffSaveData();
    // Reads the buff section of a login buffer at `pos` and gives each record,
    // as this player's, to the list of its kind (a kind without a list is
    // logged and dropped). A section whose records do not all lie within
    // `size` is logged and refused whole: nothing is loaded and `pos` stays.
    bool LoadBuffSaveData(const BYTE* data, int size, int& pos);
    // Battle: the battle flag, or an NPC angry at the player.
    void SetBattleState(BYTE state) { m_Action.BattleState = state; }
    BYTE GetBattleState() const { return m_Action.BattleState; }
    bool IsBattleState();

    // Fills `out` with the player's appear record (tagAreaPlayerAppearEx):
    // what another player's client is shown when this player comes into its
    // sight, filled from the player's data record, action, vehicle and game
    // event (the display state), team level, family rank, current title and
    // worn items. A player without an equipment pack is logged and gives an
    // empty `out`.
    void BuildAppearData(std::string& out);

    // ---- Sending (PlayerConnection) ----
    // Sends bytes for this player on a destination (TPlayerSendDestination;
    // 1 is its own client) with a send option.
    void PushSend(const char* data, int length, int option, int destination)
    {
        m_Connection.Send(*this, data, length, option, destination);
    }
    PlayerConnection& GetConnection() { return m_Connection; }
    void RenewSendFacts() override { m_Connection.RenewFacts(); }
    // Sends the client a notice (tagNotifyCode): the message key and its
    // integer parameters.
    void NotifyCode(const std::string& msgKey, const std::vector<int32_t>& params = {});
    // The connection the player's packets belong to.
    void SetSessionID(DWORD id) { m_Connection.SetSessionID(id); }
    DWORD GetSessionID() const { return m_Connection.GetSessionID(); }
    int32_t GetIndexInGameServer() const { return m_Connection.GetIndexInGameServer(); }
    void SetIndexInGameServer(int32_t index) { m_Connection.SetIndexInGameServer(index); }
    int32_t GetIsLoginOff() const { return m_Connection.GetIsLoginOff(); }
    // Where every player's packets go instead of the game-process library
    // (null: the library).
    static void SetPacketSink(IPlayerPacketSink* sink) { PlayerConnection::SetPacketSink(sink); }
    static IPlayerPacketSink* GetPacketSink() { return PlayerConnection::GetPacketSink(); }

    // ---- Life marks (PlayerLifeState) ----
    PlayerLifeState& GetLifeState() { return m_Life; }
    // Whether the player's client has finished loading the map.
    bool GetMapLoadOK() const { return m_Life.MapLoadOK != 0; }
    void SetMapLoadOK(bool ok) { m_Life.MapLoadOK = ok ? 1 : 0; }
    void SetIsFirstLoginInMap(bool first) { m_Life.IsFirstLoginInMap = first ? 1 : 0; }
    bool GetIsFirstLoginInMap() const { return m_Life.IsFirstLoginInMap != 0; }
    // The not-loaded word: nonzero while the object holds no loaded player,
    // and the real-time backup skips the player.
    void SetBackupSkip(int value) { m_Life.NotLoaded = value; }
    int GetBackupSkip() const { return m_Life.NotLoaded; }
    // Set once the player's copy lists it.
    void SetFBRegistered(bool registered) { m_Life.FBRegistered = registered ? 1 : 0; }
    bool GetFBRegistered() const { return m_Life.FBRegistered != 0; }
    // Stores the flag and writes the current map's data map ID and hosted map
    // ID into the data record.
    void SetInitOK(BYTE ok);
    bool GetInitOK() const { return m_Life.InitOK != 0; }
    int32_t GetFromLineID() const { return m_Life.FromLineID; }

    // ---- Values kept for the scripts ----
    // The data-record accessors and small lookups the scripts use.
    PlayerScriptAccess& GetScriptAccess() { return m_ScriptAccess; }
    PlayerActionState& GetActionState() { return m_Action; }
    PlayerScriptValues& GetScriptValues() { return m_Values; }
    PlayerServerReplies& GetServerReplies() { return m_Replies; }
    PlayerKillList& GetKillList() { return m_KillList; }
    // The item cooldowns: the start tick stored under each key the scripts
    // use; 0 for a key without one. A key outside 0 .. 0xFFFFFFFF is refused
    // with an error line (the setter changes nothing, the getter answers 0).
    void SetItemCD(int64_t key, int32_t startTime) { m_ItemCD.Set(GetID(), key, startTime); }
    int32_t GetItemCDStartTime(int64_t key) const { return m_ItemCD.GetStartTime(static_cast<int>(m_PlayerData.PlayerID), key); }
    PlayerItemCD& GetItemCD() { return m_ItemCD; }
    IPY_XMLNode& GetWaitEvent() { return m_ActionControl.GetWaitEvent(); }
    IPY_XMLNode& GetCurrentQuestNode() { return m_ActionControl.GetCurrentQuestNode(); }
    IPY_XMLNode& GetCurrentXMLNode() { return m_ActionControl.GetCurrentXMLNode(); }
    // The player's team, not owned; null outside a team.
    Team* GetTeam() const { return m_TeamLinks.GetTeam(); }
    void SetTeam(Team* team) { m_TeamLinks.SetTeam(team); }
    // Every team that knows this object: left when the object is cleared.
    PlayerTeamLinks& GetTeamLinks() { return m_TeamLinks; }

    // ---- Parts ----
    // The player's state in the scripts' exam.
    PlayerExam* GetPlayerExam() { return &m_Exam; }
    // The addresses from which the player may act as GM.
    PlayerGMIPList& GetGMIPList() { return m_GMIPList; }
    bool IsPlayerInPermitIP() const;
    SkillManager* GetSkillManager() { return &m_SkillManager; }
    // The player's battle formations: the login loads their block, the save
    // writes it, the scripts change them.
    CBattleFormation* GetBattleFormationMgr() { return &m_BattleFormation; }

    // Makes a pet compensation from the record bytes the database server
    // delivered and appends it to the player's list. A record that cannot be
    // read is refused with an error line: null, and the list stays as it was.
    PetExpiation* AddPetExpiation(const BYTE* data, int length);
    int GetPetExpiationCount() const { return m_PetExpiations.GetCount(); }
    // Null outside 0 .. count-1.
    PetExpiation* GetPetExpiationAt(int index) const { return m_PetExpiations.GetAt(index); }
    // Deletes every pet compensation of the player.
    void ClearPetExpiation() { m_PetExpiations.Clear(); }

    // Makes an item compensation from the bytes of one serialized
    // tagExpiation and appends it to the player's list. Bytes that do not
    // read are refused with an error line: null, and the list stays as it was.
    Expiation* AddExpiation(const BYTE* data, int length);
    int GetExpiationCount() const { return m_Expiations.GetCount(); }
    // Null outside 0 .. count-1.
    Expiation* GetExpiationAt(int index) const { return m_Expiations.GetAt(index); }
    void ClearExpiation() { m_Expiations.Clear(); }

    // The player's requests to the database side about its account (coins,
    // prizes, compensations) and the records it hands over there.
    PlayerDBRequests& GetDBRequests() { return m_DBRequests; }

    // ---- Trade, requests, friends, account view ----
    // The player's side of a trade and its pending requests.
    PlayerTrade& GetTrade() { return m_Trade; }
    TradeList& GetTradeList() { return m_Trade.GetTradeList(); }
    // The friend entries the scripts keep on this map server.
    PlayerFriendList& GetFriendList() { return m_Friends; }
    // The scripts' reading of the account record, bound to it for the
    // player's whole life.
    CAccount& GetAccountView() { return m_Account; }
    // The item types the scripts forbid the player to use; emptied by Clear.
    ForbiddenTypeList& GetForbiddenItemTypes() { return m_ForbiddenItemTypes; }

    // The player's mails as the database server listed them.
    PlayerMailList& GetPlayerMail() { return m_MailList; }
    // The mail requests, the mail the player writes and the mail views.
    PlayerMailBox& GetMailBox() { return m_MailBox; }
    PlayerMail& GetPlayerEditMail() { return m_MailBox.GetPlayerEditMail(); }

    // Sends the bytes to every player standing on the valid cells within
    // `range` of this player (x and y from the player's minus range to plus
    // range - 1), found through the player manager; this player only with
    // includeSelf.
    void SendToNearbyPlayers(int range, const char* data, int length, bool includeSelf);

    // The player's escort and its pets.
    RoleTruck* GetRoleTruck() { return &m_RoleTruck; }
    RolePetMgr* GetPetMgr() { return &m_PetMgr; }

    // ---- Warehouse, stall, identify results and the scripts' list records ----
    PlayerWarehouse& GetWarehouse() { return m_Warehouse; }
    PlayerStall& GetStall() { return m_Stall; }
    PlayerShop* GetPlayerShop() { return &m_Stall.GetShop(); }
    PlayerListRecords& GetListRecords() { return m_ListRecords; }
    // The results of the player's three item services: identifying,
    // gambling and breaking stones.
    IdentifyManager* GetIdentifyManager() { return &m_IdentifyManager; }
    IdentifyManager* GetGamblingManager() { return &m_GamblingManager; }
    IdentifyManager* GetStoneBreakManager() { return &m_StoneBreakManager; }

    // ---- Items and packs ----
    // The player's packs, made from the pack configuration with the player;
    // the login places the stored items in them, the save writes them.
    RoleItemManager* GetItemManager() { return &m_ItemManager; }

    // Missions: the player's missions and their properties.
    RoleMissionManager* GetMissionManager() { return &m_MissionManager; }
    // The scripts' mission operations, forwarded to the mission manager.
    RoleMission* FindMission(DWORD missionID) { return m_MissionManager.FindMission(missionID); }
    int32_t GetMissionCount() const { return m_MissionManager.GetMissionCount(); }
    RoleMission* AddMission(DWORD missionID) { return m_MissionManager.AddMission(missionID); }
    void DelMission(DWORD missionID) { m_MissionManager.DelMission(missionID); }
    // A mission's description or state, as the scripts built its bytes, to
    // the player's own client.
    void Sync_PlayerMission(const std::string& pack);
    // The mission at that place of the list; an index outside 0 .. count-1
    // is refused with an error line: null.
    RoleMission* GetMissionByIndex(int32_t index);

    // ---- Dictionary, repeat events, GM operations, ranks and titles ----
    // Each loads and saves its own section of the save data.
    CRoleNomalDict* GetNomalDict() { return &m_NomalDict; }
    RoleRepeatEventManager* GetRepeatEventManager() { return &m_RepeatEvents; }
    GMOperManager* GetGMOperManager() { return &m_GMOperManager; }
    CPlayerDienstgradManager* GetDienstgradManager() { return &m_DienstgradManager; }

protected:
    // The object stands for another player now: the views of the player and
    // of every part it hands out go, so that a script that kept one is
    // refused rather than handed the next player.
    void OnUniqueIDRenewed() override;

private:
    PlayerConnection m_Connection;
    ScriptViewHolder<Player> m_View;
    tagDBPlayer m_PlayerData;
    tagDSAccount m_AccountData;
    PlayerLifeState m_Life;
    PlayerActionState m_Action;
    PlayerScriptValues m_Values;
    PlayerServerReplies m_Replies;
    PlayerKillList m_KillList;
    PlayerItemCD m_ItemCD;
    PlayerScriptAccess m_ScriptAccess{*this};
    // Position, movement and action state; attribute and money setters;
    // player state accessors and small client packets.
    PlayerActionControl m_ActionControl{*this};
    PlayerCombat m_Combat{*this};
    PlayerAttributeSetters m_Attributes{*this};
    PlayerStateAccess m_StateAccess{*this};
    PlayerExtraAttributes m_ExtraAttributes{*this};
    PlayerTeamLinks m_TeamLinks{*this};
    PlayerGMIPList m_GMIPList;
    PlayerExam m_Exam;
    SkillManager m_SkillManager{this};
    CBattleFormation m_BattleFormation{this};
    AList<PetExpiation> m_PetExpiations{true};
    AList<Expiation> m_Expiations{true};
    PlayerDBRequests m_DBRequests{*this};
    PlayerMailList m_MailList;
    PlayerMailBox m_MailBox{*this};
    PlayerTrade m_Trade{*this};
    PlayerFriendList m_Friends;
    CAccount m_Account{m_AccountData};
    ForbiddenTypeList m_ForbiddenItemTypes;
    CBuffStateManager m_IncBuff{this, bfIncBuff};
    CBuffStateManager m_EquipBuff{this, bfEquipBuff};
    CBuffStateManager m_MapBuff{this, bfMapBuff};
    CBuffStateManager m_PassiveBuf{this, btPassiveBuf};
    RoleTruck m_RoleTruck{this};
    RolePetMgr m_PetMgr;
    // Items and packs.
    RoleItemManager m_ItemManager;
    // Missions.
    RoleMissionManager m_MissionManager{this};
    // Dictionary, repeat events, GM operations, ranks and titles.
    CRoleNomalDict m_NomalDict{this};
    RoleRepeatEventManager m_RepeatEvents{this};
    GMOperManager m_GMOperManager{this};
    CPlayerDienstgradManager m_DienstgradManager{this};
    // Warehouse, stall, identify results and the scripts' list records.
    PlayerWarehouse m_Warehouse{*this};
    PlayerStall m_Stall{*this};
    PlayerListRecords m_ListRecords{*this};
    IdentifyManager m_IdentifyManager{this};
    IdentifyManager m_GamblingManager{this};
    IdentifyManager m_StoneBreakManager{this};

    // ---- Change of map: leaving (PlayerChangeMap), arriving (PlayerMapArrival) ----
public:
    PlayerChangeMap& GetChangeMap() { return m_ChangeMap; }
    PlayerMapArrival& GetMapArrival() { return m_MapArrival; }
    void ChangeMapInit() { m_MapArrival.ChangeMapInit(); }

private:
    PlayerChangeMap m_ChangeMap{*this};
    PlayerMapArrival m_MapArrival{*this};
};

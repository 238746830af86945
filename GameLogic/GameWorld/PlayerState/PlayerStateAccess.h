#pragma once
// The short-lived game state that the scripts keep on a player and read back:
// timers of game events, the preparation, team level, vehicle, reborn point,
// offline minutes and the like, in the player's data record or its
// PlayerScriptValues and PlayerActionState; and the small fixed packets that
// some of them send: to the client, to every player that sees the player
// (the player included), or to the GameServer. It also builds the two
// member packets that a team sends to its other members.
//
// The player always holds its data record (an empty pool slot holds a zeroed
// one), so every record field here is read and written without a test.
// Property refreshes go through the player's SendPropertyRefresh: none while
// the refresh state is off.
#include <cstdint>
#include <string>

#include "GameObjRef.h"
#include "foundation/BaseType.h"

class GameNPC;
class Player;
class RoleRepeatEvent;
class Truck;

class PlayerStateAccess
{
public:
    explicit PlayerStateAccess(Player& player) : m_Player(player) {}
    PlayerStateAccess(const PlayerStateAccess&) = delete;
    PlayerStateAccess& operator=(const PlayerStateAccess&) = delete;

    // Forgets the NPC that carries the player and the player's truck object.
    void Clear();

    // ---- Data record fields ----
    int32_t GetOfflineMinutes() const;
    void SetOfflineMinutes(int32_t minutes);
    int32_t GetTeamID() const;
    // With notify: refresh TeamID to the viewers and the player.
    void SetTeamID(int32_t teamID, bool notify);
    BYTE GetAttackMode() const;
    void SetAttackMode(BYTE mode);
    WORD GetRebornMapID() const;
    void SetRebornMapID(WORD mapID);
    WORD GetRebornPosX() const;
    void SetRebornPosX(WORD x);
    WORD GetRebornPosY() const;
    void SetRebornPosY(WORD y);
    BYTE GetBackpackLV() const;
    BYTE GetWarehouseLV() const;
    // Store the level, then refresh it to the client.
    // The record keeps the low 8 bits; the refresh carries the full value.
    void SetBackpackLV(int32_t level);
    void SetWarehouseLV(int32_t level);
    int32_t GetGoldPaper() const;
    int32_t GetSilverPaper() const;
    // A negative amount is stored as 0; then refreshed to the client.
    void SetGoldPaper(int32_t amount);
    void SetSilverPaper(int32_t amount);
    std::string GetLogoffTime() const;
    // Zero-fills the 30-byte field, then copies at most 30 bytes of the text.
    void SetLogoffTime(const std::string& text);

    // ---- The player's own values ----
    int32_t GetPrepareTime() const;
    void SetPrepareTime(int32_t time);
    int32_t GetPrepareState() const;
    // Enters the preparing action first (which queues "PlayerChangeAction"),
    // then stores the state.
    void SetPrepareState(int32_t state);
    int32_t GetPrepareID() const;
    void SetPrepareID(int32_t id);
    int32_t GetPersistBuffTick() const;
    void SetPersistBuffTick(int32_t tick);
    int32_t GetTeamLV() const;
    // With notify: refresh TeamLV (second value 1) to the client.
    void SetTeamLV(int32_t level, bool notify);
    int32_t GetProficiencyRate() const;
    void SetProficiencyRate(int32_t rate);
    // The NPC that carries the player and the player's escort truck object:
    // null once they are gone.
    GameNPC* GetCarryerNPC() const;
    void SetCarryerNPC(GameNPC* npc);
    Truck* GetTruck() const;
    void SetTruck(Truck* truck);
    int32_t GetPickupDist() const;
    // Stores, then refreshes to the client.
    void SetPickupDist(int32_t distance);
    BYTE GetCanAttack() const;
    void SetCanAttack(BYTE canAttack);
    int32_t GetPlayerType() const;
    int32_t GetMaxMP() const;
    int32_t GetTeamHPMPSyncTick() const;
    void SetTeamHPMPSyncTick(int32_t tick);
    int32_t GetPosInfoTick() const;
    void SetPosInfoTick(int32_t tick);
    int32_t GetPlayerVehicle() const;
    void SetPlayerVehicle(int32_t vehicle);
    int32_t GetPlayerNameColor() const;
    // Stores, then refreshes to the viewers and the player.
    void SetPlayerNameColor(int32_t colour);
    int32_t GetLastChangeEquipTick() const;
    void SetLastChangeEquipTick(int32_t tick);
    int32_t GetResetItemTick() const;
    void SetResetItemTick(int32_t tick);
    int32_t GetShowFaceTick() const;
    void SetShowFaceTick(int32_t tick);
    int32_t GetGameEventTick() const;
    void SetGameEventTick(int32_t tick);
    int32_t GetPlayerGameEvent() const;
    void SetPlayerGameEvent(int32_t gameEvent);
    int32_t GetDanceEventTick() const;
    void SetDanceEventTick(int32_t tick);
    int32_t GetFishEventTick() const;
    void SetFishEventTick(int32_t tick);
    BYTE GetHaveGameBuff() const;
    void SetHaveGameBuff(BYTE have);

    // ---- Small packets: one row each in PlayerStateAccess.rows ----
#define PLAYER_NOTICE(name, params, ...) void name params;
#include "PlayerStateAccess.rows"
#undef PLAYER_NOTICE
    // The player's truck is gone, to the GameServer (nothing without a truck
    // ID).
    void GameServer_DelTruck();
    // The time stamp of the current logic pass, as a refresh to the client.
    void Sync_ClientTick();
    // To the viewers and the player; nothing without a truck object.
    void Sync_GetOnTruck(BYTE value);

    // ---- Records for the other servers of the cluster ----
    // The player has finished its initialisation on every server (logged).
    void SendToBServerServerInitOK();
    // A server log record of the player for the database side; while the
    // event shell is up it takes the events instead: a warning, nothing sent.
    void DataServer_Rec(int32_t logType, int32_t value1, int32_t value2, const std::string& text, int32_t lastValue);
    void Interface_SaveCard(BYTE kind, const std::string& text1, const std::string& text2);
    void Interface_GoldRec(int32_t first, int32_t second, const std::string& text, int32_t third, int32_t fourth);

    // ---- The player's repeat events (its RoleRepeatEventManager) ----
    // The event of the ID, made with counter 0 when missing; null, logged,
    // for an ID the saved record cannot carry.
    RoleRepeatEvent* GetRepeatEvent(int eventID);
    int GetRepeatCount();
    // Null outside 0 .. count-1.
    RoleRepeatEvent* GetRepeatEventAt(int index);
    // Deletes every event of the player.
    void ClearRepeat();

    // ---- For the player's team ----
    // The member HP and MP packet of this player; empty for an empty slot.
    std::string BuildTeamMemberHPMP();
    // The member position packet of this player.
    std::string BuildTeamMemberPos();

private:
    Player& m_Player;
    GameObjRef m_CarryerNPC;
    GameObjRef m_Truck;
};

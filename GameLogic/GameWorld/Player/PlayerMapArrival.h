#pragma once
// A player that came to this map server by a change of map: the remap record
// it arrived with, from which a script has its escort truck, summons and
// summoned pets made again here (InitChangeMapPlayerSummonInfo); where it
// came from, kept in its data record; and the notice that tells the client why
// a target map refused it. Beside them the small packets of the change-of-map
// road: the load state to the GameServer, the truck's place to the client and
// the answer to a logout without save.
#include <cstdint>
#include <string>
#include <vector>

#include "tagMGPlayerRemap.h"
#include "foundation/BaseType.h"

class Actor;
class Player;
struct tagMGSummonBuff;

class PlayerMapArrival
{
public:
    explicit PlayerMapArrival(Player& player) : m_Player(player) {}
    PlayerMapArrival(const PlayerMapArrival&) = delete;
    PlayerMapArrival& operator=(const PlayerMapArrival&) = delete;

    // Forgets the arrival record.
    void Clear() { m_Remap = tagMGPlayerRemap(); }

    // The record the player arrived with, kept whole.
    void SetPlayerRemap(const tagMGPlayerRemap& remap) { m_Remap = remap; }
    const tagMGPlayerRemap& GetPlayerRemap() const { return m_Remap; }
    BYTE GetLastMapPlayerVehicle() const { return m_Remap.LastVehicle; }
    BYTE GetLastMapPlayerRidehorseState() const { return m_Remap.LastRidehorseState; }

    // The scripts' data that travel with the player from map to map, at most
    // MaxMapTransferUserData bytes: longer data are refused with a line and
    // the data held stay.
    static constexpr int MaxMapTransferUserData = 20480;
    bool SetMapTransferUserData(const std::string& data);

    // Shows the client its line, then makes the carried truck (the first
    // one), summons and summoned pets again at the player's place, with their
    // carried values and buffs. A pet the player no longer has, or a buff of a
    // kind the creature has no list for, is logged and skipped; the rest goes
    // on.
    void InitChangeMapPlayerSummonInfo();

    // Where the player came from, in its data record. A getter whose field is
    // still 0 takes the player's current place, stores it and answers it.
    int32_t GetFromMapID();
    int32_t GetFromCopyMapID();
    int32_t GetFromPosX();
    int32_t GetFromPosY();
    int32_t GetFromDataMapID();
    void SetFromMapID(int32_t mapID);
    void SetFromCopyMapID(int32_t copyMapID);
    void SetFromPosX(int32_t x);
    void SetFromPosY(int32_t y);
    void SetFromDataMapID(int32_t dataMapID);
    // The first step on this map after a change of map, for a player whose
    // mark is set: the place the record carried, not yet placed in the grid,
    // the class script "ChangeMapInit" queued, the mark cleared.
    void ChangeMapInit();
    BYTE GetChangeMapNeedInit() const;
    void SetChangeMapNeedInit(BYTE needInit);

    // Tells the client why the target map could not be entered (the cme code
    // of the GameServer's answer; 9: the text is the message key; 5: the
    // target's entry period), then, on an ordinary map, ends the player's
    // event and lets it move again.
    void Notify_TargetMapServerCanotEnter(int32_t mapID, int32_t reason, const std::string& text);

    // To the GameServer: the state of the player's map loading.
    void GameServer_SetLoadMapState(BYTE state);
    // To the client: where the player's escort truck stands; nothing without
    // a truck.
    void Sync_TruckPosInfo();
    // The GameServer relayed a logout that asks for no save: the balance
    // server is answered and the player leaves the map unsaved.
    void SendToBalanceServerPlayerLogoutNoSaveOKAndClear();

private:
    // Gives the creature the carried buffs, each to the list of its kind.
    void RestoreBuffs(Actor& creature, const std::vector<tagMGSummonBuff>& buffs, DWORD now);

    Player& m_Player;
    tagMGPlayerRemap m_Remap;
};

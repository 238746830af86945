#pragma once
// A player leaving this map server for another map, copy or line, in the three
// steps that the scripts drive through the GameServer: the ask
// (ResetWorldPosReq, tagMBChangeMapRequest), the GameServer's answer
// (tagBMCanChangeMap, kept here until the next one), and the departure
// (DoResetWorldPosAndClear), which packs the player's whole state into one
// tagMGPlayerRemap for the map server that takes it, sends it and gives the
// Player object back to the pool.
//
// It also keeps the NPCs that the scripts want made again on the new map: a
// list that travels with every change of map. The tick of the last ask and
// the change-line flag live in the player's PlayerScriptValues, the scripts'
// transfer data in its PlayerLifeState; the record the player arrived with is
// PlayerMapArrival's.
#include <cstdint>
#include <string>
#include <vector>

#include "tagBMCanChangeMap.h"
#include "tagMGCreateNPC.h"
#include "foundation/BaseType.h"

class Player;

class PlayerChangeMap
{
public:
    explicit PlayerChangeMap(Player& player) : m_Player(player) {}
    PlayerChangeMap(const PlayerChangeMap&) = delete;
    PlayerChangeMap& operator=(const PlayerChangeMap&) = delete;

    // Forgets the stored answer and the NPC list.
    void Clear();

    // Tells the client its new map (the data map ID of the map list's record)
    // and place; a map the list lacks is logged and nothing is sent.
    void Sync_SetWorldPos(int32_t mapID, int32_t x, int32_t y);
    // Asks the other servers to move the player: the map, place, change type,
    // line (-1 the player's own line, -2 a random copy of the map) and the
    // scripts' message; with keepCopy the player keeps its copy. An unknown
    // map lets the player move again and asks nothing; an unknown data map or
    // a negative line other than -1 and -2 asks nothing; a line the data map
    // lacks takes a random one. Every refusal is logged.
    void ResetWorldPosReq(int32_t mapID, int32_t x, int32_t y, BYTE changeType, int32_t line, const std::string& msg,
                          bool keepCopy = false);
    int32_t GetResetWorldPosAskTick() const;

    // The GameServer's answer, kept whole until the next one.
    void SetCanChangeMapAnswer(const tagBMCanChangeMap& answer) { m_Answer = answer; }
    const tagBMCanChangeMap& GetCanChangeMapAnswer() const { return m_Answer; }
    BYTE GetChangeMapErrorCode() const { return m_Answer.ErrorCode; }
    BYTE GetChangeMapTakeTruck() const { return m_Answer.TakeTruck; }
    void SetChangeMapTakeTruck(BYTE take) { m_Answer.TakeTruck = take; }
    // The answer was an accept: the scripts decide with "PlayerCanResetWorldPos"
    // whether and when the player leaves.
    void PlayerCanResetWorldPos();

    // Leaves for the stored answer's map, copy and place, with the truck when
    // the answer takes it: the client is told its new place, the remap record
    // goes to the GameServer with the player's save body, account, truck,
    // summons, summoned pets (then recalled), the NPC list and the scripts'
    // data, and the player is removed from the map and marked logged off.
    // When the map the player is on has no record in the game data, the player
    // cannot be packed: it stays where it stands, its client is told that the
    // target cannot be entered, and false is answered.
    bool DoResetWorldPosAndClear();

    // ---- The NPCs made again on the new map ----
    void AddChangeMapTakeCreateNPC(DWORD npcID, WORD count) { m_CreateNPCs.push_back({npcID, count}); }
    void ClearChangeMapTakeCreateNPC() { m_CreateNPCs.clear(); }
    int GetChangeMapTakeNPCCount() const { return static_cast<int>(m_CreateNPCs.size()); }
    // 0 outside 0 .. count - 1.
    DWORD GetChangeMapTakeNPCIDByIndex(int index) const;
    WORD GetChangeMapTakeNPCCountByIndex(int index) const;

    // Tells the GameServer that the player's team goes into a dungeon.
    void GameServer_TeamEnterFB(BYTE value);

    // Stores the data map ID in the data record's MapID.
    void SetDBDataMapID(int32_t dataMapID);

private:
    Player& m_Player;
    tagBMCanChangeMap m_Answer;
    std::vector<tagMGCreateNPC> m_CreateNPCs;
};

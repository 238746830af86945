#pragma once
// The players' save packets of one real-time backup, gathered over as many
// logic passes as it takes: each pass takes the packets of players not yet
// taken until its time budget is spent, so that no pass is held long however
// many players are online. Each packet is taken whole in one pass: every
// player's entry is one consistent picture of that player.
//
// A packet belongs to the player object it was taken of (its GameObjRef):
// a player who leaves the map (logout, change of map) is cleared, and his
// packet, older than the save his leaving sent, is dropped; if he comes back
// before the gathering ends, his new object is taken again. A restore after
// a crash would otherwise send the older packet over the newer save.
//
// The gathering is complete once a whole round of the online list finds every
// loaded player taken: players who arrived meanwhile are in it too.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "GameLogic/GameWorld/Objects/GameObjRef.h"
#include "foundation/BaseType.h"

class Player;
class PlayerManager;

class BackupGatherer
{
public:
    // A player the backups hold: his data are loaded and he has an ID.
    static bool IsSaved(Player* player);

    // Starts a gathering; the packets of the last one are given up.
    void Begin();
    bool IsActive() const { return m_Active; }

    // Takes the save packets (of that save type) of players not yet taken, at
    // least one, then more while less than `budgetMs` has passed. True when
    // the gathering is complete.
    bool Step(PlayerManager& players, BYTE saveType, double budgetMs);

    // Ends a complete gathering: the packets of the players still online (as
    // the objects they were taken of), in the order of the online list.
    std::vector<std::string> Take(PlayerManager& players);

    // Gives the gathering up (its packets are dropped).
    void Drop();

    // Packets taken by the current gathering so far (dropped ones included).
    int32_t GetTakenCount() const { return m_Taken; }

private:
    struct Snapshot
    {
        GameObjRef Of;
        std::string Packet;
    };
    bool IsTaken(Player& player) const;

    bool m_Active = false;
    int32_t m_Cursor = 0;
    int32_t m_RoundTaken = 0;
    int32_t m_Taken = 0;
    std::unordered_map<DWORD, Snapshot> m_Snapshots; // by player ID
};

#pragma once
// The players' save packets of one real-time backup, gathered over as many
// logic passes as it takes: each pass takes the packets of players not yet
// taken while its time budget has room for one more at the expected cost of
// a player (PassBudget), so that no pass is held long however many players
// are online. Each packet is taken whole in one pass: every player's entry is
// one consistent picture of that player.
//
// A packet belongs to the player object it was taken of (its GameObjRef):
// a player who leaves the map (logout, change of map) is cleared, and his
// packet, older than the save his leaving sent, is dropped; if he comes back
// before the gathering ends, his new object is taken again. A restore after
// a crash would otherwise send the older packet over the newer save.
//
// The gathering is complete once a whole round of the online list finds every
// loaded player taken: players who arrived meanwhile are in it too. That round
// runs only in a pass that has taken no packet, and it also writes down the
// order of the backup's entries, so that the pass that ends the gathering
// hands its packets over at once, without copying them.
//
// The packets go over in a Batch, which comes back once they are written:
// the next gathering reuses its room, and a steady backup takes no new memory
// for its lists.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PassBudget.h"
#include "GameLogic/GameWorld/Objects/GameObjRef.h"
#include "foundation/BaseType.h"

class Player;
class PlayerManager;

class BackupGatherer
{
public:
    // The packets of a complete gathering.
    struct Batch
    {
        std::vector<std::string> Packets; // as they were taken
        std::vector<int32_t> Order;       // the packets of the backup, in the online order
    };

    // A player the backups hold: his data are loaded and he has an ID.
    static bool IsSaved(Player* player);

    // Starts a gathering; the packets of the last one are given up.
    void Begin();
    bool IsActive() const { return m_Active; }

    // Takes the save packets (of that save type) of players not yet taken, at
    // least one, then more while a player at the expected cost still ends
    // within `budgetMs` of the pass. True when the gathering is complete.
    bool Step(PlayerManager& players, BYTE saveType, double budgetMs);

    // Ends a complete gathering: its batch, whose Order lists the packets of
    // the players still online (as the objects they were taken of) in the
    // order of the online list.
    std::shared_ptr<Batch> Take();
    // A batch whose packets are written comes back, emptied here, for a later
    // gathering to reuse. From any thread.
    void GiveBack(const std::shared_ptr<Batch>& batch);

    // Gives the gathering up (its packets are dropped).
    void Drop();

    // Packets taken by the current gathering so far (dropped ones included).
    int32_t GetTakenCount() const { return m_Batch ? static_cast<int32_t>(m_Batch->Packets.size()) : 0; }
    // The expected cost of a player's packet, in ms.
    double GetEstimateMs() const { return m_Budget.GetEstimateMs(); }

private:
    // A player object this gathering took, found by its address: the round
    // that ends the gathering then reads the online list and this table, and
    // no player object, which after all the packets is no longer in the cache.
    // The object is still the player taken while its reference holds: a
    // player object is cleared (and renewed) when its player leaves.
    struct Mark
    {
        Player* Who = nullptr;
        GameObjRef Of;
        uint32_t Gathering = 0; // the gathering that took him; older marks are free
        int32_t Packet = 0;
    };
    // The mark of that object in this gathering, or the free place for it.
    Mark& Find(Player* player);
    // The packet of the player taken by this gathering, or -1.
    int32_t PacketOf(Player* player);
    // Room for `count` marks at most half full.
    void MakeRoom(size_t count);

    bool m_Active = false;
    uint32_t m_Gathering = 0; // counts the gatherings: older marks are stale
    int32_t m_Cursor = 0;
    int32_t m_RoundTaken = 0;
    std::vector<Mark> m_Marks; // open addressing; the size is a power of two
    std::shared_ptr<Batch> m_Batch;
    std::mutex m_SpareLock;
    std::shared_ptr<Batch> m_Spare; // a written batch, for the next gathering
    PassBudget m_Budget;
};

#pragma once
// The saves that the link to the GameServer never sent, or that the
// GameServer never acknowledged (a logout's, a change of map's, a script's,
// the daily save, a player's entry of crash data that came back), kept as
// real-time backup entries, the last one of each player, until the process
// ends: every backup from then on holds them for the players no longer
// online, and the next start sends them to the GameServer with the crash
// data. A player still online is backed up as he is now, which is newer than
// any save he sent.
//
// The link gives its kept packets back in the order they were sent, so the
// last save kept of a player is the last one he sent.
//
// A player whose request that moves items, gold or mail was lost with the
// link is withheld: from then on neither his state online nor a save he sent
// later goes into a backup (they would carry what the request moved without
// the request). He comes back at his state at the end of the last logic pass
// before that request in which requests of his went out, all of which reached
// the GameServer (his checkpoint, SaveCheckpoints), else at his last save
// before the request; what he did after that pass is undone for him.
// The granularity is the pass: a request lost in the same pass as one that
// reached the GameServer brings him back to before both, to his checkpoint of
// an earlier pass, else to his last save.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "BackupGatherer.h"
#include "foundation/BaseType.h"

class KeptSaves
{
public:
    // Keeps a player's save body as his backup entry, in place of an older
    // one; nothing for a withheld player.
    void Keep(DWORD playerID, const std::string& body);
    // Withholds the player; the save kept of him before stays.
    void Withhold(DWORD playerID);
    // Withholds the player, who comes back at that backup entry (a whole
    // entry, as the backup takes it of a player online), in place of the
    // save kept of him before.
    void WithholdAt(DWORD playerID, const std::string& entry);
    bool IsWithheld(DWORD playerID) const { return m_Withheld.count(playerID) != 0; }
    // Takes the withheld players out of the backup's batch, then adds the
    // entries of the players that it does not hold, after its own.
    void AddTo(BackupGatherer::Batch& batch) const;

private:
    std::map<DWORD, std::string> m_Entries; // by player ID
    std::set<DWORD> m_Withheld;
};

// The checkpoints of the players of a map who wrote requests that move
// items, gold or mail: at the end of a pass in which such a request of a
// player's went out, his backup entry as he is then, marked with the number
// of the last packet the link's unsent filter had taken by then. Should a
// request of his numbered n be lost, his latest checkpoint marked below n
// holds him with every request of his before it and nothing of it.
//
// A save of his that goes out (a logout, a change of map, the daily save,
// a script's) is newer than his checkpoints: they go, and the saves kept
// govern. Once every packet up to a mark is settled and he has not been
// withheld, his checkpoints before his latest one so settled go: nothing
// before it can be lost any more. A player with no request costs nothing.
// The notes come from the threads that send; the rest from the pass.
class SaveCheckpoints
{
public:
    // A request of his (that moves items, gold or mail) went out.
    void NoteRequest(DWORD playerID);
    // A save of his went out: his checkpoints go.
    void NoteSave(DWORD playerID);
    // The players whose requests went out since the last call, each once.
    std::vector<DWORD> TakeNoted();
    // His backup entry at the end of a pass, the link's filtered count then
    // its mark.
    void Add(DWORD playerID, uint64_t mark, std::string entry);
    // His latest checkpoint marked below `number` into `entry`, and all his
    // checkpoints gone (he is withheld from now on); false when he has none
    // so marked.
    bool TakeBefore(DWORD playerID, uint64_t number, std::string& entry);
    // Every packet numbered up to `settled` is acknowledged or has been
    // taken back: each player keeps his latest checkpoint marked up to it
    // and those after; a player not `online` any more keeps none up to it.
    template <typename Online>
    void Prune(uint64_t settled, Online online);
    size_t CountOf(DWORD playerID) const;

private:
    struct Checkpoint
    {
        uint64_t Mark = 0;
        std::string Entry;
    };
    mutable std::mutex m_Lock;
    std::vector<DWORD> m_Noted;
    std::unordered_map<DWORD, std::deque<Checkpoint>> m_Of; // by player ID, oldest first
};

template <typename Online>
void SaveCheckpoints::Prune(uint64_t settled, Online online)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto it = m_Of.begin(); it != m_Of.end();)
    {
        std::deque<Checkpoint>& of = it->second;
        // The latest settled one stays while he is online.
        while (of.size() > 1 && of[1].Mark <= settled)
            of.pop_front();
        if (!of.empty() && of.front().Mark <= settled && !online(it->first))
            of.pop_front();
        it = of.empty() ? m_Of.erase(it) : std::next(it);
    }
}

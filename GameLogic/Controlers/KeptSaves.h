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
// the request), and he comes back at his last save before that request.
#include <map>
#include <set>
#include <string>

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
    bool IsWithheld(DWORD playerID) const { return m_Withheld.count(playerID) != 0; }
    // Takes the withheld players out of the backup's batch, then adds the
    // entries of the players that it does not hold, after its own.
    void AddTo(BackupGatherer::Batch& batch) const;

private:
    std::map<DWORD, std::string> m_Entries; // by player ID
    std::set<DWORD> m_Withheld;
};

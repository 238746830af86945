#pragma once
// The saves that the link to the GameServer never sent (a logout's, a change
// of map's, a script's or the daily save), kept as real-time backup entries,
// the newest one of each player, until the process ends: every backup from
// then on holds them for the players no longer online, and the next start
// sends them to the GameServer with the crash data. A player still online is
// backed up as he is now, which is newer than any save he sent.
#include <map>
#include <string>

#include "BackupGatherer.h"
#include "foundation/BaseType.h"

class KeptSaves
{
public:
    // Keeps a player's save body as his backup entry, in place of an older one.
    void Keep(DWORD playerID, const std::string& body);
    // Adds the entries of the players that the backup's batch does not hold,
    // after its own.
    void AddTo(BackupGatherer::Batch& batch) const;

private:
    std::map<DWORD, std::string> m_Entries; // by player ID
};

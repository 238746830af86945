#pragma once
// The players of a map, or of one copy, by name.
#include <string>

#include "foundation/AIndexListPro.h"

class Player;

using PlayerNameIndex = AIndexListPro<std::string, Player>;

// Moves a player's entry from its old name to a new one. False when no player
// has the old name (nothing changes), or when the new name is taken: the old
// entry goes all the same, since the player no longer goes by it, and the new
// name stays with the player that holds it, so the moved player is then found
// under neither name.
inline bool MovePlayerNameEntry(PlayerNameIndex& names, const std::string& oldName, const std::string& newName)
{
    Player* player = names.Find(oldName);
    if (!player)
        return false;
    names.DeleteKey(oldName);
    if (names.Find(newName))
        return false;
    names.AddUnsorted(newName, player);
    return true;
}

// Removes the entry of a leaving player's name, only when it is that
// player's: after a refused move another player may hold the name. False when
// nothing was removed.
inline bool RemovePlayerNameEntry(PlayerNameIndex& names, const std::string& name, const Player* player)
{
    return names.Find(name) == player && names.DeleteKey(name);
}

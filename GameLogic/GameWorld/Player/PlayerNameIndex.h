#pragma once
// The players of a map, or of one copy, by name.
#include <string>

#include "foundation/AIndexListPro.h"

class Player;

using PlayerNameIndex = AIndexListPro<std::string, Player>;

// Moves a player's entry from its old name to a new one: false when no player
// has the old name, or when the new name is taken (the player then keeps the
// old entry).
inline bool MovePlayerNameEntry(PlayerNameIndex& names, const std::string& oldName, const std::string& newName)
{
    Player* player = names.Find(oldName);
    if (!player || names.Find(newName))
        return false;
    names.DeleteKey(oldName);
    names.AddUnsorted(newName, player);
    return true;
}

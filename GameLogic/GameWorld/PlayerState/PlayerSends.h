#pragma once
// The two ways the player's small records leave: to the player's own client,
// and to every player that sees the player, then the player itself. Every
// sender over a player (its notices, its state, its actions) sends through
// this one pair, so that a change of either route is made in one place.
#include <string>

class Player;

class PlayerSends
{
public:
    // Destination 1 with flag 0: refused there for a player that cannot
    // receive (logged off, empty, client sends switched off).
    static void ToClient(Player& player, const std::string& bytes);
    // The player's NotifyAll with include-self and no limit.
    static void ToSightAndSelf(Player& player, const std::string& bytes);
};

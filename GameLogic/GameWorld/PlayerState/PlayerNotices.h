#pragma once
// The notices and small views that the scripts send a player's client: timers,
// item and experience gains, failed attacks and item placements, event
// results, centred and dungeon messages, windows and speech bubbles; and a
// few that every player who sees the player gets too. Each builds one packet
// of the script's values, cut to the widths of its fields, and sends it: one
// row each of PlayerNotices.rows.
//
// It keeps nothing: a sender over one player, made where it is needed.
#include <cstdint>
#include <string>
#include <vector>

#include "tagNotifyStr.h"
#include "foundation/BaseType.h"

class Player;

class PlayerNotices
{
public:
    explicit PlayerNotices(Player& player) : m_Player(player) {}

#define PLAYER_NOTICE(name, params, ...) void name params;
#include "PlayerNotices.rows"
#undef PLAYER_NOTICE

private:
    Player& m_Player;
};

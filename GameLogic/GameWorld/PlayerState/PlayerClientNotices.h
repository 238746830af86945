#pragma once
// The records with which the scripts' features tell a player's client that a
// step is done: result bytes, states, counters, text panels and chat lines,
// most of them the script's values alone (cut to the widths of their fields),
// a few with the player's ID or position; and the raw bytes that the scripts
// build themselves. Each notice that fills a record and sends it is one row
// of PlayerClientNotices.rows; the others are written here by hand.
//
// It keeps nothing: a sender over one player, made where it is needed.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerClientNotices
{
public:
    explicit PlayerClientNotices(Player& player) : m_Player(player) {}

#define PLAYER_NOTICE(name, params, ...) void name params;
#include "PlayerClientNotices.rows"
#undef PLAYER_NOTICE

    // A nearby chat line of a player online on this map, with its name and
    // ID; nothing when no such player is online.
    void Sync_ChatArea(DWORD talkerID, const std::string& text, DWORD value, const std::string& extra);

    // ---- What the scripts built themselves ----
    // The bytes as they are, to the client (an empty packet too).
    void SendFakePack(const std::string& bytes);
    // The whole pack of that type, when the player has one.
    void Sync_PackItem(int32_t packType);

private:
    Player& m_Player;
};

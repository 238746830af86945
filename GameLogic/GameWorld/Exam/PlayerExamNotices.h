#pragma once
// What a player's client is sent of the scripts' exam: the exam begins or
// ends, the answer is taken and marked, and the player's current question.
// The copy-wide broadcasts of the same records are the copy's player list's
// (MapCopyPlayerManager).
//
// It keeps nothing: a sender over one player, made where it is needed.
#include "foundation/BaseType.h"

class Player;

class PlayerExamNotices
{
public:
    explicit PlayerExamNotices(Player& player) : m_Player(player) {}

#define PLAYER_NOTICE(name, params, ...) void name params;
#include "PlayerExamNotices.rows"
#undef PLAYER_NOTICE

    // Stamps the player's exam with the pass's tick as the moment its
    // question went out, then sends the question (tagExamSubject).
    void Sync_PlayerSubject();

private:
    Player& m_Player;
};

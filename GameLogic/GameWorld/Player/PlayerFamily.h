#pragma once
// A player's family as this map server knows it, and its family and billboard
// requests. The GameServer keeps the families and the billboards; the map
// keeps the few family values of its player (the name and last week's active
// value in the data record, the rest in the player's script values), shows
// them to the player's client and its viewers, and hands the scripts'
// requests on. Nothing here waits for an answer: the GameServer's answers
// reach the scripts as its own packets.
//
// It keeps nothing: a sender over one player, made where it is needed.
#include <cstdint>
#include <string>

class Player;

class PlayerFamily
{
public:
    // The most bytes of a family name: the data record's field keeps its
    // last byte for the terminating zero.
    static constexpr int kFamilyNameMax = 32;

    explicit PlayerFamily(Player& player) : m_Player(player) {}

#define PLAYER_NOTICE(name, params, ...) void name params;
#include "PlayerFamily.rows"
#undef PLAYER_NOTICE

    // ---- Requests that keep what they ask for ----
    // The state is kept whole; the GameServer is told its low byte.
    void GameServer_SetPlayerViewFamilyState(int32_t state);
    void GameServer_SetWatchBillboardState(int32_t state);
    int32_t GetViewFamilyState() const;
    int32_t GetWatchBillboardState() const;

    // ---- The family values ----
    // The family name of the data record ("" when none).
    std::string GetFamilyName() const;
    // The field is zeroed and takes at most kFamilyNameMax bytes of the
    // name, so that it always ends with a zero. Nobody is told: the scripts
    // follow with one of the refreshes.
    void SetFamilyName(const std::string& name);
    int32_t GetFamilyLV() const;
    // Kept, and the player's own client is shown it.
    void SetFamilyLV(int32_t level);
    int32_t GetFamilyMemberLV() const;
    void SetFamilyMemberLV(int32_t level);
    int32_t GetFamilyLastWeekActiveValue() const;
    void SetFamilyLastWeekActiveValue(int32_t value);
    // The player's own active value of last week (data record); setting it
    // shows it to the player's own client.
    int32_t GetLastWeekFamilyActiveValue() const;
    void SetLastWeekFamilyActiveValue(int32_t value);

private:
    Player& m_Player;
};

#pragma once
// The two client lists that the scripts fill entry by entry and send as
// often as they like: the player's screen directions and the dungeon event
// list. Sending empties neither; the scripts clear them.
//
// A list record counts its entries in one byte: at most 255 entries are kept,
// a further one is refused with a warning, so that the count sent always
// matches the entries that follow it.
#include <vector>

#include "tagFBEventList.h"
#include "tagScreenDirection.h"

class Player;

class PlayerListRecords
{
public:
    static constexpr int MaxEntries = 0xFF;

    explicit PlayerListRecords(Player& player) : m_Player(player) {}
    PlayerListRecords(const PlayerListRecords&) = delete;
    PlayerListRecords& operator=(const PlayerListRecords&) = delete;

    // Each value keeps its low 16 bits.
    void AddScreenDirection(int32_t value1, int32_t value2);
    void ClearScreenDirection() { m_ScreenDirection.Items.clear(); }
    int32_t GetScreenDirectionCount() const { return static_cast<int32_t>(m_ScreenDirection.Items.size()); }
    void Sync_ScreenDirection();

    void ClearFBEventListPack() { m_FBEventList.Items.clear(); }
    void AddFBEventInfo(int32_t value1, int32_t value2, int32_t value3);
    int32_t GetFBEventCount() const { return static_cast<int32_t>(m_FBEventList.Items.size()); }
    void Sync_FBEventList();

private:
    Player& m_Player;
    tagScreenDirection m_ScreenDirection;
    tagFBEventList m_FBEventList;
};

#pragma once
// The item list of a store of the game data, built in one go for the
// player's client from the store table, the store named by four keys.
#include <cstdint>

class Player;

class PlayerStoreList
{
public:
    // A list counts its items in one byte: a store of more items sends its
    // first 255, with a warning.
    static constexpr int MaxItems = 0xFF;

    explicit PlayerStoreList(Player& player) : m_Player(player) {}

    // The keys are looked up in full and sent as their low 8 bits; a store
    // the data does not hold sends the keys, a zero value and no items.
    void Sync_StoreItem(int32_t key1, int32_t key2, int32_t key3, int32_t key4);

private:
    Player& m_Player;
};

#pragma once
// A player's friend list on this map server: the entries the scripts add,
// keyed and ordered by the friend's player ID.
#include <cstdint>
#include <string>

#include "Friend.h"
#include "foundation/AIndexList.h"

class Player;

class PlayerFriendList
{
public:
    // Asks the GameServer to change a friendship value (the two values are
    // the scripts' and the GameServer's).
    static void GameServer_AddFriendValue(Player& player, int value1, int value2);
    // Asks the GameServer to list an enemy: a value and the name, cut to its
    // 33-byte field.
    static void GameServer_AddEnemy(Player& player, int value, const std::string& name);

    // A new entry for the ID, or null (logged) when the ID is listed already.
    Friend* AddFriend(int32_t friendID);
    // The entry of that ID; null when absent.
    Friend* FindFriend(int32_t friendID) { return m_Friends.Find(static_cast<DWORD>(friendID)); }
    // The entry at that position in ID order; null outside 0 .. count-1.
    Friend* GetFriendAt(int index) const { return m_Friends.GetAt(index); }
    int GetFriendCount() const { return m_Friends.GetCount(); }
    void ClearFriend() { m_Friends.Clear(); }

private:
    AIndexList<Friend> m_Friends{true};
};

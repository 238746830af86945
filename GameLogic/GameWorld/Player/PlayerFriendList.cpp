/*
 * Keeps friend entries under their IDs and sends the GameServer two friendship requests, each
 * packed into its own record; the requests leave the list untouched.
 */
#include "PlayerFriendList.h"

#include "Player.h"
#include "PlayerSends.h"
#include "tagGAddEnemy.h"
#include "tagGAddFriendValue.h"
#include "foundation/LogFront.h"

Friend* PlayerFriendList::AddFriend(int32_t friendID)
{
    auto* entry = new Friend;
    entry->SetFriendID(friendID);
    if (!m_Friends.AddEx(static_cast<DWORD>(friendID), entry))
    {
        // The list did not take the entry, so it is freed here. The entry listed before stays, and
        // FindFriend still gives it.
        delete entry;
        GetLog()->Error("Player::AddFriend duplicate id = %d", friendID);
        return nullptr;
    }
    return entry;
}

void PlayerFriendList::GameServer_AddFriendValue(Player& player, int value1, int value2)
{
    tagGAddFriendValue record;
    record.Value1 = static_cast<DWORD>(value1);
    record.Value2 = static_cast<DWORD>(value2);
    PlayerSends::ToGameServer(player, record.GetBuffer());
}

void PlayerFriendList::GameServer_AddEnemy(Player& player, int value, const std::string& name)
{
    tagGAddEnemy record;
    record.Value = static_cast<DWORD>(value);
    record.Name = name;
    PlayerSends::ToGameServer(player, record.GetBuffer());
}

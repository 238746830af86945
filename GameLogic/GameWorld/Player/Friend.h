#pragma once
// One entry of a player's friend list: the friend's player ID, the friendship
// value and the friend's level, as the scripts keep them.
#include <cstdint>

#include "foundation/ScriptViewHolder.h"

class Friend
{
public:
    // The script view (IPY_Friend), made on the first request and deleted
    // with the entry.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    int32_t GetFriendID() const { return m_FriendID; }
    void SetFriendID(int32_t v) { m_FriendID = v; }
    int32_t GetFriendValue() const { return m_FriendValue; }
    void SetFriendValue(int32_t v) { m_FriendValue = v; }
    int32_t GetFriendLV() const { return m_FriendLV; }
    void SetFriendLV(int32_t v) { m_FriendLV = v; }

private:
    int32_t m_FriendID = 0;
    int32_t m_FriendValue = 0;
    int32_t m_FriendLV = 0;
    ScriptViewHolder<Friend> m_View;
};

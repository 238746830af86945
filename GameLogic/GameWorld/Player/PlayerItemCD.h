#pragma once
// The cooldowns of a player's items: for each cooldown key the scripts use
// (an item type or a cooldown group of theirs), the tick its cooldown began.
// The server only keeps the table; the scripts decide what a key means and
// when a cooldown is over. A cleared player starts with an empty table.
#include <cstdint>
#include <map>

#include "foundation/BaseType.h"

class PlayerItemCD
{
public:
    // The keys are unsigned 32-bit numbers; a key the scripts give outside
    // 0 .. 0xFFFFFFFF is refused with an error line naming the player.
    static constexpr int64_t MaxKey = 0xFFFFFFFF;

    // Stores the start tick under the key, making the entry when the key has
    // none. False, logged, for a key out of range: the table stays as it was.
    bool Set(int playerID, int64_t key, int32_t startTime);
    // The stored start tick; 0 when the key has no entry. A key out of range
    // has none (logged).
    int32_t GetStartTime(int playerID, int64_t key) const;
    int GetCount() const { return static_cast<int>(m_StartTimes.size()); }
    void Clear() { m_StartTimes.clear(); }

private:
    // Ascending key order.
    std::map<DWORD, int32_t> m_StartTimes;
};

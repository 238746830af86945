#pragma once
// The players a player has killed lately, with a count per killed player. The
// scripts count kills into it, ask a count and clear it.
#include <cstdint>
#include <map>

#include "foundation/BaseType.h"

class PlayerKillList
{
public:
    // Counts one more kill of that player; the count is one byte, so the
    // 256th kill reads 0 again.
    void Add(DWORD playerID) { m_Counts[playerID] = static_cast<BYTE>(m_Counts[playerID] + 1); }
    // The kills of that player; 0 when it was never killed.
    int32_t GetCount(DWORD playerID) const
    {
        const auto it = m_Counts.find(playerID);
        return it == m_Counts.end() ? 0 : it->second;
    }
    int32_t Size() const { return static_cast<int32_t>(m_Counts.size()); }
    void Clear() { m_Counts.clear(); }

private:
    std::map<DWORD, BYTE> m_Counts;
};

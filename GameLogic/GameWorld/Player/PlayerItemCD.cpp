/*
 * Stores and looks up cooldown start ticks, checking each 64-bit key before it is narrowed.
 */
#include "PlayerItemCD.h"

#include "foundation/LogFront.h"

namespace
{
bool KeyInRange(int64_t key)
{
    // Unchecked, key 0x100000001 would narrow to 1 and reach another key's entry.
    return key >= 0 && key <= PlayerItemCD::MaxKey;
}
} // namespace

bool PlayerItemCD::Set(int playerID, int64_t key, int32_t startTime)
{
    if (!KeyInRange(key))
    {
        GetLog()->Error("Player::SetItemCD player id = %d key = %lld out of range", playerID,
                        static_cast<long long>(key));
        return false;
    }
    m_StartTimes[static_cast<DWORD>(key)] = startTime;
    return true;
}

int32_t PlayerItemCD::GetStartTime(int playerID, int64_t key) const
{
    if (!KeyInRange(key))
    {
        GetLog()->Error("Player::GetItemCDStartTime player id = %d key = %lld out of range", playerID,
                        static_cast<long long>(key));
        return 0;
    }
    // Using find keeps a question from making an entry; a stored 0 reads the same as none.
    const auto it = m_StartTimes.find(static_cast<DWORD>(key));
    return it == m_StartTimes.end() ? 0 : it->second;
}

#pragma once
// The items lying on the ground of one world copy. This holds what the copy
// gives it (its copy map ID) and the protection time of dropped items; the
// items themselves come with the map items.
#include <cstdint>

class MapItemManager
{
public:
    // The copy's map ID, which is also the index under which the manager finds its copy.
    void SetCopyMapID(int32_t id) { m_CopyMapID = id; }
    int32_t GetCopyMapID() const { return m_CopyMapID; }
    int32_t GetProtectTime() const { return m_ProtectTime; }
    void SetProtectTime(int32_t ms) { m_ProtectTime = ms; }

private:
    int32_t m_CopyMapID = 0;
    int32_t m_ProtectTime = 10000;
};

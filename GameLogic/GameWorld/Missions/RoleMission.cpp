/*
 * Keeps one mission's state and named integers, sends property changes to the owner's client and
 * turns both into saved records. The methods that change a property go through FindOrAddProperty,
 * which makes a missing one with 0 and gives null for a key too long to save; they then do
 * nothing. Packets go out through SendProperty, which is silent without an owner. The save methods
 * also need the owner, whose ID goes into the records, and return an empty string without one.
 */
#include "RoleMission.h"

#include <algorithm>

#include "FixedText.h"
#include "Player.h"
#include "tagDelMission.h"
#include "tagMissionDict.h"
#include "tagRoleMission.h"
#include "tagRoleMissionDict.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/LogFront.h"

namespace
{
// The saved record keeps 16 bits of the mission state and the description
// index. A value outside them is saved as the nearest one that fits, with a
// line, rather than as its low bits, which would come back as an unrelated
// value after the next login.
WORD SavedWord(int32_t value, const char* name, DWORD missionID, int32_t ownerID)
{
    const int32_t kept = std::clamp<int32_t>(value, 0, 0xFFFF);
    if (kept != value)
        LogObjectError(0, ownerID, "RoleMission::GetSaveData MissionID = %u, %s = %d does not fit 16 bits, saved as %d",
                       static_cast<unsigned>(missionID), name, value, kept);
    return static_cast<WORD>(kept);
}

// Sums and differences wrap in 32 bits, as the scripts' integers did.
int32_t Wrapped(int64_t value)
{
    // The sum is made in 64 bits and cut to 32, which avoids signed overflow: 2147483647 + 1 comes
    // back as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}
} // namespace

RoleMission::RoleMission(Player* owner)
    : m_Owner(owner)
{
    if (!m_Owner)
        GetLog()->Error("RoleMission::RoleMission m_Owner == NULL!");
}

tagMissionProperty* RoleMission::FindOrAddProperty(const std::string& key)
{
    if (tagMissionProperty* found = m_Properties.Find(key))
        return found;
    // The length is tested only when a key is about to be made, so lookups of known keys skip it.
    // The count is in bytes, not characters: 29 pass and 30 are refused.
    if (key.size() > MaxKeyLength)
    {
        LogObjectError(0, m_Owner ? m_Owner->GetID() : 0,
                       "RoleMission::FindOrAddProperty MissionID = %u, PropertyKey = %s is longer than %d bytes, refused",
                       static_cast<unsigned>(m_MissionID), key.c_str(), static_cast<int>(MaxKeyLength));
        return nullptr;
    }
    auto* property = new tagMissionProperty{key, 0};
    m_Properties.AddEx(key, property);
    return property;
}

void RoleMission::SendProperty(const std::string& key, int32_t value)
{
    if (!m_Owner)
        return;
    tagMissionDict packet;
    packet.MissionID = m_MissionID;
    packet.Key = key;
    packet.Value = value;
    std::string bytes;
    packet.Write(bytes);
    m_Owner->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

void RoleMission::SetProperty(const std::string& key, int32_t value, bool notify)
{
    tagMissionProperty* property = FindOrAddProperty(key);
    if (!property)
        return;
    property->PropertyValue = value;
    if (notify)
        SendProperty(key, value);
}

void RoleMission::AddProperty(const std::string& key, int32_t delta)
{
    tagMissionProperty* property = FindOrAddProperty(key);
    if (!property)
        return;
    // The client gets the resulting total, not the delta: 5 raised by 3 is sent as 8.
    property->PropertyValue = Wrapped(static_cast<int64_t>(property->PropertyValue) + delta);
    SendProperty(key, property->PropertyValue);
}

// Subtracting from a missing key makes it and leaves it negative: a delta of 3 gives -3. The
// client hears of the new value only when something else sends it, such as Notify_AllProperty.
void RoleMission::SubProperty(const std::string& key, int32_t delta)
{
    tagMissionProperty* property = FindOrAddProperty(key);
    if (!property)
        return;
    property->PropertyValue = Wrapped(static_cast<int64_t>(property->PropertyValue) - delta);
}

void RoleMission::DelProperty(const std::string& key)
{
    m_Properties.DeleteKey(key);
}

// A result of 0 does not tell a missing key from one stored as 0.
int32_t RoleMission::GetProperty(const std::string& key)
{
    const tagMissionProperty* property = m_Properties.Find(key);
    return property ? property->PropertyValue : 0;
}

void RoleMission::ClearProperty()
{
    m_Properties.Clear();
    // The empty key with the value 0 stands for the whole cleared list, so no packet is sent for
    // the single properties.
    SendProperty(std::string(), 0);
}

void RoleMission::Notify_AllProperty()
{
    for (int32_t i = 0; i < m_Properties.GetCount(); ++i)
    {
        const tagMissionProperty* property = m_Properties.GetAt(i);
        SendProperty(property->PropertyKey, property->PropertyValue);
    }
}

std::string RoleMission::GetSaveData() const
{
    if (!m_Owner)
    {
        GetLog()->Error("RoleMission::GetSaveData m_Owner == NULL");
        return std::string();
    }
    tagRoleMission record;
    record.PlayerID = static_cast<DWORD>(m_Owner->GetID());
    record.MissionID = m_MissionID;
    // The state is saved in all its 32 bits, and the cast back in LoadMission restores negative
    // values. The two fields below have only 16 bits and are clamped: 70000 is saved as 65535 and
    // -1 as 0.
    record.State = static_cast<DWORD>(m_State);
    record.MissionState = SavedWord(m_MissionState, "MissionState", m_MissionID, m_Owner->GetID());
    record.DescriptionIndex = SavedWord(m_DescriptionIndex, "DescriptionIndex", m_MissionID, m_Owner->GetID());
    return record.GetBuffer();
}

// The records follow each other without a count; the manager puts the count of all missions'
// properties in front.
std::string RoleMission::GetPropertySaveData()
{
    if (!m_Owner)
    {
        GetLog()->Error("RoleMission::GetPropertySaveData m_Owner == NULL!");
        return std::string();
    }
    std::string out;
    for (int32_t i = 0; i < m_Properties.GetCount(); ++i)
    {
        const tagMissionProperty* property = m_Properties.GetAt(i);
        tagRoleMissionDict dict;
        dict.PlayerID = static_cast<DWORD>(m_Owner->GetID());
        dict.MissionID = m_MissionID;
        // Keys are refused above MaxKeyLength when made, so each fits with its
        // terminator.
        SetFixedText(dict.DictName, sizeof dict.DictName, property->PropertyKey);
        dict.DictValue = property->PropertyValue;
        out += dict.GetBuffer();
    }
    return out;
}

#pragma once
// One mission of a player: its ID, three integers that only the scripts
// interpret (state, mission state, description index) and its properties, the
// mission's named integers in key order. Property changes that the client
// must hear of go to the owner's client.
#include <cstdint>
#include <string>

#include "tagMissionProperty.h"
#include "foundation/AIndexListPro.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class Player;

class RoleMission
{
public:
    // The longest property key that a save keeps whole: the saved record's key
    // field is 30 bytes and its last byte is always 0 after a load. A longer
    // key would come back cut, or as another key, after the next login, so
    // it is refused when it is first made.
    static constexpr size_t MaxKeyLength = 29;

    explicit RoleMission(Player* owner);
    RoleMission(const RoleMission&) = delete;
    RoleMission& operator=(const RoleMission&) = delete;

    // The mission's script view, made and bound on the first request.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    DWORD GetMissionID() const { return m_MissionID; }
    // The manager still finds the mission under the ID it was added with.
    void SetMissionID(DWORD id) { m_MissionID = id; }
    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    int32_t GetMissionState() const { return m_MissionState; }
    void SetMissionState(int32_t state) { m_MissionState = state; }
    int32_t GetDescriptionIndex() const { return m_DescriptionIndex; }
    void SetDescriptionIndex(int32_t index) { m_DescriptionIndex = index; }

    // The property made when missing, then set; sent with notify.
    void SetProperty(const std::string& key, int32_t value, bool notify = true);
    // The property made when missing, then raised by delta; always sent.
    void AddProperty(const std::string& key, int32_t delta);
    // The property made when missing, then lowered by delta; sent never.
    void SubProperty(const std::string& key, int32_t delta);
    void DelProperty(const std::string& key);
    // 0 for a missing key (nothing is made).
    int32_t GetProperty(const std::string& key);
    int32_t GetPropertyCount() const { return m_Properties.GetCount(); }
    // In key order; null outside 0 .. count - 1.
    tagMissionProperty* GetPropertyByIndex(int32_t index) const { return m_Properties.GetAt(index); }
    // Deletes every property, then tells the client with one empty property.
    void ClearProperty();
    // One property packet per property, in key order.
    void Notify_AllProperty();

    // The mission's 20-byte saved record.
    std::string GetSaveData() const;
    // One 46-byte saved record per property, in key order.
    std::string GetPropertySaveData();

private:
    // Null (logged) for a key that the save could not keep.
    tagMissionProperty* FindOrAddProperty(const std::string& key);
    void SendProperty(const std::string& key, int32_t value);

    Player* m_Owner;
    ScriptViewHolder<RoleMission> m_View;
    DWORD m_MissionID = 0;
    int32_t m_State = 0;
    int32_t m_DescriptionIndex = 0;
    int32_t m_MissionState = 0;
    AIndexListPro<std::string, tagMissionProperty> m_Properties{true};
};

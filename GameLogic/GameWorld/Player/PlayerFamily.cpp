/*
 * Keeps a player's family facts in two stores and passes some changes on. Levels, view states and
 * one activity value lie in the script values; the name and the other activity value lie in the
 * player data. The methods hold no copy, so a getter reads whatever was last written there. Two
 * setters then report to the GameServer and two send a property refresh.
 */
#include "PlayerFamily.h"

#include "FixedText.h"
#include "Player.h"
#include "PlayerFamilyRecords.h"
#include "PlayerNoticeRow.h"
#include "foundation/PlayerDefine.h"

// Must stand before the include: each PLAYER_NOTICE row read there expands with PlayerFamily as
// first argument.
#define PLAYER_NOTICE(...) PLAYER_NOTICE_DEFINE(PlayerFamily, __VA_ARGS__)
#include "PlayerFamily.rows"
#undef PLAYER_NOTICE

void PlayerFamily::GameServer_SetPlayerViewFamilyState(int32_t state)
{
    m_Player.GetScriptValues().ViewFamilyState = state;
    tagGSetPlayerViewFamilyState r;
    // Only the low byte travels: 256 stays 256 in the script values but goes out as 0.
    r.State = static_cast<BYTE>(state);
    PlayerSends::ToGameServer(m_Player, r.GetBuffer());
}

void PlayerFamily::GameServer_SetWatchBillboardState(int32_t state)
{
    m_Player.GetScriptValues().WatchBillboardState = state;
    tagGSetWatchBillboardState r;
    r.State = static_cast<BYTE>(state);
    PlayerSends::ToGameServer(m_Player, r.GetBuffer());
}

int32_t PlayerFamily::GetViewFamilyState() const
{
    return m_Player.GetScriptValues().ViewFamilyState;
}

int32_t PlayerFamily::GetWatchBillboardState() const
{
    return m_Player.GetScriptValues().WatchBillboardState;
}

std::string PlayerFamily::GetFamilyName() const
{
    return GetFixedText(m_Player.GetPlayerData().FamilyName);
}

void PlayerFamily::SetFamilyName(const std::string& name)
{
    // The reference keeps the field's own type, so sizeof gives its full size.
    auto& field = m_Player.GetPlayerData().FamilyName;
    SetFixedText(field, sizeof field, name, kFamilyNameMax);
}

int32_t PlayerFamily::GetFamilyLV() const
{
    return m_Player.GetScriptValues().FamilyLV;
}

void PlayerFamily::SetFamilyLV(int32_t level)
{
    m_Player.GetScriptValues().FamilyLV = level;
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_FamilyLV, level, 0, false, true);
}

int32_t PlayerFamily::GetFamilyMemberLV() const
{
    return m_Player.GetScriptValues().FamilyMemberLV;
}

void PlayerFamily::SetFamilyMemberLV(int32_t level)
{
    m_Player.GetScriptValues().FamilyMemberLV = level;
}

int32_t PlayerFamily::GetFamilyLastWeekActiveValue() const
{
    return m_Player.GetScriptValues().FamilyLastWeekActiveValue;
}

void PlayerFamily::SetFamilyLastWeekActiveValue(int32_t value)
{
    // Separate from LastWeekFamilyActiveValue in the player data; no refresh is sent.
    m_Player.GetScriptValues().FamilyLastWeekActiveValue = value;
}

int32_t PlayerFamily::GetLastWeekFamilyActiveValue() const
{
    return static_cast<int32_t>(m_Player.GetPlayerData().LastWeekFamilyActiveValue);
}

void PlayerFamily::SetLastWeekFamilyActiveValue(int32_t value)
{
    // -1 is stored as 4294967295, and the getter's cast gives -1 back.
    m_Player.GetPlayerData().LastWeekFamilyActiveValue = static_cast<DWORD>(value);
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_LastWeekFamilyActiveValue, value, 0, false, true);
}

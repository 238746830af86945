/*
 * Carries out the script accessors that need more than a plain field read. The object keeps only a
 * reference to its player, so reads and writes act on the live records. A setter with a refresh
 * stores the value first and then announces it to the client, and for the face, face picture and
 * fight power also to the GameServer. The login time and IP setters announce nothing.
 */
#include "PlayerScriptAccess.h"

#include "FixedText.h"
#include "GameWorld.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

// Const here covers only the reference held, not the player behind it: const getters and changing
// setters share this one way to the record.
tagDBPlayer& PlayerScriptAccess::Data() const
{
    return m_Player.GetPlayerData();
}

// The second value of the refresh is fixed at 0, so SetFightPower, which has two parts to send,
// does not go through here.
void PlayerScriptAccess::Refresh(WORD code, int32_t value) const
{
    m_Player.SendPropertyRefresh(code, value, 0, false, true);
}

// The field's size bounds the read, so a text that fills the field needs no zero byte after it.
// The other text getters work the same way.
std::string PlayerScriptAccess::GetAccID() const
{
    return GetFixedText(Data().AccID, sizeof Data().AccID);
}

std::string PlayerScriptAccess::GetPlayerName() const
{
    return GetFixedText(Data().PlayerName, sizeof Data().PlayerName);
}

std::string PlayerScriptAccess::GetIP() const
{
    return GetFixedText(Data().IP, sizeof Data().IP);
}

std::string PlayerScriptAccess::GetCreateRoleTime() const
{
    return GetFixedText(Data().CreateRoleTime, sizeof Data().CreateRoleTime);
}

std::string PlayerScriptAccess::GetLoginTime() const
{
    return GetFixedText(Data().LoginTime, sizeof Data().LoginTime);
}

// The limit of one less than the field leaves room for the closing zero byte: of a 35-byte text,
// 29 bytes stay.
void PlayerScriptAccess::SetLoginTime(const std::string& text)
{
    SetFixedText(Data().LoginTime, sizeof Data().LoginTime, text, sizeof Data().LoginTime - 1);
}

void PlayerScriptAccess::SetIP(const std::string& text)
{
    SetFixedText(Data().IP, sizeof Data().IP, text, sizeof Data().IP - 1);
}

BYTE PlayerScriptAccess::IsAdult() const
{
    return m_Player.GetAccountData().Adult;
}

BYTE PlayerScriptAccess::GetTelLockState() const
{
    return m_Player.GetAccountData().TelLockState;
}

void PlayerScriptAccess::SetFace(int32_t v)
{
    // The cast keeps the bits: -1 is stored as 0xFFFFFFFF, and GetFace turns it back into -1.
    Data().Face = static_cast<DWORD>(v);
    Refresh(CDBPlayerRefresh_Face, v);
    m_Player.SendGameServerRefreshState(CDBPlayerRefresh_Face, v, 0);
}

// The change is announced under the HairColor code on both links, although the field is FacePic.
void PlayerScriptAccess::SetFacePic(int32_t v)
{
    Data().FacePic = static_cast<DWORD>(v);
    Refresh(CDBPlayerRefresh_HairColor, v);
    m_Player.SendGameServerRefreshState(CDBPlayerRefresh_HairColor, v, 0);
}

void PlayerScriptAccess::SetGMLevel(int32_t v)
{
    // A level of 300 is stored as 44, which GetGMLevel then returns, while the refresh below still
    // carries 300.
    Data().GMLevel = static_cast<BYTE>(v);
    Refresh(CDBPlayerRefresh_GMLevel, v);
}

// Only the base value changes: TotalSTR is a field of its own and stays as it is. The same holds
// for the three setters below.
void PlayerScriptAccess::SetBaseSTR(int32_t v)
{
    Data().BaseSTR = static_cast<DWORD>(v);
    Refresh(CDBPlayerRefresh_BaseSTR, v);
}

void PlayerScriptAccess::SetBasePNE(int32_t v)
{
    Data().BasePNE = static_cast<DWORD>(v);
    Refresh(CDBPlayerRefresh_BasePNE, v);
}

void PlayerScriptAccess::SetBasePHY(int32_t v)
{
    Data().BasePHY = static_cast<DWORD>(v);
    Refresh(CDBPlayerRefresh_BasePHY, v);
}

void PlayerScriptAccess::SetBaseCON(int32_t v)
{
    Data().BaseCON = static_cast<DWORD>(v);
    Refresh(CDBPlayerRefresh_BaseCON, v);
}

void PlayerScriptAccess::SetLastWeekOnlineTime(int32_t v)
{
    Data().LastWeekOnlineTime = static_cast<DWORD>(v);
    Refresh(CDBPlayerRefresh_LastWeekOnlineTime, v);
}

void PlayerScriptAccess::SetFightPower(int32_t fightPower, int32_t fightPowerEx, bool toGameServer)
{
    Data().FightPower = static_cast<DWORD>(fightPower);
    Data().FightPowerEx = static_cast<DWORD>(fightPowerEx);
    // Both parts travel in one refresh, so the client never gets a new first part with an old
    // second one.
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_FightPower, fightPower, fightPowerEx, false, false);
    if (toGameServer)
        m_Player.SendGameServerRefreshState(CDBPlayerRefresh_FightPower, fightPower, fightPowerEx);
}

// The record keeps its value, and GetBasePlayerType goes on returning it.
void PlayerScriptAccess::SetBasePlayerType(BYTE /*v*/)
{
    GetLog()->Error("Player::SetBasePlayerType function obsolete!");
}

int32_t PlayerScriptAccess::GetPing() const
{
    const PlayerScriptValues& values = m_Player.GetScriptValues();
    // Without this, a player that has not replied yet would cause a division by zero. Otherwise
    // the mean drops its fraction: a total of 450 over 4 replies gives 112.
    if (values.OnlineReplyCount == 0)
        return 0;
    // Wide, so that no pair of values the scripts store can overflow it.
    return static_cast<int32_t>(static_cast<int64_t>(values.TotalOnlineReplyTick) / values.OnlineReplyCount);
}

void PlayerScriptAccess::SetCurrentFBProperty(int32_t value)
{
    // The value is set on the copy, not on the player, so it is shared by everyone there. When the
    // lookup finds no copy, nothing is set or logged.
    if (GameWorld* copy = curGameWorldManager()->GetGameWorldByIndex(m_Player.GetCopyMapID()))
        copy->SetPropertyID(value);
}

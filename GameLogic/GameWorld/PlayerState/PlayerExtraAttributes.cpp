/*
 * Expands the rows of PlayerExtraAttributes.rows into getters and setters over the player's data
 * record, and adds a few written by hand. A setter made by RECORD_VALUE passes its value through
 * Fits, writes the field and then calls Show, which picks who is told; a refused value leaves the
 * record as it was. The ExAttr setters and the handwritten ones do not go through Fits. The last
 * three pairs work on the player's script values instead of the record and send nothing.
 */
#include "PlayerExtraAttributes.h"

#include "FixedText.h"
#include "Player.h"
#include "PlayerClientNotices.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

bool PlayerExtraAttributes::Fits(const char* setter, int64_t value, int bits) const
{
    // A field of 32 bits or more takes the value untested, so a negative one passes here although
    // a narrower field would refuse it.
    if (bits >= 32)
        return true;
    // The shift is done in 64 bits, so that a width of 31 cannot overflow an int. For 8 bits the
    // limit is 256 - 1 = 255: 255 passes, while 256 and -1 are refused.
    const int64_t max = (int64_t{1} << bits) - 1;
    if (value >= 0 && value <= max)
        return true;
    GetLog()->Warning("Player::%s refused %lld for player %d: the record keeps %d bits (0 .. %lld)", setter,
                      static_cast<long long>(value), m_Player.GetID(), bits, static_cast<long long>(max));
    return false;
}

void PlayerExtraAttributes::Show(Shown shown, WORD code, int32_t value)
{
    // The GS variants share the client refresh of their plain forms; the fourth argument widens it
    // from the player's own client to the viewers too. None returns before the GameServer test
    // below, so such a value is stored silently.
    switch (shown)
    {
    case Shown::None:
        return;
    case Shown::Own:
    case Shown::OwnGS:
        m_Player.SendPropertyRefresh(code, value, 0, false, true);
        break;
    case Shown::Seen:
    case Shown::SeenGS:
        m_Player.SendPropertyRefresh(code, value, 0, true, true);
        break;
    }
    if (shown == Shown::OwnGS || shown == Shown::SeenGS)
        m_Player.SendGameServerRefreshState(static_cast<BYTE>(code), value, 0);
}

// A field is read back only as far as the record keeps it: a loaded record
// may hold more in a wider field (the faction's 32 bits hold one byte).
#define RECORD_VALUE(name, Type, bits, shown, code)                                               \
    Type PlayerExtraAttributes::Get##name() const                                                 \
    {                                                                                             \
        const uint64_t field = m_Player.GetPlayerData().name;                                    \
        return static_cast<Type>(bits >= 32 ? field : field & ((uint64_t{1} << bits) - 1));       \
    }                                                                                             \
    void PlayerExtraAttributes::Set##name(Type value)                                             \
    {                                                                                             \
        if (!Fits("Set" #name, value, bits))                                                      \
            return;                                                                               \
        m_Player.GetPlayerData().name = static_cast<decltype(m_Player.GetPlayerData().name)>(value); \
        Show(Shown::shown, static_cast<WORD>(code), static_cast<int32_t>(value));                 \
    }
// These values are stored without a range test and a refresh is asked for on each call, even when
// the value is the same as before. With broadcast the viewers get it as well; toGameServer adds a
// second send that does not depend on broadcast.
#define EX_ATTR(n, code)                                                                   \
    DWORD PlayerExtraAttributes::GetExAttr##n() const { return m_Player.GetPlayerData().ExAttr##n; } \
    void PlayerExtraAttributes::SetExAttr##n(DWORD value, bool broadcast, bool toGameServer)   \
    {                                                                                      \
        m_Player.GetPlayerData().ExAttr##n = value;                                        \
        m_Player.SendPropertyRefresh(code, static_cast<int32_t>(value), 0, broadcast, true); \
        if (toGameServer)                                                                  \
            m_Player.SendGameServerRefreshState(code, static_cast<int32_t>(value), 0);     \
    }
// Storage alone: the setter tells nobody, so it takes no flags.
#define STORED_EX_ATTR(n)                                                                  \
    DWORD PlayerExtraAttributes::GetExAttr##n() const { return m_Player.GetPlayerData().ExAttr##n; } \
    void PlayerExtraAttributes::SetExAttr##n(DWORD value) { m_Player.GetPlayerData().ExAttr##n = value; }
#include "PlayerExtraAttributes.rows"
#undef RECORD_VALUE
#undef EX_ATTR
#undef STORED_EX_ATTR

int32_t PlayerExtraAttributes::GetEnergy() const
{
    return static_cast<int32_t>(m_Player.GetPlayerData().Energy);
}

void PlayerExtraAttributes::SetEnergy(int32_t value)
{
    // The cast wraps a negative value, -1 to 4294967295, and the cast in GetEnergy turns it back
    // into -1.
    m_Player.GetPlayerData().Energy = static_cast<DWORD>(value);
    // Energy travels in a notice of its own, not through Show, and is sent on each call.
    PlayerClientNotices(m_Player).Sync_EnergyRefresh(value);
}

int32_t PlayerExtraAttributes::GetReceivedSalary() const
{
    return static_cast<int32_t>(m_Player.GetPlayerData().ReceivedSalary);
}

void PlayerExtraAttributes::SetReceivedSalary(int32_t value, bool notify)
{
    m_Player.GetPlayerData().ReceivedSalary = static_cast<DWORD>(value);
    // The record is already written by now; notify decides only about the refresh.
    if (notify)
        Show(Shown::Own, CDBPlayerRefresh_ReceivedSalary, value);
}

std::string PlayerExtraAttributes::GetOperate() const
{
    const tagDBPlayer& data = m_Player.GetPlayerData();
    // The size bounds the read to the field. It must be taken from the array member itself, as a
    // pointer would give the pointer's size.
    return GetFixedText(data.Operate, sizeof data.Operate);
}

DWORD PlayerExtraAttributes::GetServerID() const
{
    return m_Player.GetPlayerData().ServerID;
}

int32_t PlayerExtraAttributes::GetFaBaoExpRate() const
{
    return m_Player.GetScriptValues().FaBaoExpRate;
}

void PlayerExtraAttributes::SetFaBaoExpRate(int32_t rate)
{
    m_Player.GetScriptValues().FaBaoExpRate = rate;
}

int32_t PlayerExtraAttributes::GetFamilyMoney() const
{
    return m_Player.GetScriptValues().FamilyMoney;
}

void PlayerExtraAttributes::SetFamilyMoney(int32_t money)
{
    m_Player.GetScriptValues().FamilyMoney = money;
}

int32_t PlayerExtraAttributes::GetPerExp() const
{
    return m_Player.GetScriptValues().PerExp;
}

void PlayerExtraAttributes::SetPerExp(int32_t value)
{
    m_Player.GetScriptValues().PerExp = value;
}

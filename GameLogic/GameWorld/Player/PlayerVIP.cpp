/*
 * Reads and writes the VIP fields of the player's data record, and keeps formatted copies of the
 * phone VIP times in the script values. The period's start has to be set before its length,
 * because the end is computed from the stored start.
 */
#include "PlayerVIP.h"

#include "Player.h"
#include "PlayerConnection.h"
#include "foundation/DateTime.h"
#include "foundation/PlayerDefine.h"

namespace
{
constexpr double kMinutesPerDay = 1440.0;
} // namespace

int PlayerVIP::GetVIPLv(Player& player)
{
    return player.GetPlayerData().VIPLv;
}

void PlayerVIP::SetVIPLv(Player& player, int level)
{
    // Cut once, so the record, the client and the GameServer all get the same level: 300 becomes
    // 44 for each.
    const BYTE value = static_cast<BYTE>(level);
    player.GetPlayerData().VIPLv = value;
    player.SendPropertyRefresh(CDBPlayerRefresh_VIPLv, value, 0, false, true);
    player.SendGameServerRefreshState(CDBPlayerRefresh_VIPLv, value, 0);
}

int PlayerVIP::GetVIPLvForPhone(Player& player)
{
    return player.GetPlayerData().VIPLvForPhone;
}

void PlayerVIP::SetVIPLvForPhone(Player& player, int level)
{
    player.GetPlayerData().VIPLvForPhone = static_cast<BYTE>(level);
}

void PlayerVIP::SetPhoneVIPStartTime(Player& player)
{
    player.GetPlayerData().PhoneVIPStartTime = DateTimeNow();
}

void PlayerVIP::SetPhoneVIPLastTime(Player& player, int minutes)
{
    tagDBPlayer& data = player.GetPlayerData();
    // Times count in days, so 2160 minutes add 1.5; the double divisor keeps the part of a day.
    data.PhoneVIPEndTime = data.PhoneVIPStartTime + minutes / kMinutesPerDay;
    player.GetScriptValues().PhoneVIPEndTime = FormatDateTimeStr(data.PhoneVIPEndTime);
}

std::string PlayerVIP::GetPhoneVIPStartTime(Player& player)
{
    std::string& text = player.GetScriptValues().PhoneVIPStartTime;
    // An empty text means not formatted yet; later reads return the kept text without looking at
    // the record.
    if (text.empty())
        text = FormatDateTimeStr(player.GetPlayerData().PhoneVIPStartTime);
    return text;
}

std::string PlayerVIP::GetPhoneVIPEndTime(Player& player)
{
    std::string& text = player.GetScriptValues().PhoneVIPEndTime;
    if (text.empty())
        text = FormatDateTimeStr(player.GetPlayerData().PhoneVIPEndTime);
    return text;
}

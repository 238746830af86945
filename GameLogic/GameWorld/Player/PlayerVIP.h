#pragma once
// A player's VIP levels and the phone VIP period of its data record, with the
// period's start and end kept as texts for the scripts once formatted.
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerVIP
{
public:
    static int GetVIPLv(Player& player);
    // Stores the level cut to 8 bits, shows it to the player's own client
    // (CDBPlayerRefresh_VIPLv) and tells the GameServer.
    static void SetVIPLv(Player& player, int level);
    static int GetVIPLvForPhone(Player& player);
    // Stores the level cut to 8 bits; nothing is sent.
    static void SetVIPLvForPhone(Player& player, int level);
    // The start is now; the start text already formatted stays as it is.
    static void SetPhoneVIPStartTime(Player& player);
    // The end is the start plus the minutes; its text is renewed at once.
    static void SetPhoneVIPLastTime(Player& player, int minutes);
    // The texts, formatted from the data record on the first read.
    static std::string GetPhoneVIPStartTime(Player& player);
    static std::string GetPhoneVIPEndTime(Player& player);
};

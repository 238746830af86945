#pragma once
// The answers about one player that the database side and the account
// services send through the GameServer (mail list and mail detail, prizes and
// compensations). The controller manager's special-packet dispatch offers
// every special type to OnAnswer first.
#include <cstdint>

#include "foundation/BaseType.h"

class Player;

class PlayerServerAnswers
{
public:
    // True when `type` is one of the answers handled here; it was then handled.
    static bool OnAnswer(Player* player, BYTE type, const BYTE* data, int32_t length, DWORD now);
};

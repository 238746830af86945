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
    // True when `type` is one of the answers handled here (9 and 10 the mail
    // list and a mail's detail; 14 an account prize; 16, 17 and 112 the
    // counts of prizes, compensations and pet compensations waiting; 18 the
    // item compensations; 111 a pet compensation); it was then handled for
    // the player, the scripts' messages queued with `now`. An answer that no
    // request of the player waits for (PlayerDBRequests::AcceptAnswer) is
    // logged and dropped, and a compensation for another account or one
    // delivered already is left out.
    static bool OnAnswer(Player* player, BYTE type, const BYTE* data, int32_t length, DWORD now);
};

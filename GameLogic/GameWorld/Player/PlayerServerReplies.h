#pragma once
// What the other servers answered for a player: coins, the pending prize
// request, the new-guy card, the last recharge push and the merge-server
// data. The answers are stored here when they arrive and the scripts read
// them. A cleared player takes new PlayerServerReplies whole: one player's
// card, order or coins never reach the next player of a pooled object.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/BaseType.h"

struct PlayerServerReplies
{
    int32_t Coin = 0;
    int32_t AddCoins = 0;
    // Set while a prize request to the database server is pending.
    BYTE PrizeRequestPending = 0;
    int32_t WaitingForDBMailType = 0;
    int32_t CurrentMailFromDataServer = 0;

    int32_t QueryNewGuyCardState = 0;
    // The card the last query asked about: only its answer is taken.
    std::string NewGuyCardAsked;
    std::string NewGuyCardID;
    BYTE NewGuyCardIsUsed = 0;
    std::string NewGuyCardUserData;
    BYTE NewGuyCardType = 0;
    std::string NewGuyCardValidTime;

    std::string RechargeOrderID;
    std::string RechargeOrderInfo;
    int32_t RechargeOrderAmount = 0;
    std::string RechargeExtras;
    // Set once the player asked for its pending orders: pushes before that
    // answer nothing.
    BYTE RechargeQueryPending = 0;
    // The orders already handed to the scripts, so that an order pushed
    // again is not paid again (the last one applied also stays in the data
    // record's LastOrderId across saves).
    std::vector<std::string> RechargeOrdersSeen;

    std::string MergePlayerData;
    // The requests sent to the merge server whose answers are awaited.
    BYTE MergeRegisterPending = 0;
    BYTE MergeNewAccountPending = 0;

    bool operator==(const PlayerServerReplies&) const = default;
};

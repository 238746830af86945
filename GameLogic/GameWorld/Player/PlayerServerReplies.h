#pragma once
// What the other servers answered for a player: coins, the pending prize
// request, the new-guy card, the last recharge push and the merge-server
// data. The answers are stored here when they arrive and the scripts read
// them. A cleared player takes new PlayerServerReplies whole: one player's
// card, order or coins never reach the next player of a pooled object.
#include <cstdint>
#include <string>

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
    std::string NewGuyCardID;
    BYTE NewGuyCardIsUsed = 0;
    std::string NewGuyCardUserData;
    BYTE NewGuyCardType = 0;
    std::string NewGuyCardValidTime;

    std::string RechargeOrderID;
    std::string RechargeOrderInfo;
    int32_t RechargeOrderAmount = 0;
    std::string RechargeExtras;

    std::string MergePlayerData;

    bool operator==(const PlayerServerReplies&) const = default;
};

#pragma once
// A player's recharge orders and new-player cards: the requests to the
// database side (relayed by the GameServer), the order and card answers kept
// for the scripts, and the last order ID of the data record.
//
// Answers are taken only when they answer something: a recharge push only
// after the player asked for its orders, and never twice for one order; a
// card answer only for the card the pending query named. Anything else, and
// any answer for a player that is leaving, is logged and dropped.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerRecharge
{
public:
    // The most order IDs a player remembers as already pushed.
    static constexpr size_t MaxOrdersSeen = 256;

    // ---- Recharge ----
    // Asks for the player's pending orders (42, 125 and the account field).
    static void SendDBQueryRecharge(Player& player);
    // Tells the database side that an order is done (tagMDFinishRecharge).
    static void SendDBFinishRecharge(Player& player, const std::string& order);
    // The cash result answer (114): account, order ID cut to 40 bytes, value.
    static void SendCashResultAnswer(Player& player, const std::string& orderID, DWORD value);
    // Copies at most 40 bytes into the data record; null is logged
    // ("LastOrderId == NULL") and changes nothing.
    static void SetLastOrderId(Player& player, const char* orderID);
    static std::string GetLastOrderId(Player& player);
    // Stores a pushed order for the scripts, then queues "DB_PushRecharge".
    static void SetRechargePush(Player& player, const std::string& orderID, const std::string& orderInfo,
                                DWORD amount, const std::string& extras);
    static void OnRechargePushArrived(Player& player, DWORD now);
    // Whether a pushed order is to be handed to the scripts: the player is
    // here, it asked for its orders, and the order was neither pushed before
    // nor recorded as the last one applied. A refused push is logged.
    static bool AcceptRechargePush(Player& player, const std::string& orderID);

    // ---- New-player cards ----
    // Sets the query state to 1, then asks whether the card was used.
    static void SendQueryNewGuyCardState(Player& player, const std::string& cardID);
    // Sends the card's new state (tagMDCheckUpdateMediaCardState); the
    // player's card fields stay as they are.
    static void SendUpdateNewGuyCardState(Player& player, const std::string& cardID, bool used,
                                          const std::string& userData, BYTE cardType, const std::string& validTime);
    static void SetNewGuyCardState(Player& player, const std::string& cardID, BYTE isUsed,
                                   const std::string& userData, BYTE cardType, const std::string& validTime);
    // Sets the query state to 2 and queues "DataServer_QueryNewGuyCardState".
    static void OnNewGuyCardStateArrived(Player& player, DWORD now);
    // Whether a card answer answers the pending query (same card); a refused
    // answer is logged.
    static bool AcceptNewGuyCardState(Player& player, const std::string& cardID);

    // Whether answers may still be taken for the player: false, logged with
    // `what`, for an empty player or one that is leaving.
    static bool IsHere(Player& player, const char* what);
};

/*
 * Passes a player's recharge and card requests to the database side and decides which answers the
 * scripts get to see. Each request becomes a record whose bytes go out on the player's own link.
 * An answer is meant to pass its Accept check first, then be stored by its Set method, and last be
 * announced by its Arrived method, which queues the script that reads the stored fields. That
 * order matters for orders, since storing a push also enters its ID in the list the check
 * searches. The class holds nothing itself: the state lies in the player's server replies and in
 * LastOrderId of its data record.
 */
#include "PlayerRecharge.h"

#include <algorithm>
#include <cstring>

#include "Player.h"
#include "PlayerConnection.h"
#include "tagMDCashResultAnswer.h"
#include "tagMDCheckUpdateMediaCardState.h"
#include "tagMDFinishRecharge.h"
#include "tagMDIsMediaCardUsed.h"
#include "tagMDQueryRecharge.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/LogFront.h"

namespace
{
// The valid time's field is 20 bytes and keeps a zero byte at its end.
constexpr size_t kValidTimeText = 19;

// An order or card ID goes behind a one-byte length. A longer one could only
// go out wrapped or cut, naming another order or card: it is refused.
bool FitsLengthByte(const char* what, const std::string& id, Player& player)
{
    // 255 bytes still pass, 256 do not. Callers ask this before they change any state, so a
    // refused ID leaves the player as it was.
    if (id.size() <= 0xFF)
        return true;
    GetLog()->Error("%s for PlayerID = %d: the ID of %zu bytes is longer than its length byte can say, not sent", what,
                    player.GetID(), id.size());
    return false;
}

// The length is passed along, so zero bytes inside a record do not end it early. The 0 marks an
// ordinary packet; a player's last one carries 1 (PlayerSave::SendAndRemove).
void SendToDataServer(Player& player, const std::string& bytes)
{
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdOtherServer);
}

// Taking the array by reference keeps its size in the type, so a record whose account field is not
// 65 bytes does not compile. The whole field is copied, whatever follows the text included.
void CopyAccID(char (&field)[65], Player& player)
{
    static_assert(sizeof field == sizeof player.GetPlayerData().AccID);
    std::memcpy(field, player.GetPlayerData().AccID, sizeof field);
}

void RunScript(Player& player, const char* className, DWORD now)
{
    GetClientScriptLoader()->RunPlayerMessageScript(player.GetIndex(), className, static_cast<int32_t>(now));
}
} // namespace

void PlayerRecharge::SendDBQueryRecharge(Player& player)
{
    tagMDQueryRecharge record;
    CopyAccID(record.AccID, player);
    // AcceptRechargePush refuses every push while this is 0. No method of this class sets it back,
    // so one query can be followed by several pushes.
    player.GetServerReplies().RechargeQueryPending = 1;
    SendToDataServer(player, record.GetBuffer());
}

// Only reports the order. LastOrderId is not touched here: recording the order as applied is a
// separate call to SetLastOrderId.
void PlayerRecharge::SendDBFinishRecharge(Player& player, const std::string& order)
{
    if (!FitsLengthByte("Recharge finish", order, player))
        return;
    tagMDFinishRecharge record;
    record.Order = order;
    SendToDataServer(player, record.GetBuffer());
}

void PlayerRecharge::SendCashResultAnswer(Player& player, const std::string& orderID, DWORD value)
{
    tagMDCashResultAnswer record;
    CopyAccID(record.AccID, player);
    record.OrderID = orderID;
    record.Value = value;
    SendToDataServer(player, record.GetBuffer());
}

void PlayerRecharge::SetLastOrderId(Player& player, const char* orderID)
{
    // Leaving on null keeps the earlier order ID, so AcceptRechargePush goes on refusing that
    // order.
    if (!orderID)
    {
        GetLog()->Error("LastOrderId == NULL");
        return;
    }
    char (&field)[40] = player.GetPlayerData().LastOrderId;
    // All 40 bytes hold text: the field has no terminator of its own.
    SetFixedText(field, sizeof field, orderID, sizeof field);
}

std::string PlayerRecharge::GetLastOrderId(Player& player)
{
    // The read is bounded by the field's size because an ID of exactly 40 bytes has no zero byte
    // after it.
    const char (&field)[40] = player.GetPlayerData().LastOrderId;
    return GetFixedText(field, sizeof field);
}

// There is room for one push: the next one overwrites these four values, and only the order IDs
// add up.
void PlayerRecharge::SetRechargePush(Player& player, const std::string& orderID, const std::string& orderInfo,
                                     DWORD amount, const std::string& extras)
{
    PlayerServerReplies& replies = player.GetServerReplies();
    replies.RechargeOrderID = orderID;
    replies.RechargeOrderInfo = orderInfo;
    replies.RechargeOrderAmount = static_cast<int32_t>(amount);
    replies.RechargeExtras = extras;
    std::vector<std::string>& seen = replies.RechargeOrdersSeen;
    // Dropping the oldest ID first keeps the list at 256 at most: a full list goes to 255, then
    // back to 256 with the new ID. A dropped ID is from then on refused only if it is also the
    // recorded last order.
    if (seen.size() >= MaxOrdersSeen)
        seen.erase(seen.begin());
    seen.push_back(orderID);
}

void PlayerRecharge::OnRechargePushArrived(Player& player, DWORD now)
{
    RunScript(player, "DB_PushRecharge", now);
}

// Changes nothing, so asking twice about one order gives the same result; the order counts as seen
// only once SetRechargePush has stored it.
bool PlayerRecharge::AcceptRechargePush(Player& player, const std::string& orderID)
{
    if (!IsHere(player, "Recharge push"))
        return false;
    const PlayerServerReplies& replies = player.GetServerReplies();
    if (replies.RechargeQueryPending == 0)
    {
        GetLog()->Error("Recharge push for PlayerID = %d, OrderID = %s: no query was sent, dropped", player.GetID(),
                        orderID.c_str());
        return false;
    }
    const std::vector<std::string>& seen = replies.RechargeOrdersSeen;
    // Compared the way the data record keeps the last order: 40 bytes.
    const std::string recorded = GetLastOrderId(player);
    // The list compares whole IDs, the record only the first 40 bytes: a 50-byte ID recorded
    // earlier was cut to 40, and without the same cut here it would never match. While no order is
    // recorded, the second test is skipped.
    if (std::find(seen.begin(), seen.end(), orderID) != seen.end() ||
        (!recorded.empty() && orderID.substr(0, sizeof(tagDBPlayer{}.LastOrderId)) == recorded))
    {
        GetLog()->Error("Recharge push for PlayerID = %d, OrderID = %s: the order came before, dropped",
                        player.GetID(), orderID.c_str());
        return false;
    }
    return true;
}

void PlayerRecharge::SendQueryNewGuyCardState(Player& player, const std::string& cardID)
{
    if (!FitsLengthByte("Card query", cardID, player))
        return;
    PlayerServerReplies& replies = player.GetServerReplies();
    // State and card are set together, as the answer must match both. A new query replaces the
    // card of an earlier one, whose answer is then refused.
    replies.QueryNewGuyCardState = 1;
    replies.NewGuyCardAsked = cardID;
    tagMDIsMediaCardUsed record;
    record.CardID = cardID;
    SendToDataServer(player, record.GetBuffer());
}

void PlayerRecharge::SendUpdateNewGuyCardState(Player& player, const std::string& cardID, bool used,
                                               const std::string& userData, BYTE cardType,
                                               const std::string& validTime)
{
    if (!FitsLengthByte("Card update", cardID, player))
        return;
    tagMDCheckUpdateMediaCardState record;
    record.CardID = cardID;
    record.IsUsed = used ? 1 : 0;
    record.UserData = userData;
    record.CardType = cardType;
    // A text of 25 bytes loses its last 6; a shorter one goes out whole.
    record.ValidTime = validTime.substr(0, kValidTimeText);
    SendToDataServer(player, record.GetBuffer());
}

// Leaves the query state alone; OnNewGuyCardStateArrived moves it on once these fields are filled.
void PlayerRecharge::SetNewGuyCardState(Player& player, const std::string& cardID, BYTE isUsed,
                                        const std::string& userData, BYTE cardType, const std::string& validTime)
{
    PlayerServerReplies& replies = player.GetServerReplies();
    replies.NewGuyCardID = cardID;
    replies.NewGuyCardIsUsed = isUsed;
    replies.NewGuyCardUserData = userData;
    replies.NewGuyCardType = cardType;
    replies.NewGuyCardValidTime = validTime;
}

void PlayerRecharge::OnNewGuyCardStateArrived(Player& player, DWORD now)
{
    // Set before the script is queued, so the script finds the query answered. It also ends the
    // wait: a second answer for the same card finds 2 instead of 1 and is refused.
    player.GetServerReplies().QueryNewGuyCardState = 2;
    RunScript(player, "DataServer_QueryNewGuyCardState", now);
}

bool PlayerRecharge::AcceptNewGuyCardState(Player& player, const std::string& cardID)
{
    if (!IsHere(player, "Card answer"))
        return false;
    const PlayerServerReplies& replies = player.GetServerReplies();
    if (replies.QueryNewGuyCardState != 1 || replies.NewGuyCardAsked != cardID)
    {
        GetLog()->Error("Card answer for PlayerID = %d, CardID = %s: no query asked for it, dropped",
                        player.GetID(), cardID.c_str());
        return false;
    }
    return true;
}

bool PlayerRecharge::IsHere(Player& player, const char* what)
{
    // Both Accept methods ask this before they read the replies. A player can be logged off but
    // not yet cleared, so being non-empty is not enough.
    if (player.IsEmpty() || player.GetIsLoginOff() != 0)
    {
        GetLog()->Error("%s for PlayerID = %d, PlayerIndex = %d: the player is gone, dropped", what, player.GetID(),
                        player.GetIndex());
        return false;
    }
    return true;
}

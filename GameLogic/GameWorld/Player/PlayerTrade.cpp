/*
 * Drives one player's side of a trade by changing its action state and trade list and sending the
 * matching packets to the clients. The partner is not stored here: it is looked up through the
 * player's action control, so a lock works only until the end of the trade clears that link. The
 * requests are a separate list, which the end of a trade empties too.
 */
#include "PlayerTrade.h"

#include "Player.h"
#include "PlayerSends.h"
#include "tagEndTrade.h"
#include "tagRequestWarn.h"
#include "tagTradeLockState.h"
#include "tagTradeMsg.h"
#include "foundation/GameDefine.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

void PlayerTrade::EndTrade(int endType)
{
    PlayerActionControl& action = m_Player.GetActionControl();
    action.SetPlayerTradeState(0);
    action.ChangeAction(paNull);
    ClearRequest();
    tagEndTrade record;
    record.EndType = static_cast<BYTE>(endType);
    PlayerSends::ToClient(m_Player, record.GetBuffer());
    action.SetCanMove(1);
    action.SetActionObj(nullptr);
    // Only one error is logged: when items are left, money left beside them is not mentioned.
    if (m_TradeList.GetPutInCount() != 0)
        GetLog()->Error("Player::EndTrade player id = %d type = %d trade list not empty!", m_Player.GetID(), endType);
    else if (m_TradeList.HasMoney())
        GetLog()->Error("Player::EndTrade player id = %d type = %d money != 0", m_Player.GetID(), endType);
}

void PlayerTrade::SetTradeLock(int lock, DWORD gold, DWORD goldPaper, DWORD silver, DWORD silverPaper)
{
    // The partner is looked up before anything is stored, so a lock without one leaves the list's
    // money unchanged.
    Player* partner = m_Player.GetActionControl().GetActionPlayer();
    if (!partner)
        return;
    m_TradeList.SetGold(static_cast<int32_t>(gold));
    m_TradeList.SetGoldPaper(static_cast<int32_t>(goldPaper));
    m_TradeList.SetSilver(static_cast<int32_t>(silver));
    m_TradeList.SetSilverPaper(static_cast<int32_t>(silverPaper));
    tagTradeLockState record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    record.Lock = static_cast<BYTE>(lock);
    record.Gold = gold;
    record.GoldPaper = goldPaper;
    record.Silver = silver;
    record.SilverPaper = silverPaper;
    // Both clients get the same bytes; the player ID in them tells whose lock and money these are.
    const std::string bytes = record.GetBuffer();
    PlayerSends::ToClient(*partner, bytes);
    PlayerSends::ToClient(m_Player, bytes);
}

void PlayerTrade::TradeMsg(int message)
{
    tagTradeMsg record;
    record.Msg = static_cast<BYTE>(message);
    PlayerSends::ToClient(m_Player, record.GetBuffer());
}

void PlayerTrade::AddRequest(int32_t id, int32_t type, int32_t tick, int32_t maxTick)
{
    m_Requests.Add(new tagPlayerRequest{id, type, tick, maxTick});
}

namespace
{
// One field of the request at a position; 0 outside the list.
int32_t RequestField(const AList<tagPlayerRequest>& requests, int index, int32_t tagPlayerRequest::*field)
{
    // A stored 0 and a missing request look alike to the caller; GetRequestCount tells them apart.
    const tagPlayerRequest* request = requests.GetAt(index);
    return request ? request->*field : 0;
}
} // namespace

int32_t PlayerTrade::GetRequestID(int index) const
{
    return RequestField(m_Requests, index, &tagPlayerRequest::ID);
}

int32_t PlayerTrade::GetRequestType(int index) const
{
    return RequestField(m_Requests, index, &tagPlayerRequest::Type);
}

int32_t PlayerTrade::GetRequestTick(int index) const
{
    return RequestField(m_Requests, index, &tagPlayerRequest::Tick);
}

int32_t PlayerTrade::GetRequestMaxTick(int index) const
{
    return RequestField(m_Requests, index, &tagPlayerRequest::MaxTick);
}

void PlayerTrade::RequestWarn(int value1, int value2, const std::string& text)
{
    tagRequestWarn record;
    // The cast keeps the low 8 bits, so 300 is sent as 44.
    record.Value1 = static_cast<BYTE>(value1);
    record.Value2 = static_cast<DWORD>(value2);
    record.Text = text;
    PlayerSends::ToClient(m_Player, record.GetBuffer());
}

// Unlike EndTrade, this sends no packet and leaves the action state alone, but it does empty the
// trade list.
void PlayerTrade::Clear()
{
    ClearRequest();
    m_TradeList.Clear();
}

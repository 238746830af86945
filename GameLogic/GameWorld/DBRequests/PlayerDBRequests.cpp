/*
 * Sends a player's account questions and records to the other servers and keeps track of which
 * answers may be applied. A question goes out and is then noted, either as a count per answer type
 * in m_Waiting or, for the prize, as a flag in the player's server replies. When an answer
 * arrives, AcceptAnswer checks it against that note, and AcceptCompensation filters out
 * compensations already delivered. The coin balance lives in the server replies and the coin point
 * totals in the player's data record, so neither is held here.
 */
#include "PlayerDBRequests.h"

#include "Player.h"
#include "PlayerSends.h"
#include "ServerCommon.h"
#include "tagDBCoinChangeLog.h"
#include "tagDGetValueByAcc.h"
#include "tagDServerValueType.h"
#include "tagISendGMLetter.h"
#include "tagMDCoinChangeReq.h"
#include "tagMDGetExpiationEx.h"
#include "foundation/DateTime.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "foundation/ServerDefine.h"

namespace
{
// The request types of the questions by account.
constexpr BYTE kGetCoin = 21;
constexpr BYTE kGetPrize = 24;
// Sent by ReportCountry in a record of its own that carries a value and no account, not through
// SendByAcc.
constexpr BYTE kReportCountry = 25;
constexpr BYTE kCheckPrizeItem = 30;
constexpr BYTE kGetExpiationCount = 31;
constexpr BYTE kGetPetExpiation = 111;
constexpr BYTE kGetPetExpiationCount = 112;

// The answers these requests are waited for by (the prize answer waits on the
// prize-pending flag).
bool IsTrackedAnswer(BYTE type)
{
    // Each type passed to Expect must be listed here. For one left out, AcceptAnswer would say yes
    // without looking at the count.
    switch (type)
    {
    case gmCoin:
    case gmCheckItemPrizeResult:
    case gmGetExpiationCount:
    case gmGetExpiation:
    case gmGetPetExpiation:
    case gmGetPetExpiationCount:
        return true;
    default:
        return false;
    }
}
} // namespace

// The prize-pending flag and the coin balance belong to the player's server replies and are not
// touched here.
void PlayerDBRequests::Clear()
{
    m_BillboardLV = 0;
    m_Waiting.clear();
    m_Delivered.clear();
    m_DeliveredPets.clear();
}

std::string PlayerDBRequests::AccID() const
{
    return m_Player.GetAccID();
}

void PlayerDBRequests::Expect(BYTE answerType)
{
    // A type not yet in the map starts at 0, so the first request makes it 1. Two requests of one
    // type under way make 2 and let two answers in.
    ++m_Waiting[answerType];
}

// Only sends. The caller notes the expected answer itself, with Expect or with the prize flag.
void PlayerDBRequests::SendByAcc(BYTE type)
{
    tagDGetValueByAcc request;
    request.Type = type;
    request.AccID = AccID();
    PlayerSends::ToOtherServers(m_Player, request.GetBuffer());
}

void PlayerDBRequests::DataServer_GetCoinReq()
{
    SendByAcc(kGetCoin);
    Expect(gmCoin);
}

// Shares the gmCoin count with DataServer_GetCoinReq: one call of each leaves two coin answers
// expected, and either answer uses up one of them.
void PlayerDBRequests::DataServer_CoinChangeReq(int32_t coinCount)
{
    const std::string accID = AccID();
    LogObjectWarning(m_Player.GetSessionID(), m_Player.GetID(),
                     "Player::DataServer_CoinChangeReq, accid = %s, coinCount = %d", accID.c_str(), coinCount);
    tagMDCoinChangeReq request;
    request.PlayerID = static_cast<DWORD>(m_Player.GetID());
    request.AccID = accID;
    request.CoinCount = coinCount;
    PlayerSends::ToOtherServers(m_Player, request.GetBuffer());
    // The new balance comes back as a coin answer.
    Expect(gmCoin);
}

void PlayerDBRequests::DataServer_GetPrize()
{
    // A reference, so the 1 set below lands in the player's server replies, where AcceptAnswer
    // looks for it. Nothing in this class sets it back to 0, and until that happens further calls
    // send nothing.
    BYTE& pending = m_Player.GetServerReplies().PrizeRequestPending;
    if (pending != 0)
        return;
    pending = 1;
    SendByAcc(kGetPrize);
}

void PlayerDBRequests::DataServer_CheckPrizeItem()
{
    SendByAcc(kCheckPrizeItem);
    Expect(gmCheckItemPrizeResult);
}

void PlayerDBRequests::DataServer_GetExpiationCount()
{
    SendByAcc(kGetExpiationCount);
    Expect(gmGetExpiationCount);
}

void PlayerDBRequests::DataServer_GetExpiation(int32_t count)
{
    if (count == 0)
        return;
    tagMDGetExpiationEx request;
    request.AccID = AccID();
    // A count of 300 goes out as 44.
    request.Count = static_cast<BYTE>(count);
    PlayerSends::ToOtherServers(m_Player, request.GetBuffer());
    // One answer is expected per request, whatever the count asked for.
    Expect(gmGetExpiation);
}

void PlayerDBRequests::DataServer_GetPetExpiation()
{
    SendByAcc(kGetPetExpiation);
    Expect(gmGetPetExpiation);
}

void PlayerDBRequests::DataServer_GetPetExpiationCount()
{
    SendByAcc(kGetPetExpiationCount);
    Expect(gmGetPetExpiationCount);
}

// No Expect here: the report is not a question, so no answer is counted for it.
void PlayerDBRequests::ReportCountry()
{
    tagDServerValueType report;
    report.Type = kReportCountry;
    report.Value = m_Player.GetPlayerData().Country;
    PlayerSends::ToOtherServers(m_Player, report.GetBuffer());
}

void PlayerDBRequests::Interface_SendGMLetter(const std::string& text1, const std::string& text2)
{
    tagISendGMLetter letter;
    letter.AccID = AccID();
    letter.Text1 = text1;
    letter.Text2 = text2;
    // Letters and coin logs go out with their record's StringType, unlike the plain requests
    // above.
    PlayerSends::ToOtherServersInStringType(m_Player, tagISendGMLetter::StringType, letter.GetBuffer());
}

void PlayerDBRequests::Rec_ChangeCoinLog(int32_t value1, int32_t value2, int32_t value3, DWORD value4)
{
    tagDBCoinChangeLog log;
    log.AccID = AccID();
    log.PlayerID = static_cast<DWORD>(m_Player.GetID());
    log.Value1 = value1;
    log.Time = DateTimeNow();
    log.Value2 = value2;
    log.Value3 = value3;
    log.Value4 = value4;
    PlayerSends::ToOtherServersInStringType(m_Player, tagDBCoinChangeLog::StringType, log.GetBuffer());
}

void PlayerDBRequests::SetCoin(int32_t coin)
{
    // Stored before the refresh is sent, so GetCoin already gives the new balance by then.
    m_Player.GetServerReplies().Coin = coin;
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_Coin, coin, 0, false, false);
}

int32_t PlayerDBRequests::GetCoin() const
{
    return m_Player.GetServerReplies().Coin;
}

void PlayerDBRequests::SetChangeCoinPointTotal(int32_t changeTotal, DWORD prizeTotal)
{
    // The getters make the same test and give 0 for an empty player.
    if (m_Player.IsEmpty())
        return;
    tagDBPlayer& record = m_Player.GetPlayerData();
    // Stored unsigned and cast back in GetChangeCoinPointTotal, so a total of -5 is held as
    // 0xFFFFFFFB and read as -5 again.
    record.ChangeCoinPointTotal = static_cast<DWORD>(changeTotal);
    record.PrizeCoinPointTotal = prizeTotal;
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_ChangeCoinPointTotal, changeTotal, 0, false, false);
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_PrizeCoin, static_cast<int>(prizeTotal), 0, false, false);
    m_Player.SendGameServerRefreshState(CDBPlayerRefresh_ChangeCoinPointTotal, changeTotal, 0);
    m_Player.SendGameServerRefreshState(CDBPlayerRefresh_PrizeCoin, static_cast<int>(prizeTotal), 0);
}

int32_t PlayerDBRequests::GetChangeCoinPointTotal() const
{
    return m_Player.IsEmpty() ? 0 : static_cast<int32_t>(m_Player.GetPlayerData().ChangeCoinPointTotal);
}

DWORD PlayerDBRequests::GetPrizeCoinPointTotal() const
{
    return m_Player.IsEmpty() ? 0 : m_Player.GetPlayerData().PrizeCoinPointTotal;
}

// An answer takes one of three paths: the prize answer is checked against its flag, an untracked
// type passes at once, and a tracked type must find its count in m_Waiting. Whatever finds no
// request falls through to the error line.
bool PlayerDBRequests::AcceptAnswer(BYTE answerType)
{
    if (answerType == gmAccIDSendPrize)
    {
        // The flag is only tested, not lowered, so asking twice gives the same result. A tracked
        // type differs: each accepted answer uses up a request.
        if (m_Player.GetServerReplies().PrizeRequestPending != 0)
            return true;
    }
    else if (!IsTrackedAnswer(answerType))
        return true;
    else
    {
        auto waiting = m_Waiting.find(answerType);
        if (waiting != m_Waiting.end())
        {
            // Entries are removed at 0, so finding one means at least one request is open. Were a
            // 0 left in the map, the next unasked answer would find it and be let in.
            if (--waiting->second == 0)
                m_Waiting.erase(waiting);
            return true;
        }
    }
    LogObjectError(m_Player.GetSessionID(), m_Player.GetID(),
                   "PlayerDBRequests::AcceptAnswer answer type %d for AccID = %s came without a request: dropped",
                   answerType, AccID().c_str());
    return false;
}

// Accepting also records the index, so call this only when the compensation is about to be handed
// out; a second call for it returns false until Clear.
bool PlayerDBRequests::AcceptCompensation(DWORD expiationIndex, bool pet)
{
    // Separate sets let item compensation 7 and pet compensation 7 both through.
    std::set<DWORD>& delivered = pet ? m_DeliveredPets : m_Delivered;
    // The insert tests and records in one step: second is true only when the index was not in the
    // set.
    if (delivered.insert(expiationIndex).second)
        return true;
    LogObjectError(m_Player.GetSessionID(), m_Player.GetID(),
                   "PlayerDBRequests::AcceptCompensation %s compensation %u for AccID = %s came again: dropped",
                   pet ? "pet" : "item", expiationIndex, AccID().c_str());
    return false;
}

#pragma once
// What a player asks of the database side about its account (its coins, the
// prize and the compensations waiting for it, the report of its country) and
// the records the scripts hand over to be stored (the letter to the game
// masters, the coin-change log). Nothing here waits: the answers come back
// later through the server shell, which first asks AcceptAnswer whether this
// player asked for one, so that an answer nobody asked for, or one meant for
// the player who held the pooled object before, is never applied.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerDBRequests
{
public:
    explicit PlayerDBRequests(Player& player) : m_Player(player) {}
    PlayerDBRequests(const PlayerDBRequests&) = delete;
    PlayerDBRequests& operator=(const PlayerDBRequests&) = delete;

    // Forgets every request under way and every compensation delivered: the
    // pooled object's next player starts with none.
    void Clear();

    // ---- Requests by account (destination 2) ----
    void DataServer_GetCoinReq();
    // Logs the account and count, then asks for the change; the new balance
    // comes back through SetCoin.
    void DataServer_CoinChangeReq(int32_t coinCount);
    // At most one prize request is under way: while one is, nothing is sent.
    void DataServer_GetPrize();
    void DataServer_CheckPrizeItem();
    void DataServer_GetExpiationCount();
    // Nothing for 0; the count travels in one byte (its low eight bits).
    void DataServer_GetExpiation(int32_t count);
    void DataServer_GetPetExpiation();
    void DataServer_GetPetExpiationCount();
    // The billboard level is not asked of the database side here.
    void DataServer_GetBillboardLV() {}
    int32_t GetBillboardLV() const { return m_BillboardLV; }
    // The country of the data record, for the other servers (type 25).
    void ReportCountry();

    // ---- Records handed over in a typed string (destination 2) ----
    void Interface_SendGMLetter(const std::string& text1, const std::string& text2);
    // Stamped with the moment of the call.
    void Rec_ChangeCoinLog(int32_t value1, int32_t value2, int32_t value3, DWORD value4);

    // ---- Coins ----
    // The balance the database side reported, shown to the player alone.
    void SetCoin(int32_t coin);
    int32_t GetCoin() const;
    // Stores both totals, shows them to the player (112, then 120) and tells
    // the GameServer in the same order. Nothing for an empty player.
    void SetChangeCoinPointTotal(int32_t changeTotal, DWORD prizeTotal);
    int32_t GetChangeCoinPointTotal() const;
    DWORD GetPrizeCoinPointTotal() const;

    // ---- Answers ----
    // True when a request of this player waits for an answer of that type,
    // which is then counted as answered; false, logged, for an answer no
    // request asked for. Types that are not answers to these requests are
    // always true.
    bool AcceptAnswer(BYTE answerType);
    // True the first time a compensation of that index reaches this player
    // (item and pet compensations are counted apart); false, logged, when it
    // was delivered already, so that it is not handed out twice.
    bool AcceptCompensation(DWORD expiationIndex, bool pet);

private:
    void SendByAcc(BYTE type);
    void Expect(BYTE answerType);
    std::string AccID() const;

    Player& m_Player;
    int32_t m_BillboardLV = 0;
    // Answer type -> requests under way that it answers.
    std::map<BYTE, int32_t> m_Waiting;
    std::set<DWORD> m_Delivered;
    std::set<DWORD> m_DeliveredPets;
};

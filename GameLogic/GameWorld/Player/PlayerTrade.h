#pragma once
// A player's side of a trade and its pending requests, as the scripts drive
// them: the trade list, the end, lock and message packets of a trade, and the
// list of requests whose meaning the scripts give. The server applies no
// trade rule and moves no item or money itself; the scripts exchange what the
// two lists hold in one step once both traders agree, so a trade that ends
// any other way (a trader leaves, changes map or cancels) has moved nothing.
#include <cstdint>
#include <string>

#include "TradeList.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"

class Player;

// One pending request; all four values are the scripts'.
struct tagPlayerRequest
{
    int32_t ID = 0;
    int32_t Type = 0;
    int32_t Tick = 0;
    int32_t MaxTick = 0;
};

class PlayerTrade
{
public:
    explicit PlayerTrade(Player& player) : m_Player(player), m_TradeList(player) {}
    PlayerTrade(const PlayerTrade&) = delete;
    PlayerTrade& operator=(const PlayerTrade&) = delete;

    TradeList& GetTradeList() { return m_TradeList; }

    // Ends the trade: trade state 0, the idle action, no requests, the end
    // packet with the type, the player may move again and forgets its
    // partner. The list keeps what it holds; leftovers are logged.
    void EndTrade(int endType);
    // Stores the money in the list and shows the lock to the partner, then
    // to the player. Without a partner in the player's copy nothing happens.
    void SetTradeLock(int lock, DWORD gold, DWORD goldPaper, DWORD silver, DWORD silverPaper);
    // The message cut to 8 bits, to the player's client.
    void TradeMsg(int message);

    // ---- Requests ----
    void AddRequest(int32_t id, int32_t type, int32_t tick, int32_t maxTick);
    int GetRequestCount() const { return m_Requests.GetCount(); }
    // The field of the request at that position; 0 outside the list.
    int32_t GetRequestID(int index) const;
    int32_t GetRequestType(int index) const;
    int32_t GetRequestTick(int index) const;
    int32_t GetRequestMaxTick(int index) const;
    // Deletes the request there, the later ones moving down; nothing outside.
    void DeleteRequest(int index) { m_Requests.Delete(index); }
    void ClearRequest() { m_Requests.Clear(); }
    // Value 1 cut to 8 bits, value 2 and the text (at most 255 bytes, as its
    // length field says), to the player's client.
    void RequestWarn(int value1, int value2, const std::string& text);

    // The player's clear: no requests, an empty list.
    void Clear();

private:
    Player& m_Player;
    TradeList m_TradeList;
    AList<tagPlayerRequest> m_Requests{true};
};

#pragma once
// What a player offers in a trade: its item slots and the four kinds of
// money. The list only holds what the scripts put in it: every rule of the
// trade, and the moving of items and money between the traders, belongs to
// the scripts, so nothing leaves a pack while a trade is under way.
#include <cstdint>
#include <vector>

#include "foundation/ScriptViewHolder.h"

class Player;

class TradeList
{
public:
    explicit TradeList(Player& owner) : m_Owner(owner) { Clear(); }
    TradeList(const TradeList&) = delete;
    TradeList& operator=(const TradeList&) = delete;

    // The script view (IPY_TradeList), made on the first request and
    // deleted with the list.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    // Empties the slots, then makes `count` empty ones (-1); a count below 0
    // leaves none. A slot's index goes out in one byte: more slots than it
    // names are refused with a line, and the slots stay as they were.
    static constexpr int kMaxTradeListCount = 0x100;
    void SetTradeListCount(int count);
    // Kept for the scripts that call it: no item goes into a slot this way.
    bool AddItem(int /*itemIndex*/) { return false; }
    // The slot's value; -1 outside 0 .. count-1.
    int GetTradeItem(int index) const;
    int GetTradeItemCount() const { return static_cast<int>(m_Slots.size()); }
    // Empties the slot (a filled one lowers the put-in count) and tells the
    // partner and then the owner which slot it was. False outside the slots
    // or without a partner in the owner's copy; then nothing is sent.
    bool DeleteByIndex(int index);
    int GetPutInCount() const { return m_PutInCount; }

    int32_t GetGold() const { return m_Gold; }
    void SetGold(int32_t v) { m_Gold = v; }
    int32_t GetGoldPaper() const { return m_GoldPaper; }
    void SetGoldPaper(int32_t v) { m_GoldPaper = v; }
    int32_t GetSilver() const { return m_Silver; }
    void SetSilver(int32_t v) { m_Silver = v; }
    int32_t GetSilverPaper() const { return m_SilverPaper; }
    void SetSilverPaper(int32_t v) { m_SilverPaper = v; }
    // Whether any of the four money values is set.
    bool HasMoney() const { return m_Gold != 0 || m_GoldPaper != 0 || m_Silver != 0 || m_SilverPaper != 0; }

    // Every slot empty (their number stays), no money, put-in count 0.
    void Clear();

    Player& GetOwner() const { return m_Owner; }

private:
    std::vector<int32_t> m_Slots;
    Player& m_Owner;
    int32_t m_Gold = 0;
    int32_t m_GoldPaper = 0;
    int32_t m_Silver = 0;
    int32_t m_SilverPaper = 0;
    int32_t m_PutInCount = 0;
    ScriptViewHolder<TradeList> m_View;
};

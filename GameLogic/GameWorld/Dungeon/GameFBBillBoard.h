#pragma once
// One player's entry on a dungeon's billboard: what the clients are shown of
// the player, and the place the last ranking gave it.
#include <string>

#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"
#include "tagFBBillboardPlayer.h"

class GameFBBillBoard
{
public:
    explicit GameFBBillBoard(DWORD playerID);

    DWORD GetPlayerID() const { return m_Entry.PlayerID; }
    void SetPlayerID(DWORD id) { m_Entry.PlayerID = id; }
    const std::string& GetPlayerName() const { return m_Entry.GetPlayerName(); }
    void SetPlayerName(const std::string& name) { m_Entry.SetPlayerName(name); }
    BYTE GetCountry() const { return m_Entry.Country; }
    void SetCountry(BYTE country) { m_Entry.Country = country; }
    int32_t GetPoint() const { return m_Entry.Point; }
    void SetPoint(int32_t point) { m_Entry.Point = point; }
    // 1-based place as of the last ranking; 0 for an entry never ranked.
    int32_t GetBillboardIndex() const { return m_BillboardIndex; }
    void SetBillboardIndex(int32_t index) { m_BillboardIndex = index; }

    // What the clients are sent of this entry.
    const tagFBBillboardPlayer& GetEntry() const { return m_Entry; }

    // The script view, made on the first request and deleted with the entry.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    tagFBBillboardPlayer m_Entry;
    int32_t m_BillboardIndex = 0;
    ScriptViewHolder<GameFBBillBoard> m_View;
};

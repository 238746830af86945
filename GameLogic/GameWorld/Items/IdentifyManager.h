#pragma once
// The result holder of one item service of a player (identifying items,
// gambling, breaking stones): the entries and four values that the scripts
// work out, and the three records that tell the player's client. Any holder
// can send any of the three records.
#include <string>

#include "IdentifyItem.h"
#include "foundation/AList.h"

class Player;

class IdentifyManager
{
public:
    // Starts cleared, without entries.
    explicit IdentifyManager(Player* owner);
    IdentifyManager(const IdentifyManager&) = delete;
    IdentifyManager& operator=(const IdentifyManager&) = delete;

    // The holder's script view, made on the first request; it goes with the
    // holder.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the views of the holder and of its entries (the entries stay
    // for the next owner): a script that kept one is refused from now on.
    void ResetViews()
    {
        m_View.Reset();
        for (int32_t i = 0; i < m_Items.GetCount(); ++i)
            m_Items.GetAt(i)->ResetView();
    }

    int32_t GetResult() const { return m_Result; }
    void SetResult(int32_t value) { m_Result = value; }
    int32_t GetIdentifyIndex() const { return m_IdentifyIndex; }
    void SetIdentifyIndex(int32_t value) { m_IdentifyIndex = value; }
    int32_t GetIdentifyCount() const { return m_IdentifyCount; }
    void SetIdentifyCount(int32_t value) { m_IdentifyCount = value; }
    int32_t GetCanContinue() const { return m_CanContinue; }
    void SetCanContinue(int32_t value) { m_CanContinue = value; }

    int32_t GetCount() const { return m_Items.GetCount(); }
    // Null outside 0 .. count - 1.
    IdentifyItem* GetItem(int32_t index) const { return m_Items.GetAt(index); }
    // Another number of entries: the old ones go (with their views), `count`
    // new ones are made (none for 0 or below) and the holder is cleared. The
    // same number: nothing. A record names at most 255 entries: a larger
    // count makes 255, with a warning.
    void SetCount(int32_t count);
    // Result and IdentifyIndex -1, IdentifyCount and CanContinue 0, every
    // entry's values 0; the entries stay.
    void Clear();

    // The records to the owner's client: the narrower fields take the low
    // bits of the values. Nothing without an owner.
    void NotifyIdentifyResult();
    void NotifyGamblingResult();
    void NotifyStoneBreakResult();

private:
    void SendToOwner(const std::string& packet);

    AList<IdentifyItem> m_Items{true};
    int32_t m_Result = -1;
    int32_t m_IdentifyIndex = -1;
    int32_t m_IdentifyCount = 0;
    int32_t m_CanContinue = 0;
    Player* m_Owner;
    ScriptViewHolder<IdentifyManager> m_View;
};

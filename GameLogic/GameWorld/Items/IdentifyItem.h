#pragma once
// One entry of an item service's result (an identified item, an item won by
// gambling, a stone broken out): ten values that the scripts work out and
// the result holder sends. The server reads none of them otherwise.
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

// The entry's values, in their order.
#define MS_IDENTIFY_ITEM_FIELDS(X) \
    X(ID)                          \
    X(StarLV)                      \
    X(SoulProperty)                \
    X(Property)                    \
    X(Rate)                        \
    X(IsBind)                      \
    X(HoleCount)                   \
    X(MoneyType)                   \
    X(Money)                       \
    X(Count)

class IdentifyItem
{
public:
    IdentifyItem() = default;
    IdentifyItem(const IdentifyItem&) = delete;
    IdentifyItem& operator=(const IdentifyItem&) = delete;

    // The entry's script view, made on the first request; it goes with the
    // entry.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

#define MS_IDENTIFY_ITEM_ACCESSORS(field)               \
    int32_t Get##field() const { return m_##field; }    \
    void Set##field(int32_t value) { m_##field = value; }
    MS_IDENTIFY_ITEM_FIELDS(MS_IDENTIFY_ITEM_ACCESSORS)
#undef MS_IDENTIFY_ITEM_ACCESSORS

    // Every value back to 0.
    void Clear();

private:
#define MS_IDENTIFY_ITEM_MEMBER(field) int32_t m_##field = 0;
    MS_IDENTIFY_ITEM_FIELDS(MS_IDENTIFY_ITEM_MEMBER)
#undef MS_IDENTIFY_ITEM_MEMBER
    ScriptViewHolder<IdentifyItem> m_View;
};

#pragma once
// An actor's hurt list: how much damage each attacker has dealt to it, one
// entry per attacker (object ID and type) in the order they first hit, and the
// most recent hit. The scripts add to it on every hit and read it to share
// experience and drops or to find the main attacker; the server only keeps it
// and empties it when the actor is cleared or dies.
#include "PlayerHurtValue.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class PlayerHurtList
{
public:
    PlayerHurtList();
    ~PlayerHurtList();
    PlayerHurtList(const PlayerHurtList&) = delete;
    PlayerHurtList& operator=(const PlayerHurtList&) = delete;

    // Adds a hit to the attacker's entry (a new one at the end for an attacker
    // not listed), each HP word to its own, and makes it the last hit. Only the
    // low 8 bits of the type count.
    void AddHurtValue(DWORD valueID, int valueType, int32_t hurt, int32_t hurtEx);
    // The first entry of that ID and type, or null. The type is compared in
    // full, so one above 255 never matches a stored type.
    PlayerHurtValue* FindHurtValue(DWORD valueID, int valueType);
    int GetHurtCount() const { return m_HurtList.GetCount(); }
    // Null outside 0 .. count-1.
    PlayerHurtValue* GetHurtAt(int index) const { return m_HurtList.GetAt(index); }
    PlayerHurtValue* GetLastTimeHurtValue() { return &m_LastTimeHurtValue; }
    // The earliest of the entries with the highest low word, or null when no
    // entry's low word is above 0.
    PlayerHurtValue* GetMaxHurtValue();
    // Highest low word first (the high word is not looked at); entries of
    // equal value end in no defined order.
    void Sort();
    // Forgets the last hit (as its Clear does) and every entry.
    void Clear();

    // The script view, made on the first request and deleted with the list.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the views of the list and of its last hit (the entries' views
    // go with the entries).
    void ResetViews()
    {
        m_View.Reset();
        m_LastTimeHurtValue.ResetView();
    }

private:
    PlayerHurtValue m_LastTimeHurtValue;
    AList<PlayerHurtValue> m_HurtList;
    ScriptViewHolder<PlayerHurtList> m_View;
};

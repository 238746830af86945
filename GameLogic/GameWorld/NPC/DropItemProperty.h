#pragma once
// One entry of an NPC drop table's by-rate list: an item, its drop rate and
// drop time, and the state the scripts keep of it. The server itself makes
// none; the scripts read the entries and set their tick and drop flag.
#include "foundation/ScriptViewHolder.h"

class DropItemProperty
{
public:
    DropItemProperty(int itemID, int dropProperty, int dropTime)
        : m_ItemID(itemID), m_DropProperty(dropProperty), m_DropTime(dropTime)
    {
    }

    int GetItemID() const { return m_ItemID; }
    int GetDropProperty() const { return m_DropProperty; }
    int GetDropTime() const { return m_DropTime; }
    int GetDropTick() const { return m_DropTick; }
    void SetDropTick(int tick) { m_DropTick = tick; }
    int GetIsDrop() const { return m_IsDrop; }
    void SetIsDrop(int value) { m_IsDrop = value; }

    // The entry's script view, made on the first request and deleted with
    // the entry.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    int m_ItemID;
    int m_DropProperty;
    int m_DropTime;
    int m_DropTick = 0;
    int m_IsDrop = 0;
    ScriptViewHolder<DropItemProperty> m_View;
};

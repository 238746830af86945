#pragma once
// An item compensation a player is owed: a prize granted to its account or a
// compensation the operators posted, kept in the player's compensation list
// until the scripts hand the item out and clear the list.
#include <string>

#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"
#include "tagExpiation.h"

class Expiation
{
public:
    Expiation() = default;
    Expiation(const Expiation&) = delete;
    Expiation& operator=(const Expiation&) = delete;

    // The record's script view, made on the first request; it goes with the
    // record.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    // Reads the record from the `length` bytes of one serialized compensation.
    // Bytes short of the record are refused with an error line and leave it
    // cleared (0); bytes over are logged and the record stays read. Returns
    // the bytes read.
    int ReadData(const BYTE* data, int length);

    // 1: granted through the award interface; 0: posted as a compensation.
    void SetExpiationType(BYTE type) { m_ExpiationType = type; }
    BYTE GetExpiationType() const { return m_ExpiationType; }
    // The compensation's date and time as text.
    std::string GetExpiationTime() const;
    std::string GetAccID() const;
    int32_t GetItemTypeID() const { return static_cast<int32_t>(m_Data.ItemTypeID); }
    WORD GetCount() const { return m_Data.Count; }

    const tagExpiation& GetData() const { return m_Data; }

private:
    tagExpiation m_Data;
    BYTE m_ExpiationType = 0;
    ScriptViewHolder<Expiation> m_View;
};

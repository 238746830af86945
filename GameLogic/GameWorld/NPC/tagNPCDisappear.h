#pragma once
// NPCs gone from a player's sight: a two-byte count, then the object ID of
// each. Group 4, type 7; 4 + 4 x count bytes.
#include <string>
#include <vector>

#include "foundation/BaseType.h"

struct tagNPCDisappear
{
    static constexpr int HeadLength = 4;
    // The count is two bytes: no more IDs than it can say.
    static constexpr int MaxCount = 0xFFFF;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x07;

    std::vector<DWORD> ObjIDs;

    // The IDs that go out: the first MaxCount.
    int GetCount() const { return ObjIDs.size() < static_cast<size_t>(MaxCount) ? static_cast<int>(ObjIDs.size()) : MaxCount; }
    int GetLength() const { return HeadLength + 4 * GetCount(); }
    // Appends the record's bytes, head first, to `out`: the count and the
    // first GetCount IDs.
    void Write(std::string& out) const;
};

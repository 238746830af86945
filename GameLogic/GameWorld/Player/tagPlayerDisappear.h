#pragma once
// Players gone from a player's sight (4, 5): a one-byte count, then the ID of
// each; 3 + 4 x count bytes.
#include <string>
#include <vector>

#include "foundation/BaseType.h"

struct tagPlayerDisappear
{
    static constexpr int HeadLength = 3;
    // The count is one byte: no more IDs than it can say.
    static constexpr int MaxCount = 0xFF;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x05;

    std::vector<DWORD> PlayerIDs;

    // The IDs that go out: the first MaxCount.
    int GetCount() const
    {
        return PlayerIDs.size() < static_cast<size_t>(MaxCount) ? static_cast<int>(PlayerIDs.size()) : MaxCount;
    }
    int GetLength() const { return HeadLength + 4 * GetCount(); }
    // Appends the record's bytes, head first, to `out`: the count and the
    // first GetCount IDs.
    void Write(std::string& out) const;
};

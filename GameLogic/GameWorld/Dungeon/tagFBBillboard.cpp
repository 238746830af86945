/*
 * Packs the billboard as a 7-byte head with the ranked entries behind it. The length, the count
 * byte and the write loop all take their count from GetPlayerCount, so they agree even when the
 * list holds more than 255 entries.
 */
#include "tagFBBillboard.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

int tagFBBillboard::GetPlayerCount() const
{
    return std::min(static_cast<int>(Players.size()), MaxPlayerCount);
}

int tagFBBillboard::GetLength() const
{
    // Two players with 5-byte names give 7 + 15 + 15 = 37 bytes.
    int length = FixedLength;
    for (int i = 0; i < GetPlayerCount(); ++i)
        length += Players[static_cast<size_t>(i)].GetLength();
    return length;
}

void tagFBBillboard::Write(std::string& out) const
{
    out.reserve(out.size() + static_cast<size_t>(GetLength()));
    const int count = GetPlayerCount();
    BYTE head[FixedLength];
    int pos = 0;
    WriteBYTE(head, pos, FixedLength, Cmd);
    WriteBYTE(head, pos, FixedLength, SubCmd);
    WriteWORD(head, pos, FixedLength, MyBillboardIndex);
    WriteWORD(head, pos, FixedLength, MyPoint);
    WriteBYTE(head, pos, FixedLength, static_cast<BYTE>(count));
    out.append(reinterpret_cast<const char*>(head), FixedLength);
    for (int i = 0; i < count; ++i)
        Players[static_cast<size_t>(i)].Write(out);
}

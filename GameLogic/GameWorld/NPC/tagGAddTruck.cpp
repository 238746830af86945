/*
 * Builds the 18-byte head on the stack and appends it to the output, then the name bytes straight
 * from the string.
 */
#include "tagGAddTruck.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

int tagGAddTruck::GetNameLength() const
{
    // Clamped before narrowing: a 70000-byte name counts as 65535, so the WORD length matches the
    // bytes sent.
    return static_cast<int>(std::min(Name.size(), static_cast<size_t>(MaxNameLength)));
}

void tagGAddTruck::Write(std::string& out) const
{
    const int nameLength = GetNameLength();
    BYTE head[FixedLength];
    int pos = 0;
    WriteBYTE(head, pos, FixedLength, Cmd);
    WriteBYTE(head, pos, FixedLength, SubCmd);
    WriteDWORD(head, pos, FixedLength, OwnerID);
    // A constant zero byte sits between owner and country; it is counted in the 18.
    WriteBYTE(head, pos, FixedLength, 0);
    WriteBYTE(head, pos, FixedLength, Country);
    WriteDWORD(head, pos, FixedLength, TruckID);
    WriteDWORD(head, pos, FixedLength, MapID);
    WriteWORD(head, pos, FixedLength, static_cast<WORD>(nameLength));
    out.append(reinterpret_cast<const char*>(head), FixedLength);
    out.append(Name.data(), static_cast<size_t>(nameLength));
}

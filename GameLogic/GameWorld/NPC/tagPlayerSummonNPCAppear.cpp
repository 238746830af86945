/*
 * Builds the 40-byte head on the stack, ending in the name's length, and appends it to the output
 * followed by the owner's name. GetNameLength supplies both the length byte and the number of name
 * bytes, so the two agree.
 */
#include "tagPlayerSummonNPCAppear.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

int tagPlayerSummonNPCAppear::GetNameLength() const
{
    // A 300-byte name is cut to 255; without the clamp the BYTE cast would announce 44.
    return static_cast<int>(std::min(OwnerName.size(), static_cast<size_t>(MaxNameLength)));
}

void tagPlayerSummonNPCAppear::Write(std::string& out) const
{
    const int nameLength = GetNameLength();
    BYTE head[FixedLength];
    int pos = 0;
    WriteBYTE(head, pos, FixedLength, Cmd);
    WriteBYTE(head, pos, FixedLength, SubCmd);
    WriteDWORD(head, pos, FixedLength, OwnerID);
    WriteBYTE(head, pos, FixedLength, Country);
    WriteDWORD(head, pos, FixedLength, ObjID);
    WriteDWORD(head, pos, FixedLength, NPCID);
    WriteWORD(head, pos, FixedLength, PosX);
    WriteWORD(head, pos, FixedLength, PosY);
    WriteDWORD(head, pos, FixedLength, HP);
    WriteDWORD(head, pos, FixedLength, HPEx);
    WriteDWORD(head, pos, FixedLength, MaxHP);
    WriteDWORD(head, pos, FixedLength, MaxHPEx);
    WriteWORD(head, pos, FixedLength, Speed);
    WriteWORD(head, pos, FixedLength, LV);
    WriteBYTE(head, pos, FixedLength, static_cast<BYTE>(nameLength));
    // Makes room for both appends at once; a 12-byte name needs 52 bytes.
    out.reserve(out.size() + static_cast<size_t>(FixedLength + nameLength));
    out.append(reinterpret_cast<const char*>(head), FixedLength);
    out.append(OwnerName.data(), static_cast<size_t>(nameLength));
}

/*
 * Sizes the output from the clamped ID count, then fills the new space in place.
 */
#include "tagNPCDisappear.h"

#include "foundation/ByteCursor.h"

void tagNPCDisappear::Write(std::string& out) const
{
    // Three IDs take 4 + 12 = 16 bytes; an empty list still sends the head with count 0.
    const int length = GetLength();
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(length));
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, length, Cmd);
    WriteBYTE(buf, pos, length, SubCmd);
    const int count = GetCount();
    WriteWORD(buf, pos, length, static_cast<WORD>(count));
    for (int i = 0; i < count; ++i)
        WriteDWORD(buf, pos, length, ObjIDs[static_cast<size_t>(i)]);
}

/*
 * Appends the list of vanished players to a packet string, sized beforehand from the capped ID
 * count.
 */
#include "tagPlayerDisappear.h"

#include "foundation/ByteCursor.h"

void tagPlayerDisappear::Write(std::string& out) const
{
    // Two IDs give 3 + 4 x 2 = 11 bytes; 300 IDs are cut to 255.
    const int length = GetLength();
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(length));
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, length, Cmd);
    WriteBYTE(buf, pos, length, SubCmd);
    const int count = GetCount();
    WriteBYTE(buf, pos, length, static_cast<BYTE>(count));
    for (int i = 0; i < count; ++i)
        WriteDWORD(buf, pos, length, PlayerIDs[static_cast<size_t>(i)]);
}

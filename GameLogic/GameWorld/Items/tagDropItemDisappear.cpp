/*
 * Appends the record to the caller's text: a four-byte head, then two bytes for each ID, so three
 * IDs take 10 bytes.
 */
#include "tagDropItemDisappear.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

int tagDropItemDisappear::GetCount() const
{
    return int(std::min(MapItemIDs.size(), size_t(MaxCount)));
}

void tagDropItemDisappear::Write(std::string& out) const
{
    const int count = GetCount();
    const size_t start = out.size();
    out.resize(start + size_t(GetLength()));
    // Taken after the resize, which may move the text's memory.
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    const int size = GetLength();
    int pos = 0;
    WriteBYTE(buf, pos, size, Cmd);
    WriteBYTE(buf, pos, size, SubCmd);
    WriteWORD(buf, pos, size, WORD(count));
    for (int i = 0; i < count; ++i)
        WriteWORD(buf, pos, size, MapItemIDs[size_t(i)]);
}

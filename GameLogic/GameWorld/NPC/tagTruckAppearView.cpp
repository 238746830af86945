/*
 * Grows the output by the full record length and fills it in place. The name lies in the middle of
 * the record, so the offsets of speed and owner depend on its length.
 */
#include "tagTruckAppearView.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

int tagTruckAppearView::GetNameLength() const
{
    return static_cast<int>(std::min(Name.size(), static_cast<size_t>(MaxNameLength)));
}

void tagTruckAppearView::Write(std::string& out) const
{
    const int length = GetLength();
    // The same clamped value sizes the buffer, fills the length word and bounds the copy. With a
    // 5-byte name the record is 41 bytes, the name starts at offset 30 and the speed at 35.
    const int nameLength = GetNameLength();
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(length));
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, length, Cmd);
    WriteBYTE(buf, pos, length, SubCmd);
    WriteDWORD(buf, pos, length, ObjID);
    WriteDWORD(buf, pos, length, NPCID);
    WriteWORD(buf, pos, length, Appear);
    WriteDWORD(buf, pos, length, HP);
    WriteDWORD(buf, pos, length, HPEx);
    // A word that is always 0.
    WriteWORD(buf, pos, length, 0);
    WriteBYTE(buf, pos, length, IsAlive);
    WriteWORD(buf, pos, length, PosX);
    WriteWORD(buf, pos, length, PosY);
    WriteBYTE(buf, pos, length, Country);
    WriteWORD(buf, pos, length, static_cast<WORD>(nameLength));
    WriteBuffer(buf, pos, length, Name.data(), nameLength);
    WriteWORD(buf, pos, length, Speed);
    WriteDWORD(buf, pos, length, OwnerID);
}

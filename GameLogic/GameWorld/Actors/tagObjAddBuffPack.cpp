/*
 * Appends one head and then every item to the string, sizing the whole record first and filling it
 * through a single cursor.
 */
#include "tagObjAddBuffPack.h"

#include "foundation/ByteCursor.h"

void tagObjAddBuffPack::Write(std::string& out) const
{
    // Two buffs give 11 + 2 x 25 = 61 bytes, and the same length bounds every write below.
    const int length = GetLength();
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(length));
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, length, Cmd);
    WriteBYTE(buf, pos, length, SubCmd);
    WriteBYTE(buf, pos, length, ObjType);
    WriteDWORD(buf, pos, length, ObjID);
    // Written even when there are no items, which leaves an 11-byte record with count 0.
    WriteDWORD(buf, pos, length, static_cast<DWORD>(Items.size()));
    for (const tagObjAddBuffPackItem& item : Items)
    {
        WriteBYTE(buf, pos, length, item.BuffType);
        WriteWORD(buf, pos, length, item.SkillID);
        WriteDWORD(buf, pos, length, item.RemainTime);
        WriteDWORD(buf, pos, length, item.Value);
        WriteDWORD(buf, pos, length, item.Value1);
        WriteDWORD(buf, pos, length, item.Value2);
        WriteDWORD(buf, pos, length, item.OwnerID);
        WriteBYTE(buf, pos, length, item.OwnerType);
        WriteBYTE(buf, pos, length, item.Layer);
    }
}

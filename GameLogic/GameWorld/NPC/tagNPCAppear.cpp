/*
 * Grows the output by 34 bytes and fills them in place, so earlier records in the same string stay
 * untouched and no separate buffer is needed.
 */
#include "tagNPCAppear.h"

#include "foundation/ByteCursor.h"

void tagNPCAppear::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    // Taken after the resize, since growing may move the string's storage.
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteDWORD(buf, pos, Length, NPCID);
    WriteDWORD(buf, pos, Length, HP);
    WriteDWORD(buf, pos, Length, HPEx);
    WriteDWORD(buf, pos, Length, MaxHP);
    WriteDWORD(buf, pos, Length, MaxHPEx);
    WriteWORD(buf, pos, Length, LV);
    WriteWORD(buf, pos, Length, PosX);
    WriteWORD(buf, pos, Length, PosY);
    WriteWORD(buf, pos, Length, Speed);
}

/*
 * Appends the added-buff record to a string that may already hold other records, filling the new
 * space through a cursor that starts at 0.
 */
#include "tagObjAddBuff.h"

#include "foundation/ByteCursor.h"

void tagObjAddBuff::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    // Taken after the resize, which may move the string's storage.
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteBYTE(buf, pos, Length, ObjType);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteBYTE(buf, pos, Length, BuffType);
    WriteWORD(buf, pos, Length, SkillID);
    WriteDWORD(buf, pos, Length, RemainTime);
    WriteDWORD(buf, pos, Length, Value);
    WriteDWORD(buf, pos, Length, Value1);
    WriteDWORD(buf, pos, Length, Value2);
    // Layer goes before the owner here, but after it in tagObjAddBuffPack.
    WriteBYTE(buf, pos, Length, Layer);
    WriteDWORD(buf, pos, Length, OwnerID);
    WriteBYTE(buf, pos, Length, OwnerType);
}

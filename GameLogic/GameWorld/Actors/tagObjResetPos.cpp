/*
 * Appends the position record to the string, leaving earlier bytes as they are, with each
 * coordinate in two bytes, X before Y.
 */
#include "tagObjResetPos.h"

#include "foundation/ByteCursor.h"

void tagObjResetPos::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteBYTE(buf, pos, Length, ObjType);
    WriteWORD(buf, pos, Length, PosX);
    WriteWORD(buf, pos, Length, PosY);
    WriteDWORD(buf, pos, Length, Value);
}

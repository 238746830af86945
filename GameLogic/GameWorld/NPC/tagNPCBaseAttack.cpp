/*
 * Grows the output by 30 bytes and fills the new space in place, behind whatever the string
 * already holds.
 */
#include "tagNPCBaseAttack.h"

#include "foundation/ByteCursor.h"

void tagNPCBaseAttack::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteBYTE(buf, pos, Length, ObjType);
    // A3 goes before A1, and A2 before A4; sorting these lines by number would shift the fields,
    // because their widths differ.
    WriteBYTE(buf, pos, Length, A3);
    WriteDWORD(buf, pos, Length, A1);
    WriteBYTE(buf, pos, Length, A2);
    WriteBYTE(buf, pos, Length, A4);
    WriteDWORD(buf, pos, Length, A5);
    WriteDWORD(buf, pos, Length, A6);
    WriteDWORD(buf, pos, Length, A7);
    WriteDWORD(buf, pos, Length, A8);
}

/*
 * Extends the output by 15 bytes and writes the fields there directly, filling the space exactly:
 * 1+1+4+4+1+4.
 */
#include "tagNPCDie.h"

#include "foundation/ByteCursor.h"

void tagNPCDie::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteDWORD(buf, pos, Length, A);
    WriteBYTE(buf, pos, Length, B);
    WriteDWORD(buf, pos, Length, C);
}

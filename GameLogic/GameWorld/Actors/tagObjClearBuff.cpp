/*
 * Appends the cleared-buff record to the string, naming the kind of buff but no skill, after
 * whatever the string already holds.
 */
#include "tagObjClearBuff.h"

#include "foundation/ByteCursor.h"

void tagObjClearBuff::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteBYTE(buf, pos, Length, ObjType);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteBYTE(buf, pos, Length, BuffType);
}

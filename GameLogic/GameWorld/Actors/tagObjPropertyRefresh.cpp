/*
 * Appends the property record to the string; the object's ID goes before its type here, the
 * reverse of the order in the buff records.
 */
#include "tagObjPropertyRefresh.h"

#include "foundation/ByteCursor.h"

void tagObjPropertyRefresh::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteBYTE(buf, pos, Length, ObjType);
    WriteWORD(buf, pos, Length, RefreshType);
    WriteDWORD(buf, pos, Length, Value);
    WriteDWORD(buf, pos, Length, ValueEx);
}

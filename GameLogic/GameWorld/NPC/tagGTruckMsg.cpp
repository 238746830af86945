/*
 * Packs the record into a stack buffer and appends it to the output; the fields fill it exactly,
 * 1+1+4+1.
 */
#include "tagGTruckMsg.h"

#include "foundation/ByteCursor.h"

void tagGTruckMsg::Write(std::string& out) const
{
    BYTE buf[Length];
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, TruckID);
    WriteBYTE(buf, pos, Length, Msg);
    out.append(reinterpret_cast<const char*>(buf), Length);
}

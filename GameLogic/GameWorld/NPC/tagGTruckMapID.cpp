/*
 * Packs the record into a stack buffer and appends it to the output; the fields fill it exactly,
 * 1+1+4+4.
 */
#include "tagGTruckMapID.h"

#include "foundation/ByteCursor.h"

void tagGTruckMapID::Write(std::string& out) const
{
    BYTE buf[Length];
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, TruckID);
    WriteDWORD(buf, pos, Length, MapID);
    out.append(reinterpret_cast<const char*>(buf), Length);
}

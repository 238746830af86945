/*
 * Lays the move record out in a stack buffer, field after field, and appends it to the caller's
 * string behind whatever that already holds.
 */
#include "tagObjMove.h"

#include "foundation/ByteCursor.h"

void tagObjMove::Write(std::string& out) const
{
    BYTE buf[Length];
    int pos = 0;
    // Each write moves pos on by its own width: 2 head bytes, 4 for the ID, 2 single bytes and
    // five WORDs make the 18 of Length.
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteBYTE(buf, pos, Length, ObjType);
    WriteBYTE(buf, pos, Length, MoveType);
    WriteWORD(buf, pos, Length, Speed);
    WriteWORD(buf, pos, Length, FromPosX);
    WriteWORD(buf, pos, Length, FromPosY);
    WriteWORD(buf, pos, Length, DestPosX);
    WriteWORD(buf, pos, Length, DestPosY);
    out.append(reinterpret_cast<const char*>(buf), Length);
}

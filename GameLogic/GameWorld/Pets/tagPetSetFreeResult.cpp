/*
 * Packs the notice into a stack buffer and appends it whole, so bytes already in `out` stay in
 * front.
 */
#include "tagPetSetFreeResult.h"

#include "foundation/ByteCursor.h"

void tagPetSetFreeResult::Write(std::string& out) const
{
    BYTE buf[Length];
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, PetID);
    WriteBYTE(buf, pos, Length, Result);
    out.append(reinterpret_cast<const char*>(buf), Length);
}

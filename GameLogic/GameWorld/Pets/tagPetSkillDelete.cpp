/*
 * Packs the head and both IDs into a stack buffer and appends them, leaving earlier bytes of `out`
 * in place.
 */
#include "tagPetSkillDelete.h"

#include "foundation/ByteCursor.h"

void tagPetSkillDelete::Write(std::string& out) const
{
    BYTE buf[Length];
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, PetID);
    WriteDWORD(buf, pos, Length, SkillID);
    out.append(reinterpret_cast<const char*>(buf), Length);
}

/*
 * Extends the output by 8 bytes and writes the fields there directly, filling the space exactly:
 * 1+1+4+2.
 */
#include "tagNPCUseSkill.h"

#include "foundation/ByteCursor.h"

void tagNPCUseSkill::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteWORD(buf, pos, Length, SkillID);
}

/*
 * Converts a buff to and from its packed form; tagMGSummonChangeMap calls both methods once per
 * buff, back to back after its fixed part.
 */
#include "tagMGSummonBuff.h"

#include "foundation/ByteCursor.h"

bool tagMGSummonBuff::Read(const BYTE* data, int& pos, int size)
{
    // One check covers all six reads: 1+2+4+4+4+1 = 16.
    if (!data || !CursorFits(pos, Length, size))
        return false;
    BuffType = ReadBYTE(data, pos, size);
    SkillID = ReadWORD(data, pos, size);
    RemainTime = ReadDWORD(data, pos, size);
    Value = ReadDWORD(data, pos, size);
    OwnerID = ReadDWORD(data, pos, size);
    OwnerType = ReadBYTE(data, pos, size);
    return true;
}

// Field order and widths must mirror Read, or the receiver misreads what follows.
void tagMGSummonBuff::Write(std::string& out) const
{
    BYTE buf[Length];
    int pos = 0;
    WriteBYTE(buf, pos, Length, BuffType);
    WriteWORD(buf, pos, Length, SkillID);
    WriteDWORD(buf, pos, Length, RemainTime);
    WriteDWORD(buf, pos, Length, Value);
    WriteDWORD(buf, pos, Length, OwnerID);
    WriteBYTE(buf, pos, Length, OwnerType);
    out.append(reinterpret_cast<const char*>(buf), Length);
}

/*
 * Converts one saved skill between its fields and 18 bytes, 4 + 2 + 4 + 4 + 4, in the same field
 * order both ways.
 */
#include "tagRoleSkill.h"

#include <cstring>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

tagRoleSkill::tagRoleSkill()
    : PlayerID(0), SkillID(0), RemainTime(0), Proficiency(0), Reserved{}
{
}

int tagRoleSkill::ReadData(const BYTE* data, int length, int avail)
{
    *this = tagRoleSkill();
    // A length of 0 skips the length check, while 17 is refused. The fields were zeroed before, so
    // a refusal leaves an empty record.
    if ((length != 0 && length < Length) || !CursorFits(0, Length, avail))
        return 0;
    int pos = 0;
    PlayerID = ReadDWORD(data, pos, avail);
    SkillID = ReadWORD(data, pos, avail);
    RemainTime = ReadDWORD(data, pos, avail);
    Proficiency = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, Reserved, sizeof Reserved);
    if (length != 0 && length != Length)
        GetLog()->Error("Error in tagRoleSkill : %s ", BinToHexStr(data, length < avail ? length : avail).c_str());
    // With a length of 20 the mismatch is logged, yet 18 is returned: the bytes really consumed.
    return Length;
}

std::string tagRoleSkill::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, Length, PlayerID);
    WriteWORD(buf, pos, Length, SkillID);
    WriteDWORD(buf, pos, Length, RemainTime);
    WriteDWORD(buf, pos, Length, Proficiency);
    WriteBuffer(buf, pos, Length, Reserved, sizeof Reserved);
    return out;
}

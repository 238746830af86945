/*
 * Converts a saved skill entry between its 18 bytes and its fields, which take 4 + 4 + 2 + 4 = 14
 * bytes in the same order both ways.
 */
#include "tagPetSkill.h"

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

int tagPetSkill::ReadData(const BYTE* data, int length, int avail)
{
    // Bytes to show in the log, kept within `avail`: with 30 available, a length of 10 gives 10,
    // while 0 or 40 gives 30.
    const int given = length != 0 && length < avail ? length : avail;
    if (!data || !CursorFits(0, Length, avail))
    {
        GetLog()->Error("Error in tagPetSkill : %s ", data && given > 0 ? BinToHexStr(data, given).c_str() : "");
        return 0;
    }
    int pos = 0;
    PetID = ReadDWORD(data, pos, avail);
    PlayerID = ReadDWORD(data, pos, avail);
    SkillID = ReadWORD(data, pos, avail);
    RemainTime = ReadDWORD(data, pos, avail);
    if (length != 0 && length != Length)
        GetLog()->Error("Error in tagPetSkill : %s ", BinToHexStr(data, given).c_str());
    // Counts the 4 reserved bytes too, although `pos` stops at 14.
    return Length;
}

std::string tagPetSkill::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, Length, PetID);
    WriteDWORD(buf, pos, Length, PlayerID);
    WriteWORD(buf, pos, Length, SkillID);
    WriteDWORD(buf, pos, Length, RemainTime);
    WriteDWORD(buf, pos, Length, 0);
    return out;
}

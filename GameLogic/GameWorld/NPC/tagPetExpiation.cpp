/*
 * Unpacks a pet compensation record from its packed bytes. The constructor and ReadData both start
 * from Clear, so the fields, which have no default values, are never left undefined and a refused
 * read leaves zeros.
 */
#include "tagPetExpiation.h"

#include <cstring>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

tagPetExpiation::tagPetExpiation()
{
    Clear();
}

void tagPetExpiation::Clear()
{
    ExpiationIndex = 0;
    std::memset(AccID, 0, sizeof AccID);
    ExpiationTime = 0;
    NPCID = 0;
    Lv = 0;
    Exp = 0;
    Friendliness = 0;
    BindType = 0;
    UseCreatorDrugCnt = 0;
    std::memset(SkillIDList, 0, sizeof SkillIDList);
    HPTalent = 0;
    PhysicAtkTalent = 0;
    MagicAtkTalent = 0;
    PhysicDefTalent = 0;
    MagicDefTalent = 0;
    ResultFlag = 0;
}

int tagPetExpiation::ReadData(const BYTE* data, int length, int avail)
{
    Clear();
    // A length of 0 means none was given, and then only avail decides. This refusal writes no log
    // line.
    if ((length != 0 && length < Length) || !data || !CursorFits(0, Length, avail))
        return 0;
    int pos = 0;
    ExpiationIndex = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, AccID, sizeof AccID);
    // Overwrites the last byte of the text field, so a text filling all 65 bytes loses its final
    // character but stays terminated.
    AccID[sizeof AccID - 1] = 0;
    ExpiationTime = ReadDouble(data, pos, avail);
    NPCID = ReadDWORD(data, pos, avail);
    Lv = ReadWORD(data, pos, avail);
    Exp = ReadDWORD(data, pos, avail);
    Friendliness = ReadWORD(data, pos, avail);
    BindType = ReadBYTE(data, pos, avail);
    UseCreatorDrugCnt = ReadBYTE(data, pos, avail);
    ReadBuffer(data, pos, avail, SkillIDList, sizeof SkillIDList);
    SkillIDList[sizeof SkillIDList - 1] = 0;
    HPTalent = ReadWORD(data, pos, avail);
    PhysicAtkTalent = ReadWORD(data, pos, avail);
    MagicAtkTalent = ReadWORD(data, pos, avail);
    PhysicDefTalent = ReadWORD(data, pos, avail);
    MagicDefTalent = ReadWORD(data, pos, avail);
    ResultFlag = ReadDWORD(data, pos, avail);
    // Only a longer length gets here. With length 410 and avail 407, 405 bytes are read, 407 are
    // logged and 405 is returned.
    if (length != 0 && length != Length)
        GetLog()->Error("Error in tagPetExpiation : %s ", BinToHexStr(data, length < avail ? length : avail).c_str());
    return Length;
}

/*
 * Loads and stores a player's saved pet as a flat record of 107 bytes. ReadData and GetBuffer walk
 * the same fields in the same order, so a change to one needs the same change in the other and in
 * Length. The constructor goes through Clear, since the fields have no initial values of their
 * own. ReadData makes its checks before it touches a field, which is how a refused record keeps
 * its old contents.
 */
#include "tagRolePet.h"

#include <cstring>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

tagRolePet::tagRolePet()
{
    Clear();
}

void tagRolePet::Clear()
{
    PetID = PlayerID = NPCID = 0;
    std::memset(Name, 0, sizeof Name);
    Friendliness = 0;
    HP = HPEx = 0;
    std::memset(Reserved1, 0, sizeof Reserved1);
    LV = 0;
    Exp = 0;
    HPTalent = MPTalent = PhysicAtkTalent = MagicAtkTalent = PhysicDefTalent = MagicDefTalent = 0;
    BindType = 0;
    STR = PNE = PHY = CON = 0;
    Pos = DailyTrainCnt = 0;
    RemainTrainTime = 0;
    UseCreatorDrugCnt = 0;
    LeftPoints = 0;
    AIMode = IsBattle = 0;
    BattlePower = 0;
    IncreateSkillCnt = TrainType = PetIndex = 0;
    std::memset(Reserved2, 0, sizeof Reserved2);
}

std::string tagRolePet::GetName() const
{
    // The search for the terminator is bounded by the array, so a name that fills all 24 bytes is
    // still read within it.
    return std::string(Name, strnlen(Name, sizeof Name));
}

int tagRolePet::ReadData(const BYTE* data, int length, int avail)
{
    // A length of 0 means that none was given, so it passes here and `avail` alone decides.
    if (length != 0 && length < Length)
        return 0;
    // Bytes to show in the log, never more than `avail`: a length of 120 with 110 available gives
    // 110.
    const int given = length != 0 && length < avail ? length : avail;
    if (!data || !CursorFits(0, Length, avail))
    {
        // A null `data` is logged as empty text, because there is nothing to turn into hex.
        GetLog()->Error("Error in tagRolePet : %s ", data && given > 0 ? BinToHexStr(data, given).c_str() : "");
        return 0;
    }
    int pos = 0;
    PetID = ReadDWORD(data, pos, avail);
    PlayerID = ReadDWORD(data, pos, avail);
    NPCID = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, Name, sizeof Name);
    // Saved bytes may fill the whole array; this keeps 23 of them at most and ends the text. The
    // cursor is not affected.
    Name[sizeof Name - 1] = 0;
    Friendliness = ReadWORD(data, pos, avail);
    HP = ReadDWORD(data, pos, avail);
    HPEx = ReadDWORD(data, pos, avail);
    // Kept so that GetBuffer can write the same bytes back; skipping them would also shift the
    // fields that follow.
    ReadBuffer(data, pos, avail, Reserved1, sizeof Reserved1);
    LV = ReadWORD(data, pos, avail);
    Exp = ReadDWORD(data, pos, avail);
    HPTalent = ReadWORD(data, pos, avail);
    MPTalent = ReadWORD(data, pos, avail);
    PhysicAtkTalent = ReadWORD(data, pos, avail);
    MagicAtkTalent = ReadWORD(data, pos, avail);
    PhysicDefTalent = ReadWORD(data, pos, avail);
    MagicDefTalent = ReadWORD(data, pos, avail);
    BindType = ReadBYTE(data, pos, avail);
    STR = ReadDWORD(data, pos, avail);
    PNE = ReadDWORD(data, pos, avail);
    PHY = ReadDWORD(data, pos, avail);
    CON = ReadDWORD(data, pos, avail);
    Pos = ReadBYTE(data, pos, avail);
    DailyTrainCnt = ReadBYTE(data, pos, avail);
    RemainTrainTime = ReadDWORD(data, pos, avail);
    UseCreatorDrugCnt = ReadBYTE(data, pos, avail);
    LeftPoints = ReadWORD(data, pos, avail);
    AIMode = ReadBYTE(data, pos, avail);
    IsBattle = ReadBYTE(data, pos, avail);
    BattlePower = ReadDWORD(data, pos, avail);
    IncreateSkillCnt = ReadBYTE(data, pos, avail);
    TrainType = ReadBYTE(data, pos, avail);
    PetIndex = ReadBYTE(data, pos, avail);
    ReadBuffer(data, pos, avail, Reserved2, sizeof Reserved2);
    // Reached by lengths above 107. The fields are already loaded, so the record is logged but
    // still accepted.
    if (length != 0 && length != Length)
        GetLog()->Error("Error in tagRolePet : %s ", BinToHexStr(data, given).c_str());
    // The size of the record, not the given length: a length of 120 also returns 107, and the 13
    // bytes left over are for the caller to deal with.
    return Length;
}

std::string tagRolePet::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, Length, PetID);
    WriteDWORD(buf, pos, Length, PlayerID);
    WriteDWORD(buf, pos, Length, NPCID);
    // Writes all 24 bytes, including whatever stands behind the terminator.
    WriteBuffer(buf, pos, Length, Name, sizeof Name);
    WriteWORD(buf, pos, Length, Friendliness);
    WriteDWORD(buf, pos, Length, HP);
    WriteDWORD(buf, pos, Length, HPEx);
    WriteBuffer(buf, pos, Length, Reserved1, sizeof Reserved1);
    WriteWORD(buf, pos, Length, LV);
    WriteDWORD(buf, pos, Length, Exp);
    WriteWORD(buf, pos, Length, HPTalent);
    WriteWORD(buf, pos, Length, MPTalent);
    WriteWORD(buf, pos, Length, PhysicAtkTalent);
    WriteWORD(buf, pos, Length, MagicAtkTalent);
    WriteWORD(buf, pos, Length, PhysicDefTalent);
    WriteWORD(buf, pos, Length, MagicDefTalent);
    WriteBYTE(buf, pos, Length, BindType);
    WriteDWORD(buf, pos, Length, STR);
    WriteDWORD(buf, pos, Length, PNE);
    WriteDWORD(buf, pos, Length, PHY);
    WriteDWORD(buf, pos, Length, CON);
    WriteBYTE(buf, pos, Length, Pos);
    WriteBYTE(buf, pos, Length, DailyTrainCnt);
    WriteDWORD(buf, pos, Length, RemainTrainTime);
    WriteBYTE(buf, pos, Length, UseCreatorDrugCnt);
    WriteWORD(buf, pos, Length, LeftPoints);
    WriteBYTE(buf, pos, Length, AIMode);
    WriteBYTE(buf, pos, Length, IsBattle);
    WriteDWORD(buf, pos, Length, BattlePower);
    WriteBYTE(buf, pos, Length, IncreateSkillCnt);
    WriteBYTE(buf, pos, Length, TrainType);
    WriteBYTE(buf, pos, Length, PetIndex);
    WriteBuffer(buf, pos, Length, Reserved2, sizeof Reserved2);
    return out;
}

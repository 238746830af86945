/*
 * Turns a formation's save record into fields and back, moving one cursor over the fields in the
 * same order in both directions, so a field moved in ReadData must move in GetBuffer too. The
 * constructor and ReadData both start from Clear.
 */
#include "tagBattleFormation.h"

#include <cstring>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

tagBattleFormation::tagBattleFormation()
{
    // The members have no initial values of their own, so this call alone gives them any.
    Clear();
}

void tagBattleFormation::Clear()
{
    FormationID = 0;
    PlayerID = 0;
    IsActive = 0;
    LV = 0;
    Pos1 = Pos2 = Pos3 = Pos4 = Pos5 = 0;
    std::memset(Reserved, 0, sizeof Reserved);
}

int tagBattleFormation::ReadData(const BYTE* data, int length, int avail)
{
    Clear();
    // A length of 0 means none was stated and skips the first test only. These refusals write no
    // log line.
    if ((length != 0 && length < Length) || !data || !CursorFits(0, Length, avail))
        return 0;
    int pos = 0;
    FormationID = ReadDWORD(data, pos, avail);
    PlayerID = ReadDWORD(data, pos, avail);
    IsActive = ReadBYTE(data, pos, avail);
    LV = ReadWORD(data, pos, avail);
    Pos1 = ReadDWORD(data, pos, avail);
    Pos2 = ReadDWORD(data, pos, avail);
    Pos3 = ReadDWORD(data, pos, avail);
    Pos4 = ReadDWORD(data, pos, avail);
    Pos5 = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, Reserved, sizeof Reserved);
    // Only a length above 35 gets here. With length 40 and avail 38, the fields come from the
    // first 35 bytes and the line shows 38.
    if (length != 0 && length != Length)
        GetLog()->Error("Error in tagBattleFormation : %s ",
                        BinToHexStr(data, length < avail ? length : avail).c_str());
    return Length;
}

std::string tagBattleFormation::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, Length, FormationID);
    WriteDWORD(buf, pos, Length, PlayerID);
    WriteBYTE(buf, pos, Length, IsActive);
    WriteWORD(buf, pos, Length, LV);
    WriteDWORD(buf, pos, Length, Pos1);
    WriteDWORD(buf, pos, Length, Pos2);
    WriteDWORD(buf, pos, Length, Pos3);
    WriteDWORD(buf, pos, Length, Pos4);
    WriteDWORD(buf, pos, Length, Pos5);
    WriteBuffer(buf, pos, Length, Reserved, sizeof Reserved);
    return out;
}

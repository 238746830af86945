/*
 * Parses a change-map request field by field into a temporary record and moves it into this one
 * only after every check has passed.
 */
#include "tagBMChangeMapAsk.h"

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

int tagBMChangeMapAsk::ReadData(const BYTE* data, int length)
{
    // Null data or a length of zero or less counts as an empty record, which is refused at the
    // first read.
    const int size = data && length > 0 ? length : 0;
    tagBMChangeMapAsk read;
    int pos = 0;
    try
    {
        read.Type = ReadBYTE(data, pos, size);
        read.PlayerID = ReadDWORD(data, pos, size);
        read.MapID = ReadDWORD(data, pos, size);
        read.PosX = ReadDWORD(data, pos, size);
        read.PosY = ReadDWORD(data, pos, size);
        read.ChangeMapType = ReadBYTE(data, pos, size);
        read.CopyMapID = ReadBYTE(data, pos, size);
        read.Country = ReadBYTE(data, pos, size);
        read.TeamID = ReadDWORD(data, pos, size);
        read.TeamLV = ReadBYTE(data, pos, size);
        read.FamilyID = ReadDWORD(data, pos, size);
        read.MsgLen = ReadWORD(data, pos, size);
        // Checked by hand because the assign below reads straight from the pointer, without the
        // cursor's bounds check.
        if (!CursorFits(pos, read.MsgLen, size))
            throw CursorOverrun(pos, read.MsgLen, size);
        read.Msg.assign(reinterpret_cast<const char*>(data) + pos, read.MsgLen);
        pos += read.MsgLen;
    }
    catch (const CursorOverrun&)
    {
        GetLog()->Error("Error in tagBMChangeMapAsk : %s ", BinToHexStr(data, size).c_str());
        return 0;
    }
    // Bytes left over are refused too: with MsgLen 5 the record ends at 36, so 37 bytes fail.
    if (pos != size)
    {
        GetLog()->Error("Error in tagBMChangeMapAsk : %s ", BinToHexStr(data, size).c_str());
        return 0;
    }
    *this = std::move(read);
    return pos;
}

/*
 * Turns a buff's save record into fields and back, with ReadData and GetBuffer walking the same
 * field order. ReadData starts from a freshly constructed record, so its refusals leave zeros
 * behind.
 */
#include "tagRoleBuff.h"

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

tagRoleBuff::tagRoleBuff()
    : PlayerID(0), BuffType(0), BuffID(0), RemainTime(0), Value(0), OwnerID(0), OwnerType(0), Value1(0), Value2(0),
      Layer(0), Reserved{}
{
}

int tagRoleBuff::ReadData(const BYTE* data, int length, int avail)
{
    *this = tagRoleBuff();
    // A length that says the record is short reads nothing, and says so by
    // its result alone.
    if (length != 0 && length < Length)
        return 0;
    // How many bytes an error line may show: the stated length, capped by what is there. Length 40
    // with avail 38 gives 38; length 0 gives avail.
    const int given = length != 0 && length < avail ? length : avail;
    if (!data || !CursorFits(0, Length, avail))
    {
        // With null data or nothing to show, the line is logged with an empty dump, so BinToHexStr
        // is not called.
        GetLog()->Error("Error in tagRoleBuff : %s ", data && given > 0 ? BinToHexStr(data, given).c_str() : "");
        return 0;
    }
    int pos = 0;
    PlayerID = ReadDWORD(data, pos, avail);
    BuffType = ReadBYTE(data, pos, avail);
    BuffID = ReadWORD(data, pos, avail);
    RemainTime = ReadDWORD(data, pos, avail);
    Value = ReadDWORD(data, pos, avail);
    OwnerID = ReadDWORD(data, pos, avail);
    // Four bytes in the save record, though the same value takes one byte in tagObjAddBuff.
    OwnerType = ReadDWORD(data, pos, avail);
    Value1 = ReadDWORD(data, pos, avail);
    Value2 = ReadDWORD(data, pos, avail);
    Layer = ReadBYTE(data, pos, avail);
    ReadBuffer(data, pos, avail, Reserved, sizeof Reserved);
    // Shorter lengths have returned already, so only one above 36 is logged here, and the record
    // read is kept.
    if (length != 0 && length != Length)
        GetLog()->Error("Error in tagRoleBuff : %s ", BinToHexStr(data, given).c_str());
    return Length;
}

std::string tagRoleBuff::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, Length, PlayerID);
    WriteBYTE(buf, pos, Length, BuffType);
    WriteWORD(buf, pos, Length, BuffID);
    WriteDWORD(buf, pos, Length, RemainTime);
    WriteDWORD(buf, pos, Length, Value);
    WriteDWORD(buf, pos, Length, OwnerID);
    WriteDWORD(buf, pos, Length, OwnerType);
    WriteDWORD(buf, pos, Length, Value1);
    WriteDWORD(buf, pos, Length, Value2);
    WriteBYTE(buf, pos, Length, Layer);
    WriteBuffer(buf, pos, Length, Reserved, sizeof Reserved);
    return out;
}

/*
 * Converts a travelling truck to and from 29 bytes, seven DWORDs and one BYTE, with reading and
 * writing in the same field order.
 */
#include "tagMGTruckChangeMap.h"

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

bool tagMGTruckChangeMap::Read(const BYTE* data, int& pos, int size)
{
    // The whole length is checked before the first assignment, which is why the fields can be read
    // straight into the record without a temporary.
    if (!data || !CursorFits(pos, Length, size))
    {
        // With 10 bytes left, the log shows those 10; a null buffer or a position outside it shows
        // an empty text.
        const int left = data && pos >= 0 && pos < size ? size - pos : 0;
        GetLog()->Error("Error in tagMGTruckChangeMap : %s ", left > 0 ? BinToHexStr(data + pos, left).c_str() : "");
        return false;
    }
    ID = ReadDWORD(data, pos, size);
    Money = ReadDWORD(data, pos, size);
    MoneyType = ReadDWORD(data, pos, size);
    NPCID = ReadDWORD(data, pos, size);
    OwnerID = ReadDWORD(data, pos, size);
    HP = ReadDWORD(data, pos, size);
    HPEx = ReadDWORD(data, pos, size);
    Mode = ReadBYTE(data, pos, size);
    return true;
}

void tagMGTruckChangeMap::Write(std::string& out) const
{
    BYTE buf[Length];
    int pos = 0;
    WriteDWORD(buf, pos, Length, ID);
    WriteDWORD(buf, pos, Length, Money);
    WriteDWORD(buf, pos, Length, MoneyType);
    WriteDWORD(buf, pos, Length, NPCID);
    WriteDWORD(buf, pos, Length, OwnerID);
    WriteDWORD(buf, pos, Length, HP);
    WriteDWORD(buf, pos, Length, HPEx);
    WriteBYTE(buf, pos, Length, Mode);
    out.append(reinterpret_cast<const char*>(buf), Length);
}

/*
 * Converts a player's escort record between its fields and the packed 27 bytes of the save data.
 * ReadData resets the record first, so old values never survive a refused read, and GetBuffer
 * writes the same layout back.
 */
#include "tagPlayerHorseTable.h"

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

int tagPlayerHorseTable::ReadData(const BYTE* data, int length, int avail)
{
    *this = tagPlayerHorseTable();
    // Used for logging only: the given length capped at avail, or avail itself when length is 0.
    const int given = length != 0 && length < avail ? length : avail;
    if (!data || !CursorFits(0, Length, avail))
    {
        GetLog()->Error("Error in tagPlayerHorseTable : %s ", data && given > 0 ? BinToHexStr(data, given).c_str() : "");
        return 0;
    }
    int pos = 0;
    PlayerID = ReadDWORD(data, pos, avail);
    TruckID = ReadDWORD(data, pos, avail);
    TruckEventID = ReadDWORD(data, pos, avail);
    HorseLV = ReadBYTE(data, pos, avail);
    TruckRemainTime = ReadDWORD(data, pos, avail);
    TruckState = ReadBYTE(data, pos, avail);
    TruckMoney = ReadDWORD(data, pos, avail);
    TruckMoneyType = ReadBYTE(data, pos, avail);
    // A wrong length does not refuse the record: length 20 with avail 50 logs 20 bytes but still
    // reads the fields.
    if (length != 0 && length != Length)
        GetLog()->Error("Error in tagPlayerHorseTable : %s ", BinToHexStr(data, given).c_str());
    // The fields take 23 bytes; the returned 27 also steps over the four reserved ones.
    return Length;
}

std::string tagPlayerHorseTable::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, Length, PlayerID);
    WriteDWORD(buf, pos, Length, TruckID);
    WriteDWORD(buf, pos, Length, TruckEventID);
    WriteBYTE(buf, pos, Length, HorseLV);
    WriteDWORD(buf, pos, Length, TruckRemainTime);
    WriteBYTE(buf, pos, Length, TruckState);
    WriteDWORD(buf, pos, Length, TruckMoney);
    WriteBYTE(buf, pos, Length, TruckMoneyType);
    WriteDWORD(buf, pos, Length, 0);
    return out;
}

/*
 * Turns the bytes of one attachment record into fields, in the order they are sent. ReadData
 * starts from a cleared record, reads the fixed fields through a moving position, then takes as
 * many user-data bytes as the length field announces. A read past the end is caught inside, so the
 * caller learns of it only by the result 0.
 */
#include "tagDBMailItemList.h"

#include <cstring>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

tagDBMailItemList::tagDBMailItemList()
{
    Clear();
}

void tagDBMailItemList::Clear()
{
    std::memset(MailID, 0, sizeof MailID);
    ItemIndex = 0;
    std::memset(ItemGUID, 0, sizeof ItemGUID);
    ItemID = 0;
    Count = 0;
    ItemStarLV = 0;
    IdentifyPar = 0;
    CurDurg = 0;
    MaxDurg = 0;
    CanPlaceStoneCount = 0;
    ItemProperty = 0;
    SoulProperty = 0;
    Maker = 0;
    std::memset(MakerName, 0, sizeof MakerName);
    std::memset(Stone, 0, sizeof Stone);
    UserDataLen = 0;
    UserData.clear();
}

int tagDBMailItemList::ReadData(const BYTE* data, int length, int avail)
{
    // Cleared before the length test, so a refused record is left zeroed and not with old values.
    Clear();
    if (length != 0 && length < FixedLength)
        return 0;
    // Reading stops at the nearer end: length 170 with 500 bytes available gives 170, and length 0
    // gives 500.
    const int size = (length != 0 && length < avail) ? length : avail;
    int pos = 0;
    bool whole = true;
    try
    {
        ReadBuffer(data, pos, size, MailID, sizeof MailID);
        ItemIndex = ReadBYTE(data, pos, size);
        ReadBuffer(data, pos, size, ItemGUID, sizeof ItemGUID);
        ItemID = ReadDWORD(data, pos, size);
        Count = ReadWORD(data, pos, size);
        ItemStarLV = ReadBYTE(data, pos, size);
        IdentifyPar = ReadBYTE(data, pos, size);
        CurDurg = ReadDWORD(data, pos, size);
        MaxDurg = ReadDWORD(data, pos, size);
        CanPlaceStoneCount = ReadBYTE(data, pos, size);
        ItemProperty = ReadBYTE(data, pos, size);
        SoulProperty = ReadWORD(data, pos, size);
        Maker = ReadDWORD(data, pos, size);
        ReadBuffer(data, pos, size, MakerName, sizeof MakerName);
        for (WORD& stone : Stone)
            stone = ReadWORD(data, pos, size);
        DWORD userLen = ReadDWORD(data, pos, size);
        // The text is copied straight from the buffer, so its length is tested first. With size
        // 200 and position 160, 40 bytes pass and 41 do not.
        if (userLen > static_cast<DWORD>(size - pos))
            throw CursorOverrun(pos, static_cast<int>(userLen & 0x7FFFFFFF), size);
        UserData.assign(reinterpret_cast<const char*>(data) + pos, userLen);
        UserDataLen = userLen;
        pos += static_cast<int>(userLen);
    }
    catch (const CursorOverrun&)
    {
        whole = false;
    }
    // Done for a cut record too, because the fields read before the end stay filled although 0 is
    // returned.
    MailID[sizeof MailID - 1] = 0;
    ItemGUID[sizeof ItemGUID - 1] = 0;
    MakerName[sizeof MakerName - 1] = 0;
    if (!whole)
        return 0;
    if (length != 0 && length != pos)
        GetLog()->Error("Error in tagDBMailItemList : %s ", BinToHexStr(data, length < avail ? length : avail).c_str());
    return pos;
}

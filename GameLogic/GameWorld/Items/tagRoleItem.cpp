/*
 * Turns an item's saved record into bytes and back. The user data, whose length varies, lies
 * behind its length word and in front of the last field, so ReadData and GetBuffer must keep the
 * same order and widths. A read starts from a zeroed record and answers the bytes it used, or 0
 * when they do not hold a whole record.
 */
#include "tagRoleItem.h"

#include <cstring>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

tagRoleItem::tagRoleItem()
{
    Clear();
}

void tagRoleItem::Clear()
{
    std::memset(GUID, 0, sizeof GUID);
    PlayerID = 0;
    ItemTypeID = 0;
    Count = 0;
    IsLocked = 0;
    ItemPlaceType = 0;
    ItemPlaceIndex = 0;
    IsBind = 0;
    GearScore = 0;
    RemainHour = 0;
    std::memset(CreateTime, 0, sizeof CreateTime);
    UserDataLen = 0;
    UserData.clear();
    IsSuite = 0;
}

void tagRoleItem::SetUserData(const std::string& data)
{
    UserData = data;
    UserDataLen = static_cast<DWORD>(UserData.size());
}

int tagRoleItem::ReadData(const BYTE* data, int length, int avail)
{
    // Nothing clears the record again on failure: fields read before the end of the bytes stay,
    // and the caller has to deal with them.
    Clear();
    if (length != 0 && length < FixedLength)
        return 0;
    // The fields are read within the bytes that really exist, and within the
    // given length when there is one.
    const int size = (length != 0 && length < avail) ? length : avail;
    int pos = 0;
    try
    {
        ReadBuffer(data, pos, size, GUID, sizeof GUID);
        PlayerID = ReadDWORD(data, pos, size);
        ItemTypeID = ReadDWORD(data, pos, size);
        Count = ReadWORD(data, pos, size);
        IsLocked = ReadBYTE(data, pos, size);
        ItemPlaceType = ReadBYTE(data, pos, size);
        ItemPlaceIndex = ReadWORD(data, pos, size);
        IsBind = ReadBYTE(data, pos, size);
        GearScore = ReadDWORD(data, pos, size);
        RemainHour = ReadWORD(data, pos, size);
        ReadBuffer(data, pos, size, CreateTime, sizeof CreateTime);
        DWORD userLen = ReadDWORD(data, pos, size);
        // The position is tested first, since a negative rest would turn into a huge unsigned
        // number. User data may fill the rest exactly, but then the read of IsSuite overruns and
        // the result is still 0.
        if (!CursorFits(pos, 0, size) || userLen > static_cast<DWORD>(size - pos))
        {
            GUID[sizeof GUID - 1] = 0;
            CreateTime[sizeof CreateTime - 1] = 0;
            return 0;
        }
        UserData.assign(reinterpret_cast<const char*>(data) + pos, userLen);
        UserDataLen = userLen;
        pos += static_cast<int>(userLen);
        IsSuite = ReadBYTE(data, pos, size);
    }
    catch (const CursorOverrun&)
    {
        GUID[sizeof GUID - 1] = 0;
        CreateTime[sizeof CreateTime - 1] = 0;
        return 0;
    }
    // Ends both texts whatever the bytes held, which leaves 39 characters for a 40-byte field.
    GUID[sizeof GUID - 1] = 0;
    CreateTime[sizeof CreateTime - 1] = 0;
    // A stated length that differs from the bytes used is only logged; the record counts as read.
    if (length != 0 && length != pos)
        GetLog()->Error("Error in tagRoleItem : %s ", BinToHexStr(data, length < avail ? length : avail).c_str());
    return pos;
}

std::string tagRoleItem::GetBuffer() const
{
    std::string out(GetLength(), '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    const int size = static_cast<int>(out.size());
    int pos = 0;
    WriteBuffer(buf, pos, size, GUID, sizeof GUID);
    WriteDWORD(buf, pos, size, PlayerID);
    WriteDWORD(buf, pos, size, ItemTypeID);
    WriteWORD(buf, pos, size, Count);
    WriteBYTE(buf, pos, size, IsLocked);
    WriteBYTE(buf, pos, size, ItemPlaceType);
    WriteWORD(buf, pos, size, ItemPlaceIndex);
    WriteBYTE(buf, pos, size, IsBind);
    WriteDWORD(buf, pos, size, GearScore);
    WriteWORD(buf, pos, size, RemainHour);
    WriteBuffer(buf, pos, size, CreateTime, sizeof CreateTime);
    // Takes the length from the text itself, not from UserDataLen, so it matches the bytes that
    // follow.
    WriteDWORD(buf, pos, size, static_cast<DWORD>(UserData.size()));
    WriteBuffer(buf, pos, size, UserData.data(), static_cast<int>(UserData.size()));
    WriteBYTE(buf, pos, size, IsSuite);
    return out;
}

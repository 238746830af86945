/*
 * Writes one attachment to the end of a packet that is already partly built. The record grows the
 * output by its own length, then fills that room field by field, closing with the user data behind
 * its 4-byte length. The order of the writes is the layout on the wire.
 */
#include "tagGMailItem.h"

#include <cstring>

#include "foundation/ByteCursor.h"

tagGMailItem::tagGMailItem()
    : ItemID(0), Count(0), ItemStarLV(0), IdentifyPar(0), CurDurg(0), MaxDurg(0), CanPlaceStoneCount(0),
      ItemProperty(0), SoulProperty(0), Maker(0), Stone{}
{
    std::memset(MailID, 0, sizeof MailID);
    std::memset(ItemGUID, 0, sizeof ItemGUID);
    std::memset(MakerName, 0, sizeof MakerName);
}

void tagGMailItem::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + GetLength());
    // Taken after the resize, which may move the text. Positions count from this record's start:
    // with 300 bytes already in the output, position 0 is byte 300.
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    const int size = GetLength();
    int pos = 0;
    WriteBYTE(buf, pos, size, Cmd);
    WriteBYTE(buf, pos, size, SubCmd);
    WriteBuffer(buf, pos, size, MailID, sizeof MailID);
    WriteDWORD(buf, pos, size, ItemID);
    WriteBuffer(buf, pos, size, ItemGUID, sizeof ItemGUID);
    WriteWORD(buf, pos, size, Count);
    WriteBYTE(buf, pos, size, ItemStarLV);
    WriteBYTE(buf, pos, size, IdentifyPar);
    WriteDWORD(buf, pos, size, CurDurg);
    WriteDWORD(buf, pos, size, MaxDurg);
    WriteBYTE(buf, pos, size, CanPlaceStoneCount);
    WriteBYTE(buf, pos, size, ItemProperty);
    WriteWORD(buf, pos, size, SoulProperty);
    WriteDWORD(buf, pos, size, Maker);
    WriteBuffer(buf, pos, size, MakerName, sizeof MakerName);
    for (WORD stone : Stone)
        WriteWORD(buf, pos, size, stone);
    WriteDWORD(buf, pos, size, static_cast<DWORD>(UserData.size()));
    WriteBuffer(buf, pos, size, UserData.data(), static_cast<int>(UserData.size()));
}

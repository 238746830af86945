/*
 * Writes the record in two parts: a head of fixed size built on the stack, then the user data. The
 * field widths in Write must add up to FixedLength, and their order is the format.
 */
#include "tagItemDrop.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

int tagItemDrop::GetUserDataLength() const
{
    return int(std::min(UserData.size(), size_t(MaxUserDataLength)));
}

void tagItemDrop::Write(std::string& out) const
{
    // Taken once, so that the length word and the bytes appended agree; of 70000 bytes, 65535 are
    // announced and sent.
    const int userLength = GetUserDataLength();
    BYTE head[FixedLength];
    int pos = 0;
    WriteBYTE(head, pos, FixedLength, Cmd);
    WriteBYTE(head, pos, FixedLength, SubCmd);
    WriteBYTE(head, pos, FixedLength, DropFlag);
    WriteWORD(head, pos, FixedLength, MapItemID);
    WriteDWORD(head, pos, FixedLength, ItemTypeID);
    WriteWORD(head, pos, FixedLength, PosX);
    WriteWORD(head, pos, FixedLength, PosY);
    WriteBYTE(head, pos, FixedLength, OwnerType);
    WriteDWORD(head, pos, FixedLength, OwnerID);
    WriteDWORD(head, pos, FixedLength, RemainTick);
    WriteDWORD(head, pos, FixedLength, ByObjID);
    WriteDWORD(head, pos, FixedLength, DropTick);
    WriteWORD(head, pos, FixedLength, WORD(userLength));
    out.reserve(out.size() + size_t(FixedLength + userLength));
    out.append(reinterpret_cast<const char*>(head), FixedLength);
    out.append(UserData.data(), size_t(userLength));
}

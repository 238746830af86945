#include "tagGUpdatePetBillboard.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

void tagGUpdatePetBillboard::Write(std::string& out) const
{
    BYTE buf[Length] = {};
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteBYTE(buf, pos, Length, A);
    WriteDWORD(buf, pos, Length, B);
    WriteDWORD(buf, pos, Length, C);
    const int nameLength = static_cast<int>(std::min(Name.size(), static_cast<size_t>(NameWidth - 1)));
    WriteBuffer(buf, pos, Length, Name.data(), nameLength);
    pos += NameWidth - nameLength;
    WriteBYTE(buf, pos, Length, D);
    WriteDWORD(buf, pos, Length, E);
    WriteDWORD(buf, pos, Length, F);
    out.append(reinterpret_cast<const char*>(buf), Length);
}

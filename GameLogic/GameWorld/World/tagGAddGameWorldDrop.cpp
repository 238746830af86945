/*
 * Packs a drop into a byte string with no padding between the fields: 1 + 1 + 4 + 2 + 1 = 9 bytes.
 */
#include "tagGAddGameWorldDrop.h"

#include "foundation/ByteCursor.h"

std::string tagGAddGameWorldDrop::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, Value1);
    WriteWORD(buf, pos, Length, Value2);
    WriteBYTE(buf, pos, Length, Value3);
    return out;
}

/*
 * Packs the answer into a byte string, the text last.
 */
#include "tagMGPlayerChangeMapAskAnswer.h"

#include "foundation/ByteCursor.h"

std::string tagMGPlayerChangeMapAskAnswer::GetBuffer() const
{
    const int size = GetLength();
    std::string out(static_cast<size_t>(size), '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteBYTE(buf, pos, size, RecType);
    WriteDWORD(buf, pos, size, Value1);
    WriteBYTE(buf, pos, size, Value2);
    // A 300-byte text is cut to 255 and this byte says so; uncut, 300 would wrap to 44.
    WriteBYTE(buf, pos, size, static_cast<BYTE>(GetMsgLen()));
    WriteBuffer(buf, pos, size, Msg.data(), GetMsgLen());
    return out;
}

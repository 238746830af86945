/*
 * Packs one info record into a byte string, field after field.
 */
#include "tagDBMapServerInfo.h"

#include "foundation/ByteCursor.h"

std::string tagDBMapServerInfo::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, Length, LogIndex);
    WriteDWORD(buf, pos, Length, LogID);
    // Goes out at full width, padding included, so the later fields keep their places.
    WriteBuffer(buf, pos, Length, Msg, sizeof Msg);
    WriteDWORD(buf, pos, Length, Value);
    WriteDouble(buf, pos, Length, Time);
    WriteDWORD(buf, pos, Length, 0);
    return out;
}

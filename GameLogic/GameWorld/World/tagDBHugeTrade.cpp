/*
 * Packs a trade into a byte string through one running position, adding up to 4 + 8 + 10 * 4 + 4 =
 * 56 bytes.
 */
#include "tagDBHugeTrade.h"

#include "foundation/ByteCursor.h"

std::string tagDBHugeTrade::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, Length, 0);
    WriteDouble(buf, pos, Length, Time);
    for (DWORD value : Value)
        WriteDWORD(buf, pos, Length, value);
    WriteDWORD(buf, pos, Length, 0);
    return out;
}

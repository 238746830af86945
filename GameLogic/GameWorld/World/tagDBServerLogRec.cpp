/*
 * Packs a log record into a byte string sized to its text.
 */
#include "tagDBServerLogRec.h"

#include "foundation/ByteCursor.h"

std::string tagDBServerLogRec::GetBuffer() const
{
    const int size = GetLength();
    std::string out(static_cast<size_t>(size), '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteBYTE(buf, pos, size, RecType);
    WriteWORD(buf, pos, size, LogType);
    WriteDouble(buf, pos, size, Time);
    WriteWORD(buf, pos, size, MapID);
    WriteDWORD(buf, pos, size, 0);
    WriteDWORD(buf, pos, size, Value1);
    WriteDWORD(buf, pos, size, Value2);
    // A 70000-byte text is cut, so both this length and the copy below say 65535.
    WriteWORD(buf, pos, size, static_cast<WORD>(GetTextLen()));
    WriteBuffer(buf, pos, size, Text.data(), GetTextLen());
    // This closing byte counts among the 28 fixed ones, although it follows the text.
    WriteBYTE(buf, pos, size, 0);
    return out;
}

/*
 * Serialises one event record into a new string, cutting a text that is too long.
 */
#include "tagDBGameFunctionEventLog.h"

#include "foundation/ByteCursor.h"

std::string tagDBGameFunctionEventLog::GetBuffer() const
{
    const int size = GetLength();
    std::string out(static_cast<size_t>(size), '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, size, static_cast<DWORD>(GetTextLen()));
    WriteBuffer(buf, pos, size, Text.data(), GetTextLen());
    // Count has no fixed offset: after a 3-byte text it starts at 7.
    WriteDWORD(buf, pos, size, Count);
    return out;
}

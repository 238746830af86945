/*
 * Packs script data behind a six-byte head.
 */
#include "tagGGeneralPack.h"

#include "foundation/ByteCursor.h"

std::string tagGGeneralPack::GetBuffer() const
{
    const int size = GetLength();
    std::string out(static_cast<size_t>(size), '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteBYTE(buf, pos, size, Cmd);
    WriteBYTE(buf, pos, size, SubCmd);
    // The data is not cut. Its length marks its end, so it may hold zero bytes.
    WriteDWORD(buf, pos, size, static_cast<DWORD>(Data.size()));
    WriteBuffer(buf, pos, size, Data.data(), static_cast<int>(Data.size()));
    return out;
}

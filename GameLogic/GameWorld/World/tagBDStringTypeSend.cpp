/*
 * Serialises the envelope into the struct's own buffer, so the returned reference shows the new
 * bytes after the next call.
 */
#include "tagBDStringTypeSend.h"

#include "foundation/ByteCursor.h"

const std::string& tagBDStringTypeSend::BuildBuffer()
{
    const int size = GetLength();
    m_SendBuffer.assign(static_cast<size_t>(size), '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(m_SendBuffer.data());
    int pos = 0;
    WriteBYTE(buf, pos, size, Type);
    // The cast loses nothing: GetDataLen stops at 65535.
    WriteWORD(buf, pos, size, static_cast<WORD>(GetDataLen()));
    WriteBuffer(buf, pos, size, Data.data(), GetDataLen());
    return m_SendBuffer;
}

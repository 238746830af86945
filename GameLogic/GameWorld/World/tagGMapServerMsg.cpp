/*
 * Packs a message into a byte string behind a four-byte head.
 */
#include "tagGMapServerMsg.h"

#include "foundation/ByteCursor.h"

std::string tagGMapServerMsg::GetBuffer() const
{
    const int size = GetLength();
    std::string out(static_cast<size_t>(size), '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteBYTE(buf, pos, size, Cmd);
    WriteBYTE(buf, pos, size, SubCmd);
    // 70000 bytes of text give 65535 here; uncut, the cast would wrap to 4464.
    WriteWORD(buf, pos, size, static_cast<WORD>(GetMsgLen()));
    WriteBuffer(buf, pos, size, Msg.data(), GetMsgLen());
    return out;
}

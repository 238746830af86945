/*
 * Packs a copy's state into 1 + 1 + 1 + 2 + 1 + 2 + 2 = 10 bytes.
 */
#include "tagGMapServerState.h"

#include "foundation/ByteCursor.h"

std::string tagGMapServerState::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    // A fixed zero byte; without it the map ID and all after it would move up by one.
    WriteBYTE(buf, pos, Length, 0);
    WriteWORD(buf, pos, Length, MapID);
    WriteBYTE(buf, pos, Length, LineID);
    WriteWORD(buf, pos, Length, PlayerCount);
    WriteWORD(buf, pos, Length, MaxPlayerCount);
    return out;
}

#pragma once
// The answer to a player-position query of the GameServer (6, 4): the
// query's asker, type, ID and call name, and the scripts' result bytes. 14
// bytes, the call name and the result.
#include <string>

#include "foundation/BaseType.h"

struct tagGMapPlayerPos
{
    static constexpr BYTE Cmd = 0x06;
    static constexpr BYTE SubCmd = 0x04;

    DWORD SrcPlayerID = 0;
    BYTE QueryType = 0;
    DWORD QueryID = 0;
    // The call name goes with a length byte, the result with two: at most
    // 255 and 65535 bytes are sent.
    std::string CallName;
    std::string Result;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};

#pragma once
// A world notice that the scripts send through the GameServer (2, 16): three
// values the GameServer reads, a message key and its parameters. 11 bytes,
// the key and the parameters.
#include <string>
#include <vector>

#include "tagNotifyStr.h"
#include "foundation/BaseType.h"

struct tagGWorldNotifyCode
{
    static constexpr BYTE Cmd = 0x02;
    static constexpr BYTE SubCmd = 0x10;

    BYTE FirstValue = 0;
    BYTE LastValue = 0;
    // The byte after the last value stays 0.
    DWORD SecondValue = 0;
    // The key goes with a length byte, the parameters with a count byte: at
    // most 255 bytes and 255 parameters are sent.
    std::string MsgKey;
    std::vector<tagNotifyStr> Params;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};

#pragma once
// A text message of the map server for the GameServer (group 1, type 7): the
// text after its 16-bit length.
#include <string>

#include "foundation/BaseType.h"

struct tagGMapServerMsg
{
    static constexpr int FixedLength = 4;
    static constexpr BYTE Cmd = 1;
    static constexpr BYTE SubCmd = 7;
    static constexpr int MaxMsgLength = 0xFFFF;

    std::string Msg;   // cut to MaxMsgLength bytes; its length is MsgLen

    int GetLength() const { return FixedLength + GetMsgLen(); }
    std::string GetBuffer() const;

private:
    int GetMsgLen() const { return Msg.size() > size_t(MaxMsgLength) ? MaxMsgLength : static_cast<int>(Msg.size()); }
};

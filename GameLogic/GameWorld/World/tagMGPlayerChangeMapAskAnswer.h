#pragma once
// The answer to a change-map request (record type 13): 7 bytes and a text of
// at most 255 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagMGPlayerChangeMapAskAnswer
{
    static constexpr int FixedLength = 7;
    static constexpr BYTE RecType = 13;
    // What the one-byte length can say.
    static constexpr int MaxMsgLength = 0xFF;

    DWORD Value1 = 0;
    BYTE Value2 = 0;
    std::string Msg;   // cut to MaxMsgLength bytes; its length is MsgLen

    int GetLength() const { return FixedLength + GetMsgLen(); }
    std::string GetBuffer() const;

private:
    int GetMsgLen() const { return Msg.size() > size_t(MaxMsgLength) ? MaxMsgLength : static_cast<int>(Msg.size()); }
};

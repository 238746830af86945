#pragma once
// A server log record for the database server, sent as it is (no envelope):
// 28 bytes and the text.
#include <string>

#include "foundation/BaseType.h"

struct tagDBServerLogRec
{
    static constexpr int FixedLength = 28;
    static constexpr BYTE RecType = 20;
    static constexpr int MaxTextLength = 0xFFFF;

    WORD LogType = 0;
    double Time = 0;   // date-time value
    WORD MapID = 0;
    DWORD Value1 = 0;
    DWORD Value2 = 0;
    std::string Text;   // cut to MaxTextLength bytes; its length is TextLen

    int GetLength() const { return FixedLength + GetTextLen(); }
    std::string GetBuffer() const;

private:
    int GetTextLen() const { return Text.size() > size_t(MaxTextLength) ? MaxTextLength : static_cast<int>(Text.size()); }
};

#pragma once
// A game-function event for the database server's log: the event text between
// its 32-bit length and a count, the inner record of a typed string of type 36.
#include <string>

#include "foundation/BaseType.h"
#include "tagBDStringTypeSend.h"

struct tagDBGameFunctionEventLog
{
    static constexpr int FixedLength = 8;
    static constexpr BYTE StringType = 36;
    // Cut so that the whole record fits the envelope's length.
    static constexpr int MaxTextLength = tagBDStringTypeSend::MaxDataLength - FixedLength;

    std::string Text;   // cut to MaxTextLength bytes; its length is TextLen
    DWORD Count = 1;

    int GetLength() const { return FixedLength + GetTextLen(); }
    std::string GetBuffer() const;

private:
    int GetTextLen() const { return Text.size() > size_t(MaxTextLength) ? MaxTextLength : static_cast<int>(Text.size()); }
};

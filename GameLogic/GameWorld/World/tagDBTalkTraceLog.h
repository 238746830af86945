#pragma once
// A trace of one chat line, for the database server's log: 223 bytes and the
// spoken text, the inner record of a typed string of type 35. The text fields
// are zero-padded and not terminated when full.
#include <string>

#include "foundation/BaseType.h"
#include "tagBDStringTypeSend.h"

struct tagDBTalkTraceLog
{
    static constexpr int FixedLength = 223;
    static constexpr BYTE StringType = 35;
    // The record travels in a typed string: the text is cut so that the whole
    // record fits the envelope's length.
    static constexpr int MaxTextLength = tagBDStringTypeSend::MaxDataLength - FixedLength;

    double Time = 0;   // date-time value
    char Channel[5] = {};
    DWORD SpeakerID = 0;
    char SpeakerAccID[65] = {};
    char SpeakerName[33] = {};
    DWORD TargetID = 0;   // the target fields stay 0 without a target
    char TargetAccID[65] = {};
    char TargetName[33] = {};
    std::string Text;   // cut to MaxTextLength bytes; its length is TextLen

    int GetLength() const { return FixedLength + GetTextLen(); }
    std::string GetBuffer() const;

private:
    int GetTextLen() const { return Text.size() > size_t(MaxTextLength) ? MaxTextLength : static_cast<int>(Text.size()); }
};

/*
 * Packs a chat trace into a byte string: a fixed part of 4 + 8 + 5 + 4 + 65 + 33 + 4 + 65 + 33 + 2
 * = 223 bytes, then the text.
 */
#include "tagDBTalkTraceLog.h"

#include "foundation/ByteCursor.h"

std::string tagDBTalkTraceLog::GetBuffer() const
{
    const int size = GetLength();
    std::string out(static_cast<size_t>(size), '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteDWORD(buf, pos, size, 0);
    WriteDouble(buf, pos, size, Time);
    WriteBuffer(buf, pos, size, Channel, sizeof Channel);
    WriteDWORD(buf, pos, size, SpeakerID);
    WriteBuffer(buf, pos, size, SpeakerAccID, sizeof SpeakerAccID);
    WriteBuffer(buf, pos, size, SpeakerName, sizeof SpeakerName);
    WriteDWORD(buf, pos, size, TargetID);
    WriteBuffer(buf, pos, size, TargetAccID, sizeof TargetAccID);
    WriteBuffer(buf, pos, size, TargetName, sizeof TargetName);
    // Length and copy take the same cut count, so the bytes announced are the bytes that follow.
    WriteWORD(buf, pos, size, static_cast<WORD>(GetTextLen()));
    WriteBuffer(buf, pos, size, Text.data(), GetTextLen());
    return out;
}

/*
 * Converts four numbers to and from a 16-byte record. ReadData and GetBuffer must handle the
 * fields in the same order, as the record carries nothing to tell them apart.
 */
#include "tagIPY_PetBattleProp.h"

#include <algorithm>

#include "ByteCursor.h"
#include "HexText.h"
#include "LogFront.h"

namespace
{
constexpr int kRecordSize = 16;
}

void tagIPY_PetBattleProp::Clear()
{
    STR = PNE = PHY = CON = 0;
}

int tagIPY_PetBattleProp::ReadData(char* data, int length, int /*unused*/)
{
    Clear();
    // Length 0 counts as a full record and is not logged. Any other wrong length is logged, yet
    // the bytes are still read.
    if (length != 0 && length != kRecordSize)
    {
        std::string hex = data ? BinToHexStr(data, length) : std::string();
        GetLog()->SystemError("Error in tagIPY_PetBattleProp : %s ", hex.c_str());
    }
    if (!data)
        return kRecordSize;
    // The record's image: the bytes given (at most 16), zeros after them.
    int given = length == 0 ? kRecordSize : std::clamp(length, 0, kRecordSize);
    // With 6 bytes given, STR is complete, PNE gets two bytes and two zeros, and PHY and CON are
    // 0. A negative length gives an all-zero record.
    BYTE image[kRecordSize] = {};
    int pos = 0;
    ReadBuffer(data, pos, given, image, given);
    pos = 0;
    STR = ReadInt(image, pos, kRecordSize);
    PNE = ReadInt(image, pos, kRecordSize);
    PHY = ReadInt(image, pos, kRecordSize);
    CON = ReadInt(image, pos, kRecordSize);
    return kRecordSize;
}

int tagIPY_PetBattleProp::GetLength() const
{
    return kRecordSize;
}

std::string tagIPY_PetBattleProp::GetBuffer(int /*unused*/) const
{
    std::string bytes(kRecordSize, '\0');
    int pos = 0;
    WriteDWORD(bytes.data(), pos, kRecordSize, static_cast<DWORD>(STR));
    WriteDWORD(bytes.data(), pos, kRecordSize, static_cast<DWORD>(PNE));
    WriteDWORD(bytes.data(), pos, kRecordSize, static_cast<DWORD>(PHY));
    WriteDWORD(bytes.data(), pos, kRecordSize, static_cast<DWORD>(CON));
    return bytes;
}

String* tagIPY_PetBattleProp::KeepBuffer(int unused)
{
    // Refills the one holder, so a pointer from an earlier call then leads to the new bytes.
    return m_Kept.Keep(GetBuffer(unused));
}

#pragma once
// A change-map request from the GameServer (record type 7): 31 bytes and the
// message after its 16-bit length. Kept for the scripts, which answer it.
#include <string>

#include "foundation/BaseType.h"

struct tagBMChangeMapAsk
{
    static constexpr int FixedLength = 31;

    BYTE Type = 0;
    DWORD PlayerID = 0;
    DWORD MapID = 0;
    DWORD PosX = 0;
    DWORD PosY = 0;
    BYTE ChangeMapType = 0;
    BYTE CopyMapID = 0;
    BYTE Country = 0;
    DWORD TeamID = 0;
    BYTE TeamLV = 0;
    DWORD FamilyID = 0;
    WORD MsgLen = 0;
    std::string Msg;

    // Reads the record from the `length` bytes at `data`, which must hold it
    // exactly: a record that ends early, or whose message length disagrees
    // with the bytes, is refused with an "Error in tagBMChangeMapAsk : %s "
    // line and leaves this record as it was. Returns the bytes read, 0 when
    // refused.
    int ReadData(const BYTE* data, int length);
};

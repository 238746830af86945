#pragma once
// A pet's four battle attribute points as the scripts fill them and pack them
// into bytes: 16 bytes, little-endian, STR, PNE, PHY, CON (signed 32 bits
// each). The server gives the four values no meaning of its own. Written by
// hand, not declared (tools/recgen): its reader takes whatever it is given and
// never refuses, fills what the bytes cover and logs at SystemError, and its
// methods keep the signatures the scripts call.
#include <string>

#include "ScriptSendPack.h"

class tagIPY_PetBattleProp
{
public:
    tagIPY_PetBattleProp() = default;

    // Sets all 16 bytes to zero.
    void Clear();
    // Zeroes the record, then takes its 16 bytes from the start of data; a
    // length of 0 means the caller vouches for 16 bytes. Any other length than
    // 0 and 16 is logged with the given bytes; fewer than 16 bytes fill only
    // what they cover and nothing past `length` bytes is read. The third value
    // is ignored. Returns 16 in every case.
    int ReadData(char* data, int length = 0, int unused = 0);
    int GetLength() const;
    // The record's 16 bytes as laid out above. The value is ignored.
    std::string GetBuffer(int unused = 0) const;
    // The scripts' form of GetBuffer: the record keeps the bytes it last gave
    // out, and the scripts get an opaque object that points at them, which
    // they can neither read nor free, so letting it go loses nothing.
    String* KeepBuffer(int unused = 0);

    int STR = 0;
    int PNE = 0;
    int PHY = 0;
    int CON = 0;

private:
    ScriptSendPack m_Kept;
};

#pragma once
// A player's escort truck as it follows its owner to another map: 29 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagMGTruckChangeMap
{
    static constexpr int Length = 29;

    DWORD ID = 0;        // the truck's object ID
    DWORD Money = 0;
    DWORD MoneyType = 0;
    DWORD NPCID = 0;
    DWORD OwnerID = 0;
    DWORD HP = 0;
    DWORD HPEx = 0;
    BYTE Mode = 0;

    // Reads the 29 bytes at `pos` of a buffer of `size` bytes and moves `pos`
    // past them; fewer bytes are refused with the record's error line (false,
    // `pos` kept, the record as it was).
    bool Read(const BYTE* data, int& pos, int size);
    void Write(std::string& out) const;
};

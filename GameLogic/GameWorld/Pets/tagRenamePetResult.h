#pragma once
// A pet's new name, told to the players around its owner (0x16, 7): 7 bytes
// and the name behind a one-byte length.
#include <string>

#include "foundation/BaseType.h"

struct tagRenamePetResult
{
    static constexpr int FixedLength = 7;
    static constexpr BYTE Cmd = 0x16;
    static constexpr BYTE SubCmd = 0x07;
    // The name's length is one byte.
    static constexpr int MaxNameLength = 0xFF;

    DWORD PetID = 0;
    // At most MaxNameLength bytes go out.
    std::string Name;

    int GetNameLength() const;
    int GetLength() const { return FixedLength + GetNameLength(); }
    void Write(std::string& out) const;
};

#pragma once
// A pet was set free, told to its owner's client (0x16, 9): 7 bytes; the
// last byte is always 1.
#include <string>

#include "foundation/BaseType.h"

struct tagPetSetFreeResult
{
    static constexpr int Length = 7;
    static constexpr BYTE Cmd = 0x16;
    static constexpr BYTE SubCmd = 0x09;

    DWORD PetID = 0;
    BYTE Result = 1;

    void Write(std::string& out) const;
};

#pragma once
// A pet was deleted, told to its owner's client (0x16, 0x0A): 6 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagPetDeleteResult
{
    static constexpr int Length = 6;
    static constexpr BYTE Cmd = 0x16;
    static constexpr BYTE SubCmd = 0x0A;

    DWORD PetID = 0;

    void Write(std::string& out) const;
};

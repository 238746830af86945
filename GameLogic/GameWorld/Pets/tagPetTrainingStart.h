#pragma once
// A pet starts its training, told to its owner's client (0x16, 3): 10 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagPetTrainingStart
{
    static constexpr int Length = 10;
    static constexpr BYTE Cmd = 0x16;
    static constexpr BYTE SubCmd = 0x03;

    DWORD PetID = 0;
    DWORD Value = 0;

    void Write(std::string& out) const;
};

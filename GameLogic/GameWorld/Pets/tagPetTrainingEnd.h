#pragma once
// A pet's training ends, told to its owner's client (0x16, 4): 6 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagPetTrainingEnd
{
    static constexpr int Length = 6;
    static constexpr BYTE Cmd = 0x16;
    static constexpr BYTE SubCmd = 0x04;

    DWORD PetID = 0;

    void Write(std::string& out) const;
};

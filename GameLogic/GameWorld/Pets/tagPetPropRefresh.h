#pragma once
// One value of a pet changed, told to its owner's client or to the players
// around it (0x16, 8): 11 bytes; the code numbers the value as tagPetInfo
// orders them (PetInfoRefresh_).
#include <string>

#include "foundation/BaseType.h"

struct tagPetPropRefresh
{
    static constexpr int Length = 11;
    static constexpr BYTE Cmd = 0x16;
    static constexpr BYTE SubCmd = 0x08;

    DWORD PetID = 0;
    BYTE Code = 0;
    DWORD Value = 0;

    void Write(std::string& out) const;
};

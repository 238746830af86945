#pragma once
// A pet's entry of the billboard, sent to the GameServer (5, 8): 53 bytes.
// What the values mean is the scripts' and the GameServer's business.
#include <string>

#include "foundation/BaseType.h"

struct tagGUpdatePetBillboard
{
    static constexpr int Length = 53;
    static constexpr BYTE Cmd = 0x05;
    static constexpr BYTE SubCmd = 0x08;
    // The name field's width; at most 32 bytes of the name go in.
    static constexpr int NameWidth = 33;

    BYTE A = 0;
    DWORD B = 0;
    DWORD C = 0;
    std::string Name;
    BYTE D = 0;
    WORD E = 0; // sent in four bytes
    DWORD F = 0;

    void Write(std::string& out) const;
};

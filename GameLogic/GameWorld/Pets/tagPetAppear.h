#pragma once
// A pet comes into sight (4, 0x35): 23 bytes: the pet, its type, its owner,
// its place and its daily training count.
#include <string>

#include "foundation/BaseType.h"

struct tagPetAppear
{
    static constexpr int Length = 23;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x35;

    DWORD PetID = 0;
    DWORD NPCID = 0;
    DWORD PlayerID = 0;
    DWORD PosX = 0;
    DWORD PosY = 0;
    BYTE DailyTrainCnt = 0;

    void Write(std::string& out) const;
};

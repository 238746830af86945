#pragma once
// A pet as its owner is shown it (0x16, 1): the head and tagPetInfo.
// Written by hand: a record table nests records only as counted lists, and
// this one is the head bytes before a single tagPetInfo.
#include <string>

#include "tagPetInfo.h"

struct tagPetListRefresh
{
    static constexpr BYTE Cmd = 0x16;
    static constexpr BYTE SubCmd = 0x01;

    tagPetInfo Info;

    int GetLength() const { return 2 + Info.GetLength(); }
    void Write(std::string& out) const
    {
        out += static_cast<char>(Cmd);
        out += static_cast<char>(SubCmd);
        Info.Write(out);
    }
};

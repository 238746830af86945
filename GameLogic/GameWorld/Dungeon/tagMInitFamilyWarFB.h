#pragma once
// The GameServer's start of the family wars (8, 2): the count of entries, then
// one tagMFamilyWarFB per dungeon copy, copy 0 first. 3 + 76 x FBList bytes.
#include <vector>

#include "foundation/BaseType.h"
#include "tagMFamilyWarFB.h"

struct tagMInitFamilyWarFB
{
    static constexpr int FixedLength = 3;
    static constexpr BYTE Cmd = 8;
    static constexpr BYTE SubCmd = 2;

    // The number of entries; always FamilyFB's size.
    BYTE FBList = 0;
    std::vector<tagMFamilyWarFB> FamilyFB;

    int GetLength() const { return FixedLength + tagMFamilyWarFB::Length * static_cast<int>(FamilyFB.size()); }
    // Reads a whole packet, head first, from the `length` bytes at `data`.
    // A packet whose length is not 3 + 76 x its count is logged with its bytes
    // and refused: 0, and the record keeps what it held. Else the bytes read.
    int ReadData(const BYTE* data, int length);
};

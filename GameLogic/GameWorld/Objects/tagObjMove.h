#pragma once
// An object in a player's sight is on its way (5, 1): its ID and type, how it
// moves and how fast, where the move is seen from and where it goes. 18 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagObjMove
{
    static constexpr int Length = 18;
    static constexpr BYTE Cmd = 0x05;
    static constexpr BYTE SubCmd = 0x01;

    DWORD ObjID = 0;
    BYTE ObjType = 0;
    BYTE MoveType = 0;
    WORD Speed = 0;
    WORD FromPosX = 0;
    WORD FromPosY = 0;
    WORD DestPosX = 0;
    WORD DestPosY = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};

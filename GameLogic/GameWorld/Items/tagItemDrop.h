#pragma once
// An item lying on the ground comes into a player's sight (7, 1): the map
// item, its item's type, where it lies, whose it is, how long it stays
// protected, who dropped it and when, and the scripts' user data.
#include <string>

#include "foundation/BaseType.h"

struct tagItemDrop
{
    static constexpr int FixedLength = 32;
    static constexpr BYTE Cmd = 0x07;
    static constexpr BYTE SubCmd = 0x01;
    // The length of the user data is one 16-bit word.
    static constexpr int MaxUserDataLength = 0xFFFF;

    // 1 while the map item's own drop refreshes its viewers, else 0.
    BYTE DropFlag = 0;
    WORD MapItemID = 0;
    DWORD ItemTypeID = 0;
    WORD PosX = 0;
    WORD PosY = 0;
    BYTE OwnerType = 0;
    DWORD OwnerID = 0;
    // Milliseconds of protection left.
    DWORD RemainTick = 0;
    // The object that dropped the item.
    DWORD ByObjID = 0;
    // The millisecond time of the drop.
    DWORD DropTick = 0;
    // Written with its length in front; at most MaxUserDataLength bytes go out.
    std::string UserData;

    int GetUserDataLength() const;
    int GetLength() const { return FixedLength + GetUserDataLength(); }
    // Appends the record's bytes to `out`.
    void Write(std::string& out) const;
};

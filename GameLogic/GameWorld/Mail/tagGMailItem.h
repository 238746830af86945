#pragma once
// One attachment inside the send-mail packet to the GameServer; it repeats
// the packet's 2-byte head (7, 2). 161 bytes, then the item's user data.
#include <string>

#include "foundation/BaseType.h"

struct tagGMailItem
{
    static constexpr int FixedLength = 161;
    static constexpr BYTE Cmd = 7;
    static constexpr BYTE SubCmd = 2;

    char MailID[40];
    DWORD ItemID;
    char ItemGUID[40];
    WORD Count;
    BYTE ItemStarLV;
    BYTE IdentifyPar;
    DWORD CurDurg;
    DWORD MaxDurg;
    BYTE CanPlaceStoneCount;
    BYTE ItemProperty;
    WORD SoulProperty;
    DWORD Maker;
    char MakerName[33];
    WORD Stone[9];
    std::string UserData;   // its length is written as UserDataLen

    tagGMailItem();
    int GetLength() const { return FixedLength + static_cast<int>(UserData.size()); }
    // Appends the record's bytes to `out`.
    void Write(std::string& out) const;
};

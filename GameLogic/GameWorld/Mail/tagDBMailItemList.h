#pragma once
// One mail attachment as the database server sends it: 160 bytes of fixed
// fields, then the item's user data.
#include <string>

#include "foundation/BaseType.h"

struct tagDBMailItemList
{
    static constexpr int FixedLength = 160;
    static constexpr int StoneCount = 9;

    char MailID[40];
    BYTE ItemIndex;
    char ItemGUID[40];
    DWORD ItemID;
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
    WORD Stone[StoneCount];   // Stone1 .. Stone9
    DWORD UserDataLen;        // always the length of UserData
    std::string UserData;

    tagDBMailItemList();
    void Clear();
    int GetLength() const { return FixedLength + static_cast<int>(UserData.size()); }
    // As tagDBMailList::ReadData, with 160 as the fixed part.
    int ReadData(const BYTE* data, int length, int avail);
};

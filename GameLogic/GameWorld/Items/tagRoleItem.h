#pragma once
// One item owned by a player, as the database server stores it: 96 bytes of
// fixed fields with the user-data text between `UserDataLen` and `IsSuite`.
#include <string>

#include "foundation/BaseType.h"

struct tagRoleItem
{
    static constexpr int FixedLength = 96;

    char GUID[40];
    DWORD PlayerID;
    DWORD ItemTypeID;
    WORD Count;
    BYTE IsLocked;
    BYTE ItemPlaceType;
    WORD ItemPlaceIndex;
    BYTE IsBind;
    DWORD GearScore;
    WORD RemainHour;
    char CreateTime[30];
    DWORD UserDataLen;   // always the length of UserData
    std::string UserData;
    BYTE IsSuite;

    tagRoleItem();
    // Zeroes every field and empties the user data.
    void Clear();
    int GetLength() const { return FixedLength + static_cast<int>(UserData.size()); }
    // Fills the record from `data`, of which `avail` bytes may be read. A
    // nonzero `length` is the length the caller expects: shorter than the
    // fields need refuses the record (0), any other mismatch is logged with the
    // given bytes and the record stays read. Returns the bytes read, 0 when
    // refused or when the bytes end inside the record.
    int ReadData(const BYTE* data, int length, int avail);
    // The record's bytes, GetLength() of them.
    std::string GetBuffer() const;
    // Sets UserData and UserDataLen together.
    void SetUserData(const std::string& data);
};

#pragma once
// Who fights a family war: the family and its opponent (the VS family), whether
// the war was accepted and how many days it has left. The names are 33-byte
// fields, zero-padded; a name of 33 bytes fills its field without a terminator.
#include <cstring>

#include "foundation/BaseType.h"

struct tagDBFamilyVS
{
    static constexpr int NameSize = 33;

    DWORD FamilyID;
    char FamilyName[NameSize];
    DWORD VSFamilyID;
    char VSFamilyName[NameSize];
    BYTE IsAccept;
    WORD RemainDate;

    tagDBFamilyVS() { Clear(); }
    void Clear()
    {
        FamilyID = 0;
        std::memset(FamilyName, 0, sizeof FamilyName);
        VSFamilyID = 0;
        std::memset(VSFamilyName, 0, sizeof VSFamilyName);
        IsAccept = 0;
        RemainDate = 0;
    }
};

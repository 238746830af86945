/*
 * Reads one war assignment out of a larger packet, moving the caller's position on so that entries
 * can be read back to back.
 */
#include "tagMFamilyWarFB.h"

#include <cstring>

#include "foundation/ByteCursor.h"

tagMFamilyWarFB::tagMFamilyWarFB()
{
    Clear();
}

void tagMFamilyWarFB::Clear()
{
    FamilyID = 0;
    FamilyLV = 0;
    std::memset(FamilyName, 0, sizeof FamilyName);
    VSFamilyID = 0;
    VSFamilyLV = 0;
    std::memset(VSFamilyName, 0, sizeof VSFamilyName);
}

void tagMFamilyWarFB::Read(const BYTE* data, int& pos, int size)
{
    // Checked for the whole entry (4 + 1 + 33 bytes, twice) up front, so a short buffer leaves the
    // fields and the position untouched.
    if (!CursorFits(pos, Length, size))
        throw CursorOverrun(pos, Length, size);
    FamilyID = ReadDWORD(data, pos, size);
    FamilyLV = ReadBYTE(data, pos, size);
    ReadBuffer(data, pos, size, FamilyName, sizeof FamilyName);
    VSFamilyID = ReadDWORD(data, pos, size);
    VSFamilyLV = ReadBYTE(data, pos, size);
    ReadBuffer(data, pos, size, VSFamilyName, sizeof VSFamilyName);
    // A name may fill all 33 bytes; this guarantees its terminator.
    FamilyName[sizeof FamilyName - 1] = 0;
    VSFamilyName[sizeof VSFamilyName - 1] = 0;
}

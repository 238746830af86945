#include "tagMInitFamilyWarFB.h"

#include <utility>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

int tagMInitFamilyWarFB::ReadData(const BYTE* data, int length)
{
    // Read aside, so that a refused packet leaves the record as it was.
    tagMInitFamilyWarFB read;
    int pos = 0;
    bool whole = true;
    try
    {
        ReadBYTE(data, pos, length);   // the head picked the record already
        ReadBYTE(data, pos, length);
        read.FBList = ReadBYTE(data, pos, length);
        // Every entry must be there before any is taken; the count alone never
        // sizes anything.
        if (!CursorFits(pos, tagMFamilyWarFB::Length * read.FBList, length))
            throw CursorOverrun(pos, tagMFamilyWarFB::Length * read.FBList, length);
        read.FamilyFB.resize(read.FBList);
        for (tagMFamilyWarFB& entry : read.FamilyFB)
            entry.Read(data, pos, length);
    }
    catch (const CursorOverrun&)
    {
        whole = false;
    }
    if (!whole || pos != length)
    {
        GetLog()->Error("Error in tagMInitFamilyWarFB : %s ", BinToHexStr(data, length).c_str());
        return 0;
    }
    *this = std::move(read);
    return pos;
}

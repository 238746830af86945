/*
 * Packs a family war's result by appending field after field, so the order of the calls in Write
 * is the wire order. The helpers cap names and sides at 255, and both the length and the written
 * bytes go through them, which keeps the two equal.
 */
#include "tagFamilyWarResult.h"

#include <algorithm>
#include <initializer_list>

namespace
{
int NameLen(const std::string& name)
{
    return static_cast<int>(std::min<size_t>(name.size(), tagFamilyWarResult::MaxNameLen));
}

int SideCount(const std::vector<tagPlayerFamilyWarResult>& side)
{
    return static_cast<int>(std::min<size_t>(side.size(), tagFamilyWarResult::MaxSideCount));
}

int SideLength(const std::vector<tagPlayerFamilyWarResult>& side)
{
    int length = 0;
    for (int i = 0; i < SideCount(side); ++i)
        length += side[static_cast<size_t>(i)].GetLength();
    return length;
}

void WriteName(std::string& out, const std::string& name)
{
    // The length byte and the bytes after it use the same capped length; a 300-byte name sends 255
    // and its first 255 bytes.
    out.push_back(static_cast<char>(NameLen(name)));
    out.append(name.data(), static_cast<size_t>(NameLen(name)));
}

void WriteSide(std::string& out, const std::vector<tagPlayerFamilyWarResult>& side)
{
    const int count = SideCount(side);
    out.push_back(static_cast<char>(count));
    for (int i = 0; i < count; ++i)
        side[static_cast<size_t>(i)].Write(out);
}
} // namespace

int tagFamilyWarResult::GetLength() const
{
    // The fixed 11 bytes are the two head bytes, three name lengths, four state bytes and two side
    // counts.
    return FixedLength + NameLen(FamilyName) + NameLen(VSFamilyName) + NameLen(WinnerName) + SideLength(Attackers) +
           SideLength(Defenders);
}

void tagFamilyWarResult::Write(std::string& out) const
{
    // Reserves the whole record once, so the appends below need not reallocate.
    out.reserve(out.size() + static_cast<size_t>(GetLength()));
    out.push_back(static_cast<char>(Cmd));
    out.push_back(static_cast<char>(SubCmd));
    WriteName(out, FamilyName);
    WriteName(out, VSFamilyName);
    WriteName(out, WinnerName);
    for (BYTE b : {OccuptNorth, OccuptMiddle, OccuptSouth, FlagTake})
        out.push_back(static_cast<char>(b));
    WriteSide(out, Attackers);
    WriteSide(out, Defenders);
}

#pragma once
// The result of a family war as a client sees it (8, 34): the two families,
// the winner, the three occupation points and the flag, then the players of
// the attacking and of the defending side, each side in ascending player ID.
#include <string>
#include <vector>

#include "foundation/BaseType.h"
#include "tagPlayerFamilyWarResult.h"

struct tagFamilyWarResult
{
    static constexpr int FixedLength = 11;
    static constexpr BYTE Cmd = 8;
    static constexpr BYTE SubCmd = 34;
    // Each name's length and each side's count travel in one byte.
    static constexpr int MaxNameLen = 255;
    static constexpr int MaxSideCount = 255;

    // Written as FamilyNameLen, VSFamilyNameLen and WinnerNameLen and their
    // bytes; a text longer than 255 bytes goes out cut to 255.
    std::string FamilyName;
    std::string VSFamilyName;
    std::string WinnerName;
    BYTE OccuptNorth = 0;
    BYTE OccuptMiddle = 0;
    BYTE OccuptSouth = 0;
    BYTE FlagTake = 0;
    // Written as AttackerCount and DefenderCount; the record carries at most
    // MaxSideCount players of each side, the first ones.
    std::vector<tagPlayerFamilyWarResult> Attackers;
    std::vector<tagPlayerFamilyWarResult> Defenders;

    int GetLength() const;
    // Appends the record's bytes to `out`.
    void Write(std::string& out) const;
};

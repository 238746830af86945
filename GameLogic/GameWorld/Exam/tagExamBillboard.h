#pragma once
// The exam billboard of a copy (19, 4): for each listed player its name and
// its mark cut to 16 bits (tagExamPeople: a length byte, the name, the
// mark). 3 bytes and 3 bytes and the name per entry; at most 255 entries and
// 255 bytes of a name are sent.
#include <string>
#include <vector>

#include "foundation/BaseType.h"

struct tagExamPeople
{
    std::string Name;
    WORD Mark = 0;
};

struct tagExamBillboard
{
    static constexpr BYTE Cmd = 0x13;
    static constexpr BYTE SubCmd = 0x04;

    std::vector<tagExamPeople> People;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};

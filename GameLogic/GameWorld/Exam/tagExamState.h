#pragma once
// An exam begins or ends (19, 1): the exam's kind (2 for a copy's exam) and
// its state (1 begin, 0 end). 4 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagExamState
{
    static constexpr int Length = 4;
    static constexpr BYTE Cmd = 0x13;
    static constexpr BYTE SubCmd = 0x01;

    BYTE ExamType = 0;
    BYTE State = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const
    {
        out.push_back(static_cast<char>(Cmd));
        out.push_back(static_cast<char>(SubCmd));
        out.push_back(static_cast<char>(ExamType));
        out.push_back(static_cast<char>(State));
    }
};

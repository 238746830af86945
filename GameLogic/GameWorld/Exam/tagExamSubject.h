#pragma once
// An exam question as the client gets it (19, 2): its number, its text and
// its options in the order they were added. 5 bytes, the question's bytes,
// and 1 byte and the bytes of each option (tagExamAnswer). A text goes with a
// length byte: at most 255 of its bytes are sent, and at most 255 options.
#include <string>
#include <vector>

#include "foundation/BaseType.h"

struct tagExamSubject
{
    static constexpr BYTE Cmd = 0x13;
    static constexpr BYTE SubCmd = 0x02;

    BYTE SubjectIndex = 0;
    std::string Subject;
    std::vector<std::string> Options;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};

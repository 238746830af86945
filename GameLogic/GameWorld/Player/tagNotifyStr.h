#pragma once
// One parameter of a notice: an integer, or a text (value 0). On the wire the
// value (4 bytes), the text's length (1 byte) and the text, cut to the 255
// bytes that the length can say.
#include <string>

#include "foundation/BaseType.h"

struct tagNotifyStr
{
    DWORD Value = 0;
    std::string Text;

    // Appends the parameter's bytes to `out`.
    void Write(std::string& out) const;
};

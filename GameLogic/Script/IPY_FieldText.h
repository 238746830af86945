#pragma once
// Texts that scripts hand to fixed-width record fields.
#include <string>

#include "IPY_ScriptText.h"

namespace ipy
{
// A script's text for a field of `width` bytes: at most width - 1 bytes, so
// that the field keeps its terminating zero; None reads as the empty text.
inline std::string FieldText(const char* text, size_t width)
{
    std::string out = Text(text);
    if (width > 0 && out.size() > width - 1)
        out.resize(width - 1);
    return out;
}

// Bytes up to their first zero byte, as a text result shows them.
inline std::string UpToZero(const std::string& bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}
} // namespace ipy

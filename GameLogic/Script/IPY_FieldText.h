#pragma once
// Texts that scripts hand to fixed-width record fields, and bytes they hand
// on with a length of their own.
#include <cstring>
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

// Stores the first `length` bytes of a script's text as the object's user
// data: never more than the text holds, nothing for a negative length.
template <class Object>
void SetHeldBytes(Object& object, const char* data, int length)
{
    const int held = data ? static_cast<int>(std::strlen(data)) : 0;
    const int take = length < 0 ? 0 : (length > held ? held : length);
    object.SetUserData(data ? data : "", take);
}
} // namespace ipy

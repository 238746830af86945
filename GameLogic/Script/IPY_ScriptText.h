#pragma once
// Texts at the script boundary of the interface classes.
#include <string>
#include <utility>

namespace ipy
{
// A script's text argument; None reads as the empty text.
inline std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

// A text result: the boundary copies it at once, before any other method
// runs, so one buffer serves every method.
inline char* ReturnText(std::string text)
{
    static std::string buffer;
    buffer = std::move(text);
    return buffer.data();
}
} // namespace ipy

#pragma once
// Fixed-width text fields of the saved and wire records: zero-padded GBK bytes
// that may fill the whole field without a terminator.
#include <cstring>
#include <string>

// Zeroes the field, then copies at most `limit` bytes of the text (the whole
// width when `limit` is below 0 or above it).
inline void SetFixedText(char* field, int width, const std::string& text, int limit = -1)
{
    std::memset(field, 0, width);
    size_t n = text.size();
    const size_t cap = (limit < 0 || limit > width) ? static_cast<size_t>(width) : static_cast<size_t>(limit);
    if (n > cap)
        n = cap;
    std::memcpy(field, text.data(), n);
}

// The text of a field: its bytes up to the first zero, never past the width.
inline std::string GetFixedText(const char* field, int width)
{
    const void* end = std::memchr(field, 0, width);
    return std::string(field, end ? static_cast<const char*>(end) - field : width);
}

// The same for a field whose width is its array's.
template <size_t N>
std::string GetFixedText(const char (&field)[N])
{
    return GetFixedText(field, static_cast<int>(N));
}

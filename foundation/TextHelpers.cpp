/*
 * Formats, searches and cuts byte strings. The variadic functions all end in VFormatStr, which
 * tries a stack buffer first and allocates only for longer text. FindCharPos and LowerCaseStr step
 * over double-byte characters as a whole, and SplitStr finds its cuts through FindCharPos.
 */
#include "TextHelpers.h"

#include <cstdio>
#include <unistd.h>

std::string VFormatStr(const char* fmt, va_list ap)
{
    if (!fmt)
        return std::string();
    // The first pass consumes its argument list, so it works on a copy and leaves ap intact for a
    // second pass.
    va_list copy;
    va_copy(copy, ap);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    // vsnprintf returns the length without the terminator: 255 characters still fit in small, 256
    // do not.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    // One byte more than the text, for the terminator vsnprintf writes; the resize below drops it
    // again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, ap);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string FormatStr(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string text = VFormatStr(fmt, ap);
    va_end(ap);
    return text;
}

std::string TextHelpersDetail::FormatUnchecked(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string text = VFormatStr(fmt, ap);
    va_end(ap);
    return text;
}

namespace
{
// A GBK lead byte: the first byte of a double-byte character.
inline bool IsGbkLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}
} // namespace

int FindCharPos(const std::string& text, char ch)
{
    size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == ch)
            return static_cast<int>(i + 1);
        if (c == '\n')
            return 0;
        // A lead byte at the very end moves i past the size, which simply ends the loop.
        i += IsGbkLead(static_cast<unsigned char>(c)) ? 2 : 1;
    }
    return 0;
}

std::string LowerCaseStr(const std::string& text)
{
    std::string out = text;
    size_t i = 0;
    while (i < out.size())
    {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (IsGbkLead(c))
        {
            // The second byte may have the value of a capital: in 81 41 41 the first 41 stays and
            // the second becomes 61.
            i += 2;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
        ++i;
    }
    return out;
}

void SplitStr(const std::string& text, const std::string& separator, std::vector<std::string>& list)
{
    list.clear();
    if (separator.empty())
    {
        list.push_back(text);
        return;
    }
    std::string rest = text;
    // Positions are 1-based, so 0 ends the loop. Splitting "a::b" at "::" finds p = 2, stores "a",
    // erases 1 + 2 bytes and leaves "b" as the last part. As the search stops at a line feed,
    // separators beyond one stay uncut in that last part.
    for (int p = FindCharPos(rest, separator[0]); p > 0; p = FindCharPos(rest, separator[0]))
    {
        list.push_back(rest.substr(0, static_cast<size_t>(p - 1)));
        rest.erase(0, static_cast<size_t>(p - 1) + separator.size());
    }
    list.push_back(rest);
}

std::string GetLeftStr(const std::string& text, const std::string& separator)
{
    const size_t at = separator.empty() ? std::string::npos : text.find(separator);
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

std::string GetRightStr(const std::string& text, const std::string& separator)
{
    const size_t at = separator.empty() ? std::string::npos : text.find(separator);
    return at == std::string::npos ? std::string() : text.substr(at + 1);
}

void DebugOutput(const char* text)
{
    std::string line = text ? text : "";
    if (line.empty())
        return;
    if (line.back() != '\n')
        line += '\n';
    // One write so that lines from several threads do not interleave.
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}

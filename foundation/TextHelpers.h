#pragma once
// Text helpers over GBK byte strings: printf-style formatting, GBK-aware
// character search, splitting and cutting, and the debugger output line.
// All positions count bytes.
#include <cstdarg>
#include <string>
#include <vector>

#include "BaseType.h"

// printf-style formatting into a new string; a null format gives "".
std::string FormatStr(const char* fmt, ...) MS_PRINTF(1, 2);
std::string VFormatStr(const char* fmt, va_list ap);

namespace TextHelpersDetail
{
// The variadic end of FormatAnsiStr: the format is a run-time string, so the
// compiler cannot check it against the arguments.
std::string FormatUnchecked(const char* fmt, ...);
}

// The same as FormatStr with the format held in a string.
template <typename... Args>
std::string FormatAnsiStr(const std::string& fmt, Args... args)
{
    return TextHelpersDetail::FormatUnchecked(fmt.c_str(), args...);
}

// 1-based position of the first byte equal to `ch`, scanning the text as GBK:
// the second byte of a double-byte character is never matched. The scan stops
// after a line feed (which can itself be found) or at the end. 0 when not found.
int FindCharPos(const std::string& text, char ch);

// A copy with the ASCII capitals lowered, reading the text as GBK: the second
// byte of a double-byte character is left as it is, whatever its value.
std::string LowerCaseStr(const std::string& text);

// Splits at every occurrence of the separator's first character; empty parts
// are kept and n separators give n + 1 parts. Each cut removes the whole
// separator's length. The list is cleared first. An empty separator splits
// nothing: the list holds the text alone.
void SplitStr(const std::string& text, const std::string& separator, std::vector<std::string>& list);

// The part before the first occurrence of `separator`; "" when there is none.
std::string GetLeftStr(const std::string& text, const std::string& separator);
// The part after the first character of the first occurrence of `separator`;
// "" when there is none.
std::string GetRightStr(const std::string& text, const std::string& separator);

// Sends a diagnostic line to the platform's debugger output (standard error
// here); a null text is the empty text.
void DebugOutput(const char* text);

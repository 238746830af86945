#pragma once
// Small helpers of save data and identifiers: texts with a length or check
// value in front, and new GUID texts.
#include <string>

#include "BaseType.h"

// One byte (the low byte of `value`) followed by the bytes of `text`.
std::string PrependBYTE(const std::string& text, DWORD value);
// `value` as 4 little-endian bytes followed by the bytes of `text`.
std::string PrependDWORD(const std::string& text, DWORD value);

// A new GUID of 128 random bits (version 4) in the form "%08X-%04X-%04X-%s":
// the first 32-bit field, the two 16-bit fields, then the last 8 bytes as 16
// upper-case digits: 35 characters.
std::string NewGUIDStr();

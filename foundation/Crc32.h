#pragma once
// The standard CRC-32 (reflected polynomial 0xEDB88320, as zlib computes it):
// the check of saved data and the key of name-keyed index lists.
#include "BaseType.h"

// The CRC-32 of `len` bytes continued from `startValue`: 0 starts a new sum,
// and a result passed back in continues it over the following bytes. A null
// buffer gives 0; a length of 0 (or below) gives `startValue` back.
DWORD CRC32(DWORD startValue, const void* buf, int len);

// The CRC-32 of a zero-terminated text (its bytes up to the zero); 0 for null.
DWORD CRC32OfText(const char* text);

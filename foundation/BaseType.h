#pragma once
// The fixed-width names that records, packets and interfaces are written in.
// The original's 32-bit `long` is int32_t here: Linux `long` is 64-bit.
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG32 = int32_t;
using UINT = uint32_t;
using BOOL = int32_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// printf-style format checking for our variadic log and text functions.
#define MS_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

/*
 * Wraps zlib's CRC-32 and answers null input itself; lengths below zero also stop here, before the
 * cast could make them huge unsigned sizes.
 */
#include "Crc32.h"

#include <cstring>
#include <zlib.h>

DWORD CRC32(DWORD startValue, const void* buf, int len)
{
    if (!buf)
        return 0;
    if (len <= 0)
        return startValue;
    return static_cast<DWORD>(crc32_z(startValue, static_cast<const Bytef*>(buf), static_cast<z_size_t>(len)));
}

DWORD CRC32OfText(const char* text)
{
    if (!text)
        return 0;
    return static_cast<DWORD>(crc32_z(0, reinterpret_cast<const Bytef*>(text), std::strlen(text)));
}

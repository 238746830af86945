/*
 * Packs a table text behind its length and unpacks it again, checking the length against the bytes
 * at hand before copying.
 */
#include "ReloadableTable.h"

#include <climits>

#include "foundation/ByteCursor.h"

std::pair<std::string, DWORD> ReadTableTransfer(const BYTE* data, DWORD size, const char* file)
{
    const std::string where = std::string("transfer of ") + file + ": ";
    if (!data || size < 4)
        throw GameDataError(where + std::to_string(data ? size : 0) + " bytes, its length needs 4");
    // The cursor works on int sizes; a transfer never comes near 2 GB.
    int limit = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    int pos = 0;
    DWORD length = ReadDWORD(data, pos, limit);
    // Comparing with the bytes left avoids a sum that could wrap. With size 10, 6 bytes follow the
    // count: length 6 passes and 10 is returned as used, length 7 throws.
    if (length > static_cast<DWORD>(limit - pos))
        throw GameDataError(where + "length " + std::to_string(length) + " but only " +
                            std::to_string(limit - pos) + " bytes follow");
    std::string text(reinterpret_cast<const char*>(data) + pos, length);
    return {std::move(text), static_cast<DWORD>(pos) + length};
}

std::string MakeTableTransfer(const std::string& text)
{
    std::string out(4, '\0');
    DWORD n = static_cast<DWORD>(text.size());
    // Shifting fixes the byte order whatever the host's: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + text;
}

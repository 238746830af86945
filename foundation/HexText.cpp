/*
 * Turns bytes into hexadecimal text, either into a caller's buffer of fixed size or into a string
 * sized to fit.
 */
#include "HexText.h"

namespace
{
const char kDigits[] = "0123456789ABCDEF";
}

int BinToHex(char* dest, int destSize, const void* data, int count, char separator)
{
    if (!dest || destSize <= 0)
        return 0;
    const int width = separator ? 3 : 2;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    int written = 0;
    // The strict comparison reserves one place for the terminating zero. With a separator,
    // destSize 7 takes two bytes (6 characters and the zero), while destSize 6 takes only one.
    // Null data gives an empty text.
    for (int i = 0; p && i < count && written + width < destSize; ++i)
    {
        dest[written++] = kDigits[p[i] >> 4];
        dest[written++] = kDigits[p[i] & 0x0F];
        if (separator)
            dest[written++] = separator;
    }
    dest[written] = '\0';
    return written;
}

std::string BinToHexStr(const void* data, int count)
{
    return MaskedHexStr(data, count, nullptr);
}

std::string MaskedHexStr(const void* data, int count, const unsigned char* mask)
{
    if (!data || count <= 0)
        return std::string();
    // Filled with blanks first, so the loop sets only the digits: byte i goes to 3i and 3i + 1,
    // and 3i + 2 stays blank.
    std::string text(static_cast<size_t>(count) * 3, ' ');
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (int i = 0; i < count; ++i)
    {
        const bool hidden = mask && mask[i];
        text[static_cast<size_t>(i) * 3] = hidden ? '*' : kDigits[p[i] >> 4];
        text[static_cast<size_t>(i) * 3 + 1] = hidden ? '*' : kDigits[p[i] & 0x0F];
    }
    return text;
}

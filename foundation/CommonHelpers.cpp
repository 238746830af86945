/*
 * Builds byte strings with a fixed-size value in front, and random GUID texts. The prepending
 * functions size the result first and then write the value and the text through one running
 * position, so zero bytes inside the text are kept.
 */
#include "CommonHelpers.h"

#include <cstdio>
#include <random>

#include "ByteCursor.h"
#include "HexText.h"

std::string PrependBYTE(const std::string& text, DWORD value)
{
    std::string out(1 + text.size(), '\0');
    int pos = 0;
    const int size = static_cast<int>(out.size());
    // Only the low byte is stored: 0x141 in front of "ab" gives the three bytes 0x41, 'a', 'b'.
    WriteBYTE(out.data(), pos, size, static_cast<BYTE>(value & 0xFF));
    WriteBuffer(out.data(), pos, size, text.data(), static_cast<int>(text.size()));
    return out;
}

std::string PrependDWORD(const std::string& text, DWORD value)
{
    std::string out(4 + text.size(), '\0');
    int pos = 0;
    const int size = static_cast<int>(out.size());
    WriteDWORD(out.data(), pos, size, value);
    WriteBuffer(out.data(), pos, size, text.data(), static_cast<int>(text.size()));
    return out;
}

std::string NewGUIDStr()
{
    // random_device reads the kernel's random source on Linux.
    static thread_local std::random_device source;
    BYTE bytes[16];
    for (int i = 0; i < 16; i += 4)
    {
        // Each draw supplies 32 bits, so four draws fill the 16 bytes.
        const unsigned v = source();
        bytes[i] = static_cast<BYTE>(v);
        bytes[i + 1] = static_cast<BYTE>(v >> 8);
        bytes[i + 2] = static_cast<BYTE>(v >> 16);
        bytes[i + 3] = static_cast<BYTE>(v >> 24);
    }
    // The low four bits stay random: 0xAB becomes 0x4B, which makes the third group of the text
    // start with 4.
    bytes[6] = static_cast<BYTE>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<BYTE>((bytes[8] & 0x3F) | 0x80); // variant 10xx
    const unsigned data1 = static_cast<unsigned>(bytes[0]) << 24 | static_cast<unsigned>(bytes[1]) << 16 |
                           static_cast<unsigned>(bytes[2]) << 8 | bytes[3];
    const unsigned data2 = static_cast<unsigned>(bytes[4]) << 8 | bytes[5];
    const unsigned data3 = static_cast<unsigned>(bytes[6]) << 8 | bytes[7];
    // Sixteen digits and the terminating zero.
    char last[17];
    BinToHex(last, sizeof last, bytes + 8, 8, 0);
    char text[48];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%s", data1, data2, data3, last);
    return text;
}

/*
 * Packs bytes into a 24-bit number and cuts it into four 6-bit indexes of the alphabet; decoding
 * runs the same way backwards. The encoder takes three bytes at a time and treats a tail of one or
 * two separately. The decoder collects characters until it has four, then finishes with what is
 * left.
 */
#include "Base64.h"

#include <cstdint>

namespace
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a character of the alphabet, or -1.
int ValueOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

std::string Base64EncodeStr(const std::string& data)
{
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3)
    {
        // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended over its
        // neighbours. "Man" is 0x4D616E, cut into 19, 22, 5, 46: "TWFu".
        const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << 16 |
                           static_cast<uint32_t>(static_cast<unsigned char>(data[i + 1])) << 8 |
                           static_cast<unsigned char>(data[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = data.size() - i;
    if (rest == 1)
    {
        // Eight bits fill one character and two bits of the next; the rest are zero, so "M" gives
        // "TQ==".
        const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << 16;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += "==";
    }
    else if (rest == 2)
    {
        const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << 16 |
                           static_cast<uint32_t>(static_cast<unsigned char>(data[i + 1])) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::string Base64DecodeStr(const std::string& text)
{
    std::string out;
    // The extra 2 covers an unpadded tail: 7 characters give 3 + 2 = 5 bytes.
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int have = 0;
    for (const char ch : text)
    {
        const int v = ValueOf(static_cast<unsigned char>(ch));
        if (v < 0)
            break;
        group = group << 6 | static_cast<uint32_t>(v);
        if (++have == 4)
        {
            out += static_cast<char>(group >> 16 & 0xFF);
            out += static_cast<char>(group >> 8 & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            have = 0;
        }
    }
    // A last group of k characters carries k - 1 whole bytes.
    if (have >= 2)
    {
        // Moves the tail to where a full group would hold it, so the same shifts fit.
        group <<= 6 * (4 - have);
        out += static_cast<char>(group >> 16 & 0xFF);
        if (have == 3)
            out += static_cast<char>(group >> 8 & 0xFF);
    }
    return out;
}

#pragma once
// The bytes a record must have on the wire, written out field after field,
// little-endian.
#include <cstdint>
#include <string>

struct WireBytes
{
    std::string b;
    WireBytes& u8(uint8_t v)
    {
        b.push_back(static_cast<char>(v));
        return *this;
    }
    WireBytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    WireBytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    operator const std::string&() const { return b; }
};

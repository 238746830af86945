#pragma once
// The bytes a record must have on the wire, written out field by field in
// order (little-endian).
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/BaseType.h"

struct Bytes
{
    std::string b;
    Bytes& u8(uint8_t v)
    {
        b.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    // The 8 bytes of an IEEE double, little-endian.
    Bytes& f64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
    }
    // The text zero-padded to the field's width (cut to it when longer).
    Bytes& text(const std::string& t, size_t width)
    {
        std::string f = t.substr(0, width);
        f.resize(width, '\0');
        b += f;
        return *this;
    }
    Bytes& raw(const std::string& t)
    {
        b += t;
        return *this;
    }
    const BYTE* data() const { return reinterpret_cast<const BYTE*>(b.data()); }
    int size() const { return static_cast<int>(b.size()); }
    operator const std::string&() const { return b; }
};

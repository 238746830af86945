#pragma once
// The bytes of a fixed-size record, written out field by field at their
// offsets (little-endian), for tests that check a record against the bytes it
// must have on the wire.
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/BaseType.h"

class RecordImage
{
public:
    explicit RecordImage(size_t size) : m_Bytes(size, '\0') {}
    explicit RecordImage(std::string bytes) : m_Bytes(std::move(bytes)) {}

    RecordImage& u8(size_t offset, uint8_t v)
    {
        m_Bytes.at(offset) = static_cast<char>(v);
        return *this;
    }
    RecordImage& u16(size_t offset, uint16_t v) { return u8(offset, v & 0xFF).u8(offset + 1, v >> 8); }
    RecordImage& u32(size_t offset, uint32_t v) { return u16(offset, v & 0xFFFF).u16(offset + 2, v >> 16); }
    // The text zero-padded to the field's width (cut to it when longer).
    RecordImage& text(size_t offset, const std::string& t, size_t width)
    {
        std::string field = t.substr(0, width);
        field.resize(width, '\0');
        return raw(offset, field);
    }
    RecordImage& raw(size_t offset, const std::string& bytes)
    {
        m_Bytes.replace(offset, bytes.size(), bytes);
        return *this;
    }

    const std::string& str() const { return m_Bytes; }
    const BYTE* data() const { return reinterpret_cast<const BYTE*>(m_Bytes.data()); }
    int size() const { return static_cast<int>(m_Bytes.size()); }

private:
    std::string m_Bytes;
};

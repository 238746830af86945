/*
 * Lays frames out as bytes: a little-endian length, a type byte, a header for packets only, then
 * the data. Both public encoders share EncodeFrame, which gets the prefix from EncodeFramePrefix
 * before it touches the output, so a refused frame leaves the string unchanged.
 */
#include "FrameWriter.h"

namespace tollgrove
{
namespace
{
uint8_t* PutU32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8 & 0xFF);
    p[2] = static_cast<uint8_t>(v >> 16 & 0xFF);
    p[3] = static_cast<uint8_t>(v >> 24 & 0xFF);
    return p + 4;
}

uint8_t* PutAddress(uint8_t* p, uint32_t sessionID, uint16_t index)
{
    p = PutU32(p, sessionID);
    *p++ = static_cast<uint8_t>(index & 0xFF);
    *p++ = static_cast<uint8_t>(index >> 8);
    return p;
}

bool EncodeFrame(uint8_t type, const FrameHead& head, const char* data, size_t size, std::string& out)
{
    uint8_t prefix[kMaxFramePrefix];
    size_t n = EncodeFramePrefix(type, head, size, prefix);
    if (n == 0)
        return false;
    out.reserve(out.size() + n + size);
    out.append(reinterpret_cast<const char*>(prefix), n);
    // With size 0, `data` is not read and may be null.
    if (size > 0)
        out.append(data, size);
    return true;
}
} // namespace

size_t EncodeFramePrefix(uint8_t type, const FrameHead& head, size_t size, uint8_t (&out)[kMaxFramePrefix])
{
    const bool packet = type == kFramePacket;
    if (size > (packet ? kMaxPacketData : kMaxRawData))
        return 0;
    // The length leaves out its own four bytes: 10 data bytes give 20 in a packet, 11 in a raw
    // record.
    const size_t body = 1 + (packet ? kPacketHeadSize : 0);
    uint8_t* p = PutU32(out, static_cast<uint32_t>(body + size));
    *p++ = type;
    if (packet)
    {
        // The address must start at offset 5, where SetFrameAddress overwrites it in place.
        p = PutAddress(p, head.SessionID, head.Index);
        *p++ = head.Kind;
        *p++ = head.HeadByte7;
        *p++ = head.HeadByte8;
    }
    return static_cast<size_t>(p - out);
}

bool EncodePacketFrame(const FrameHead& head, const char* data, size_t size, std::string& out)
{
    return EncodeFrame(kFramePacket, head, data, size, out);
}

bool EncodeRawFrame(const char* data, size_t size, std::string& out)
{
    // The empty head is not read for this type.
    return EncodeFrame(kFrameRaw, FrameHead{}, data, size, out);
}
} // namespace tollgrove

#pragma once
// Builds the frames the map server sends to the GameServer (see WireFrame.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "WireFrame.h"

namespace tollgrove
{
// The most bytes a frame has before its data: length, type and packet header.
constexpr size_t kMaxFramePrefix = kLengthFieldSize + 1 + kPacketHeadSize;

// Writes what comes before the data in a frame of `type` (with `head` for a
// packet) carrying `size` data bytes, and returns its length (14 for a packet,
// 5 for a raw record); 0 (nothing written) when the data are longer than a
// frame may carry.
size_t EncodeFramePrefix(uint8_t type, const FrameHead& head, size_t size, uint8_t (&out)[kMaxFramePrefix]);
// Rewrites the session and index of the packet frame that starts at `frame`:
// the frame of the same data for another addressee. Inline: a broadcast calls
// it for every frame it copies.
inline void SetFrameAddress(uint8_t* frame, uint32_t sessionID, uint16_t index)
{
    uint8_t* p = frame + kLengthFieldSize + 1;
    p[0] = static_cast<uint8_t>(sessionID & 0xFF);
    p[1] = static_cast<uint8_t>(sessionID >> 8 & 0xFF);
    p[2] = static_cast<uint8_t>(sessionID >> 16 & 0xFF);
    p[3] = static_cast<uint8_t>(sessionID >> 24 & 0xFF);
    p[4] = static_cast<uint8_t>(index & 0xFF);
    p[5] = static_cast<uint8_t>(index >> 8);
}
// Appends the frame of one packet to `out`; false (and nothing appended) when
// the data are longer than a frame may carry.
bool EncodePacketFrame(const FrameHead& head, const char* data, size_t size, std::string& out);
// Appends the frame of one raw record to `out`; false when it is too long.
bool EncodeRawFrame(const char* data, size_t size, std::string& out);
} // namespace tollgrove

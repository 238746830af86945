#pragma once
// Builds the frames the map server sends to the GameServer (see WireFrame.h).
#include <cstddef>
#include <string>

#include "WireFrame.h"

namespace tollgrove
{
// Appends the frame of one packet to `out`; false (and nothing appended) when
// the data are longer than a frame may carry.
bool EncodePacketFrame(const FrameHead& head, const char* data, size_t size, std::string& out);
// Appends the frame of one raw record to `out`; false when it is too long.
bool EncodeRawFrame(const char* data, size_t size, std::string& out);
} // namespace tollgrove

#pragma once
// The hex text of a packet for the packet recorder's log. The data of packets
// that carry passwords, security cards, access tokens or a player's saved
// records are masked after their leading type bytes: the recorder is generic
// and cannot tell one field from another, so the whole rest is hidden. The
// text itself comes from the same masking dump as every other log line
// (MaskedHexStr).
#include <cstddef>
#include <string>

#include "WireFrame.h"

namespace tollgrove
{
// "XX " per byte, upper-case; a masked byte is "** ". `head` is null for a raw
// record.
std::string MaskedHex(const FrameHead* head, const char* data, size_t size);
} // namespace tollgrove

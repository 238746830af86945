#pragma once
// The frames of one packet for many sessions, folded while they wait in a
// send batch: the frame once, then each session's address (6 bytes), instead
// of a whole frame a session. The thread that sends writes a sixth as many
// bytes or fewer, and the send thread unfolds them into whole frames just
// before writing, into memory it keeps in its own cache.
//
// A batch holds whole frames and folded runs in the order they were sent. A
// folded run starts with a length field of 0, which no frame has:
//   u32 0, u32 session count, u32 frame size, the frame (its address left as
//   it was), then session u32 and index u16 for each session in order.
#include <cstddef>
#include <cstdint>

#include "BatchBuffer.h"
#include "FrameWriter.h"
#include "foundation/IMapServerNetProxy.h"

namespace tollgrove
{
// The bytes of a folded run of `count` frames of `frameSize` bytes.
constexpr size_t FoldedSize(size_t frameSize, size_t count)
{
    return 3 * sizeof(uint32_t) + frameSize + count * (sizeof(uint32_t) + sizeof(uint16_t));
}

// Writes at `out` the folded run, for `count` sessions, of the packet frame
// made of `prefix` (FrameWriter.h: length, type and header) and `size` bytes
// of `data`.
void WriteFolded(uint8_t* out, const uint8_t (&prefix)[kMaxFramePrefix], const char* data, size_t size,
                 const SessionAddress* sessions, size_t count);

// Appends to `out` the whole frames of `size` bytes of a batch, folded runs
// unfolded, in order.
void UnfoldFrames(const uint8_t* in, size_t size, BatchBuffer& out);
} // namespace tollgrove

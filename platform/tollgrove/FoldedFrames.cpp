#include "FoldedFrames.h"

#include <algorithm>
#include <cstring>

#include "WireFrame.h"

namespace tollgrove
{
namespace
{
// The frames of one record for many sessions are copied from a run of its
// first frames of about this size, which stays in the nearest cache.
constexpr size_t kFrameRunBytes = 4096;
constexpr size_t kAddressSize = sizeof(uint32_t) + sizeof(uint16_t);

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8 & 0xFF);
    p[2] = static_cast<uint8_t>(v >> 16 & 0xFF);
    p[3] = static_cast<uint8_t>(v >> 24 & 0xFF);
}

// Writes the frames of one record for `n` sessions, `frameSize` bytes each,
// at `out`: the first frame is copied whole once, then in a few long copies
// (the frames made so far doubled up to a run, then the run over and over)
// instead of one short copy a session, and each frame then gets its
// session's address. Every frame is alike until then, so any of the first
// ones made serve as the source.
void WriteFrames(uint8_t* out, const uint8_t* frame, size_t frameSize, const uint8_t* addresses, size_t n)
{
    std::memcpy(out, frame, frameSize);
    const size_t run = std::max<size_t>(1, kFrameRunBytes / frameSize);
    for (size_t made = 1; made < n;)
    {
        const size_t k = std::min({made, run, n - made});
        std::memcpy(out + made * frameSize, out, k * frameSize);
        made += k;
    }
    for (size_t i = 0; i < n; ++i, out += frameSize, addresses += kAddressSize)
        std::memcpy(out + kLengthFieldSize + 1, addresses, kAddressSize);
}
} // namespace

void WriteFolded(uint8_t* out, const uint8_t (&prefix)[kMaxFramePrefix], const char* data, size_t size,
                 const SessionAddress* sessions, size_t count)
{
    const size_t frameSize = kMaxFramePrefix + size;
    PutU32(out, 0);
    PutU32(out + 4, static_cast<uint32_t>(count));
    PutU32(out + 8, static_cast<uint32_t>(frameSize));
    out += 3 * sizeof(uint32_t);
    std::memcpy(out, prefix, kMaxFramePrefix);
    if (size > 0)
        std::memcpy(out + kMaxFramePrefix, data, size);
    out += frameSize;
    for (size_t i = 0; i < count; ++i, out += kAddressSize)
    {
        // The address as a packet header holds it: session, then index,
        // little-endian (the byte order of this machine).
        std::memcpy(out, &sessions[i].SessionID, sizeof(uint32_t));
        std::memcpy(out + sizeof(uint32_t), &sessions[i].Index, sizeof(uint16_t));
    }
}

void UnfoldFrames(const uint8_t* in, size_t size, BatchBuffer& out)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "folded addresses are kept in the wire's byte order");
    const uint8_t* const end = in + size;
    while (in < end)
    {
        // A stretch of whole frames is copied as it is.
        const uint8_t* whole = in;
        while (in < end && ReadU32(in) != 0)
            in += kLengthFieldSize + ReadU32(in);
        if (in > whole)
            std::memcpy(out.Grow(static_cast<size_t>(in - whole)), whole, static_cast<size_t>(in - whole));
        if (in >= end)
            break;
        const size_t count = ReadU32(in + 4);
        const size_t frameSize = ReadU32(in + 8);
        const uint8_t* frame = in + 3 * sizeof(uint32_t);
        if (count > 0)
            WriteFrames(out.Grow(count * frameSize), frame, frameSize, frame + frameSize, count);
        in = frame + frameSize + count * kAddressSize;
    }
}
} // namespace tollgrove

#pragma once
// Turns the byte stream from the GameServer into frames (see WireFrame.h). Bytes
// may arrive in any chunks; a frame is handed out once all its bytes are there.
// The first malformed frame stops the reader for good: the stream cannot be
// trusted after it, and the connection is closed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WireFrame.h"

namespace tollgrove
{
enum class FrameError
{
    None,
    LengthTooSmall,   // a length below 1: not even a frame type
    LengthTooLarge,   // above kMaxFrameLength
    UnknownType,      // a frame type other than 0 and 1
    TruncatedHeader,  // a packet frame too short for its 9-byte header
};

// One complete frame inside the reader's buffer: valid until the next Append.
struct FrameView
{
    const uint8_t* Wire = nullptr;   // the whole frame, length field first
    size_t WireSize = 0;
    uint8_t Type = kFramePacket;
    FrameHead Head;                  // packets only
    const uint8_t* Data = nullptr;   // the packet data or the raw record
    size_t DataSize = 0;
};

class FrameReader
{
public:
    // Takes the next bytes; they are read by Next. False once the stream is
    // malformed, and then nothing is taken.
    bool Append(const uint8_t* data, size_t size);
    // The next complete frame; false when none is complete yet or the stream
    // is malformed (Error tells which). No frame is handed out from the
    // malformed frame on.
    bool Next(FrameView& out);

    // Append, then every frame the bytes complete, appended to `out`. False
    // once the stream is malformed (now or earlier).
    bool Feed(const uint8_t* data, size_t size, std::vector<WireFrame>& out);

    FrameError Error() const { return m_Error; }
    // What was wrong, for the log line that closes the connection.
    std::string ErrorText() const;
    // Bytes taken and not yet handed out in a frame.
    size_t Pending() const { return m_Buf.size() - m_Start; }

private:
    // Checks the frame that starts at m_Start as far as its bytes allow.
    bool CheckFrameStart();

    std::vector<uint8_t> m_Buf;
    size_t m_Start = 0;
    FrameError m_Error = FrameError::None;
    uint32_t m_BadValue = 0;
};

uint32_t DecodeU32(const uint8_t* p);
// The 9-byte packet header that starts at `p`.
FrameHead DecodeFrameHead(const uint8_t* p);
} // namespace tollgrove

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

class FrameReader
{
public:
    // Takes the next bytes and appends every frame they complete to `out`.
    // False once the stream is malformed (now or earlier); no frame is handed
    // out from the malformed frame on.
    bool Feed(const uint8_t* data, size_t size, std::vector<WireFrame>& out);

    FrameError Error() const { return m_Error; }
    // What was wrong, for the log line that closes the connection.
    std::string ErrorText() const;
    // Bytes of a frame that has begun but is not complete.
    size_t Pending() const { return m_Buf.size() - m_Start; }

private:
    // Checks the frame that starts at m_Start as far as its bytes allow.
    bool CheckFrameStart();

    std::vector<uint8_t> m_Buf;
    size_t m_Start = 0;
    FrameError m_Error = FrameError::None;
    uint32_t m_BadValue = 0;
};
} // namespace tollgrove

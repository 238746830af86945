#include "FrameReader.h"

#include <cstring>

namespace tollgrove
{
namespace
{
uint32_t LoadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t LoadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
} // namespace

bool FrameReader::CheckFrameStart()
{
    size_t avail = m_Buf.size() - m_Start;
    if (avail < kLengthFieldSize)
        return true;
    const uint8_t* p = m_Buf.data() + m_Start;
    uint32_t len = LoadU32(p);
    if (len < 1)
    {
        m_Error = FrameError::LengthTooSmall;
        m_BadValue = len;
        return false;
    }
    if (len > kMaxFrameLength)
    {
        m_Error = FrameError::LengthTooLarge;
        m_BadValue = len;
        return false;
    }
    if (avail < kLengthFieldSize + 1)
        return true;
    uint8_t type = p[kLengthFieldSize];
    if (type != kFramePacket && type != kFrameRaw)
    {
        m_Error = FrameError::UnknownType;
        m_BadValue = type;
        return false;
    }
    if (type == kFramePacket && len < 1 + kPacketHeadSize)
    {
        m_Error = FrameError::TruncatedHeader;
        m_BadValue = len;
        return false;
    }
    return true;
}

bool FrameReader::Feed(const uint8_t* data, size_t size, std::vector<WireFrame>& out)
{
    if (m_Error != FrameError::None)
        return false;
    if (size > 0)
        m_Buf.insert(m_Buf.end(), data, data + size);
    for (;;)
    {
        // Every frame is checked as soon as its length and type are in, so a
        // bad length never makes the reader wait for (or hold) its bytes.
        if (!CheckFrameStart())
        {
            m_Buf.clear();
            m_Start = 0;
            return false;
        }
        size_t avail = m_Buf.size() - m_Start;
        if (avail < kLengthFieldSize + 1)
            break;
        const uint8_t* p = m_Buf.data() + m_Start;
        uint32_t len = LoadU32(p);
        if (avail - kLengthFieldSize < len)
            break;
        WireFrame frame;
        frame.Type = p[kLengthFieldSize];
        const uint8_t* body = p + kLengthFieldSize + 1;
        size_t bodyLen = len - 1;
        if (frame.Type == kFramePacket)
        {
            frame.Head.SessionID = LoadU32(body);
            frame.Head.Index = LoadU16(body + 4);
            frame.Head.Kind = body[6];
            frame.Head.HeadByte7 = body[7];
            frame.Head.HeadByte8 = body[8];
            body += kPacketHeadSize;
            bodyLen -= kPacketHeadSize;
        }
        frame.Data.assign(reinterpret_cast<const char*>(body), bodyLen);
        out.push_back(std::move(frame));
        m_Start += kLengthFieldSize + len;
    }
    // Keep the buffer small: drop what has been handed out once it is most of it.
    if (m_Start == m_Buf.size())
    {
        m_Buf.clear();
        m_Start = 0;
    }
    else if (m_Start > 0 && m_Start >= m_Buf.size() / 2)
    {
        m_Buf.erase(m_Buf.begin(), m_Buf.begin() + static_cast<std::ptrdiff_t>(m_Start));
        m_Start = 0;
    }
    return true;
}

std::string FrameReader::ErrorText() const
{
    switch (m_Error)
    {
    case FrameError::None:
        return "no error";
    case FrameError::LengthTooSmall:
        return "frame length " + std::to_string(m_BadValue) + " is below 1";
    case FrameError::LengthTooLarge:
        return "frame length " + std::to_string(m_BadValue) + " is above the maximum of " +
               std::to_string(kMaxFrameLength);
    case FrameError::UnknownType:
        return "unknown frame type " + std::to_string(m_BadValue);
    case FrameError::TruncatedHeader:
        return "packet frame of length " + std::to_string(m_BadValue) + " is too short for its " +
               std::to_string(kPacketHeadSize) + "-byte header";
    }
    return "unknown error";
}
} // namespace tollgrove

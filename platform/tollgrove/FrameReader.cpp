#include "FrameReader.h"

#include <cstring>

namespace tollgrove
{
namespace
{
// A reader buffer larger than this is given back once it has been read out.
constexpr size_t kKeptBuffer = 1024 * 1024;
} // namespace

uint32_t DecodeU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

FrameHead DecodeFrameHead(const uint8_t* p)
{
    FrameHead h;
    h.SessionID = DecodeU32(p);
    h.Index = static_cast<uint16_t>(p[4] | p[5] << 8);
    h.Kind = p[6];
    h.HeadByte7 = p[7];
    h.HeadByte8 = p[8];
    return h;
}

bool FrameReader::CheckFrameStart()
{
    size_t avail = m_Buf.size() - m_Start;
    if (avail < kLengthFieldSize)
        return true;
    const uint8_t* p = m_Buf.data() + m_Start;
    uint32_t len = DecodeU32(p);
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

bool FrameReader::Append(const uint8_t* data, size_t size)
{
    if (m_Error != FrameError::None)
        return false;
    // Drop what has been handed out once it is most of the buffer, and give a
    // large buffer back once it has been read out: one long frame must not
    // keep its room for the life of the connection.
    if (m_Start == m_Buf.size())
    {
        if (m_Buf.capacity() > kKeptBuffer)
            std::vector<uint8_t>().swap(m_Buf);
        m_Buf.clear();
        m_Start = 0;
    }
    else if (m_Start > 0 && m_Start >= m_Buf.size() / 2)
    {
        m_Buf.erase(m_Buf.begin(), m_Buf.begin() + static_cast<std::ptrdiff_t>(m_Start));
        m_Start = 0;
    }
    if (size > 0)
        m_Buf.insert(m_Buf.end(), data, data + size);
    return true;
}

bool FrameReader::Next(FrameView& out)
{
    if (m_Error != FrameError::None)
        return false;
    // Every frame is checked as soon as its length and type are in, so a bad
    // length never makes the reader wait for (or hold) its bytes.
    if (!CheckFrameStart())
    {
        std::vector<uint8_t>().swap(m_Buf);
        m_Start = 0;
        return false;
    }
    size_t avail = m_Buf.size() - m_Start;
    if (avail < kLengthFieldSize + 1)
        return false;
    const uint8_t* p = m_Buf.data() + m_Start;
    uint32_t len = DecodeU32(p);
    if (avail - kLengthFieldSize < len)
        return false;
    out.Wire = p;
    out.WireSize = kLengthFieldSize + len;
    out.Type = p[kLengthFieldSize];
    out.Data = p + kLengthFieldSize + 1;
    out.DataSize = len - 1;
    out.Head = FrameHead{};
    if (out.Type == kFramePacket)
    {
        out.Head = DecodeFrameHead(out.Data);
        out.Data += kPacketHeadSize;
        out.DataSize -= kPacketHeadSize;
    }
    m_Start += out.WireSize;
    return true;
}

bool FrameReader::Feed(const uint8_t* data, size_t size, std::vector<WireFrame>& out)
{
    if (!Append(data, size))
        return false;
    FrameView v;
    while (Next(v))
    {
        WireFrame frame;
        frame.Type = v.Type;
        frame.Head = v.Head;
        frame.Data.assign(reinterpret_cast<const char*>(v.Data), v.DataSize);
        out.push_back(std::move(frame));
    }
    return m_Error == FrameError::None;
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

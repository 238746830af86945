#include "FrameWriter.h"

#include <cstdint>

namespace tollgrove
{
namespace
{
void PutU32(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8 & 0xFF));
    out.push_back(static_cast<char>(v >> 16 & 0xFF));
    out.push_back(static_cast<char>(v >> 24 & 0xFF));
}
} // namespace

bool EncodePacketFrame(const FrameHead& head, const char* data, size_t size, std::string& out)
{
    if (size > kMaxPacketData)
        return false;
    out.reserve(out.size() + kLengthFieldSize + 1 + kPacketHeadSize + size);
    PutU32(out, static_cast<uint32_t>(1 + kPacketHeadSize + size));
    out.push_back(static_cast<char>(kFramePacket));
    PutU32(out, head.SessionID);
    out.push_back(static_cast<char>(head.Index & 0xFF));
    out.push_back(static_cast<char>(head.Index >> 8));
    out.push_back(static_cast<char>(head.Kind));
    out.push_back(static_cast<char>(head.HeadByte7));
    out.push_back(static_cast<char>(head.HeadByte8));
    if (size > 0)
        out.append(data, size);
    return true;
}

bool EncodeRawFrame(const char* data, size_t size, std::string& out)
{
    if (size > kMaxRawData)
        return false;
    out.reserve(out.size() + kLengthFieldSize + 1 + size);
    PutU32(out, static_cast<uint32_t>(1 + size));
    out.push_back(static_cast<char>(kFrameRaw));
    if (size > 0)
        out.append(data, size);
    return true;
}
} // namespace tollgrove

#pragma once
// Frames on the link to the GameServer, both ways:
//   u32 little-endian length of what follows it, then u8 frame type:
//   0  a packet: its 9-byte header (session u32, index u16, kind u8, header
//      byte 7 u8, header byte 8 u8), then its data;
//   1  a raw record: its bytes as they are.
// An empty packet's frame is 4 + 1 + 9 bytes. A length below 1 or above
// kMaxFrameLength ends the connection: the limit bounds what one frame can make
// the reader hold in memory, and is well above the largest game-data packet.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tollgrove
{
constexpr uint32_t kMaxFrameLength = 16u * 1024u * 1024u;
constexpr size_t kLengthFieldSize = 4;
constexpr size_t kPacketHeadSize = 9;
constexpr uint8_t kFramePacket = 0;
constexpr uint8_t kFrameRaw = 1;
// The most data bytes one packet frame can carry.
constexpr size_t kMaxPacketData = kMaxFrameLength - 1 - kPacketHeadSize;
// The most bytes one raw frame can carry.
constexpr size_t kMaxRawData = kMaxFrameLength - 1;

struct FrameHead
{
    uint32_t SessionID = 0;
    uint16_t Index = 0;
    uint8_t Kind = 0;
    uint8_t HeadByte7 = 0;
    uint8_t HeadByte8 = 0;
};

struct WireFrame
{
    uint8_t Type = kFramePacket;
    FrameHead Head;     // packets only
    std::string Data;   // the packet data or the raw record
    // Never on the wire: the player who wrote a packet that the link keeps
    // unsent (0: none known).
    uint32_t Writer = 0;
    // Never on the wire either: the number the link gave a packet that its
    // unsent filter took (0: none).
    uint64_t Number = 0;
};
} // namespace tollgrove

#pragma once
// SightWorld with a player (1) at (10, 10) and a player who sees it (2) at
// (11, 10), both with their sight refreshed and nothing recorded yet, and the
// records the player's refreshes send, written out byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "tests/common/ByteBuilder.h"

// Who got which bytes on which destination: 1 a client, 2 the balance
// server, 6 the GameServer.
struct SentPacket
{
    int Player;
    std::string Bytes;
    int Destination;
    bool operator==(const SentPacket&) const = default;
};

inline void PrintTo(const SentPacket& s, std::ostream* os)
{
    *os << "{player " << s.Player << ", dest " << s.Destination << ", bytes";
    for (unsigned char c : s.Bytes)
        *os << ' ' << std::hex << int(c) << std::dec;
    *os << "}";
}

class SelfAndViewerWorld : public SightWorld
{
protected:
    static constexpr int kSelf = 1;
    static constexpr int kViewer = 2;

    void SetUp() override
    {
        SightWorld::SetUp();
        m_Self = AddPlayer(kSelf, 10, 10);
        m_Viewer = AddPlayer(kViewer, 11, 10);
        m_Self->RefreshView();
        m_Viewer->RefreshView();
        ASSERT_TRUE(m_Self->CanSeeOther(m_Viewer));
        m_Recorder.Reset();
    }

    // The client's property refresh: head 4/0x18, player ID, object type 1,
    // code, value, second value.
    static std::string Refresh(uint16_t code, uint32_t value, uint32_t valueEx = 0)
    {
        return Bytes().u8(4).u8(0x18).u32(kSelf).u8(1).u16(code).u32(value).u32(valueEx).b;
    }
    // The refresh to the client alone.
    static std::vector<SentPacket> Own(uint16_t code, uint32_t value) { return {{kSelf, Refresh(code, value), 1}}; }
    // The refresh to the viewer, then to the player.
    static std::vector<SentPacket> All(uint16_t code, uint32_t value, uint32_t valueEx = 0)
    {
        return {{kViewer, Refresh(code, value, valueEx), 1}, {kSelf, Refresh(code, value, valueEx), 1}};
    }
    // The GameServer's refresh state: head 1/2, the code as a byte, the value, 0.
    static SentPacket GameServer(uint8_t code, uint32_t value)
    {
        return {kSelf, Bytes().u8(1).u8(2).u8(code).u32(value).u32(0).b, 6};
    }
    static std::vector<SentPacket> Join(std::vector<SentPacket> a, const std::vector<SentPacket>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // What was sent since the last call, in order.
    std::vector<SentPacket> Taken()
    {
        std::vector<SentPacket> out;
        for (const auto& p : m_Recorder.Packets)
            out.push_back({p.Player, p.Bytes, p.Destination});
        m_Recorder.Reset();
        return out;
    }

    Player* m_Self = nullptr;
    Player* m_Viewer = nullptr;
};

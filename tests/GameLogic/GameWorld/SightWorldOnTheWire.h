#pragma once
// A sight world whose players' packets go through the game-process library
// to a peer that plays the GameServer, so a test reads the frames each
// viewer's session gets, as the GameServer would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeerSocket.h"
#include "SightWorld.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "tests/common/ByteBuilder.h"

class SightWorldOnTheWire : public SightWorld
{
public:
    // The frame of a packet for a session and index on a destination, as the
    // GameServer reads it.
    static std::string PacketFrame(DWORD session, int index, BYTE destination, const std::string& data)
    {
        return Bytes()
            .u32(static_cast<uint32_t>(1 + 9 + data.size()))
            .u8(0)
            .u32(session)
            .u16(static_cast<uint16_t>(index))
            .u8(destination)
            .u8(0)
            .u8(0)
            .raw(data)
            .b;
    }

protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        m_Process = GetGameServerProcess();
        ASSERT_TRUE(m_Process->Start());
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_TRUE(m_Peer.Accept());
        // The network, not the recorder, takes the players' packets.
        Player::SetPacketSink(nullptr);
    }
    void TearDown() override
    {
        Player::SetPacketSink(&m_Recorder);
        m_Process->Stop();
        SightWorld::TearDown();
    }

    // The frames that came until (and without) the frame `end`.
    std::vector<std::string> FramesUntil(const std::string& end)
    {
        std::vector<std::string> frames;
        for (std::string f = m_Peer.ReadFrame(); f != end; f = m_Peer.ReadFrame())
        {
            if (f.empty())
            {
                ADD_FAILURE() << "the closing frame did not come";
                break;
            }
            frames.push_back(f);
        }
        return frames;
    }

    PeerSocket m_Peer;
    IGameServerProcess* m_Process = nullptr;
};

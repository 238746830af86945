#pragma once
// A player in the current map's player manager that can send, and the
// packets its client got: for the tests of the player's features.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "SightRecorder.h"
#include "WorldFixture.h"

inline Player* OnlinePlayer(WorldFixture& world, int id)
{
    Player* player = world.Manager()->GetPlayerManager()->AddPlayer(DWORD(id));
    player->SetID(id);
    player->SetIndexInGameServer(1);
    return player;
}

// The bytes of every packet sent so far, each checked to have gone to its
// player's client with option 0.
inline std::vector<std::string> ClientPackets(const SightRecorder& sent)
{
    std::vector<std::string> out;
    for (const SightRecorder::Packet& p : sent.Packets)
    {
        EXPECT_EQ(p.Destination, 1);
        EXPECT_EQ(p.Option, 0);
        out.push_back(p.Bytes);
    }
    return out;
}

// A test with one online player of ID kPlayerID.
class OnlinePlayerTest : public ::testing::Test
{
public:
    static constexpr int kPlayerID = 42;

protected:

    void SetUp() override { m_Player = OnlinePlayer(m_World, kPlayerID); }
    std::vector<std::string> Sent() const { return ClientPackets(m_Sent); }

    WorldFixture m_World;
    SightRecorder m_Sent;
    Player* m_Player = nullptr;
};
